#include "elements/zvsubtitleelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

std::atomic<int> liveCaptionCount{0};

namespace {
constexpr int kCycleMs = 60000;
} // namespace

ZvSubtitleElement::ZvSubtitleElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_CAPTION, node)
{
    ++liveCaptionCount;
    m_attri[0].read(node);
    m_attri[1].copyFrom(m_attri[0]);
    textWidth.store(xmlAttrInt(node, L"textWidth", -1));
    textHeight.store(xmlAttrInt(node, L"textHeight", -1));
    CustomWidth.store(xmlAttrInt(node, L"CustomWidth", -1));
    CustomHeight.store(xmlAttrInt(node, L"CustomHeight", -1));
}

ZvSubtitleElement::ZvSubtitleElement(const std::wstring &name, int, int, int) : ZvElement(ZV_ELEMENT_CAPTION, name)
{
    ++liveCaptionCount;
}

ZvSubtitleElement::ZvSubtitleElement(const std::shared_ptr<ZvSubtitleElement> &other) : ZvElement(other)
{
    ++liveCaptionCount;
    if (!other) return;
    m_attriIndex.store(other->m_attriIndex.load());
    m_attri[0].copyFrom(other->m_attri[0]);
    m_attri[1].copyFrom(other->m_attri[1]);
    textWidth.store(other->textWidth.load());
    textHeight.store(other->textHeight.load());
    CustomWidth.store(other->CustomWidth.load());
    CustomHeight.store(other->CustomHeight.load());
}

ZvSubtitleElement::~ZvSubtitleElement()
{
    --liveCaptionCount;
}

void ZvSubtitleElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    currentAttri().write(node);
    xmlPutInt(node, L"textWidth", textWidth.load());
    xmlPutInt(node, L"textHeight", textHeight.load());
    xmlPutInt(node, L"CustomWidth", CustomWidth.load());
    xmlPutInt(node, L"CustomHeight", CustomHeight.load());
}

// The per-canvas caption workers and effects are made here once they exist; the guid
// and the play settings stay as read or made.
void ZvSubtitleElement::init() {}

ZvElement::ModeOptions ZvSubtitleElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvSubtitleElement::getWidth() const { return currentAttri().width; }
int ZvSubtitleElement::getHeight() const { return currentAttri().height; }

int ZvSubtitleElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kCycleMs);
}

void ZvSubtitleElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvSubtitleElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

SubtitleElementAttri &ZvSubtitleElement::currentAttri() { return m_attri[m_attriIndex.load()]; }
const SubtitleElementAttri &ZvSubtitleElement::currentAttri() const { return m_attri[m_attriIndex.load()]; }
SubtitleElementAttri &ZvSubtitleElement::pendingAttri() { return m_attri[(m_attriIndex.load() + 1) % 2]; }
void ZvSubtitleElement::swapAttri() { m_attriIndex.store((m_attriIndex.load() + 1) % 2); }

// The still rule refuses the end mode that stops at the last frame.
bool ZvSubtitleElement::supportsStopLastFrame() const { return false; }

namespace {

ElementKind captionKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_CAPTION};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvSubtitleElement>(node));
    };
    kind.fromFile = [](const std::wstring &, int) {
        return withInit(std::make_shared<ZvSubtitleElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize, 1));
    };
    kind.generated = [](int) {
        auto caption =
            std::make_shared<ZvSubtitleElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize, 1);
        caption->setName(defaultElementName(ZV_ELEMENT_CAPTION));
        return withInit(caption);
    };
    kind.copy = copyIf<ZvSubtitleElement>;
    kind.liveCount = &liveCaptionCount;
    return kind;
}

const ElementKindRegistration registration(captionKind());

} // namespace
