#include "elements/zvtimeelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

std::atomic<int> liveClockCount{0};

namespace {
constexpr int kCycleMs = 60000;
} // namespace

ZvTimeElement::ZvTimeElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_CLOCK, node)
{
    ++liveClockCount;
    width.store(xmlAttrInt(node, L"width", 0));
    height.store(xmlAttrInt(node, L"height", 0));
    m_attri[0].read(node);
}

ZvTimeElement::ZvTimeElement(int w, int h) : ZvElement(ZV_ELEMENT_CLOCK)
{
    ++liveClockCount;
    width.store(w);
    height.store(h);
}

ZvTimeElement::ZvTimeElement(const std::shared_ptr<ZvTimeElement> &other) : ZvElement(other)
{
    ++liveClockCount;
    if (!other) return;
    width.store(other->width.load());
    height.store(other->height.load());
    m_attriIndex.store(other->m_attriIndex.load());
    m_attri[0].copyFrom(other->m_attri[0]);
    m_attri[1].copyFrom(other->m_attri[1]);
}

ZvTimeElement::~ZvTimeElement()
{
    --liveClockCount;
}

void ZvTimeElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    const TimeElementAttri &a = currentAttri();
    xmlPutInt(node, L"width", width.load());
    xmlPutInt(node, L"height", height.load());
    xmlPutTrueFalse(node, L"isdrawBK", true);
    xmlPutText(node, L"m_FixText", a.m_FixText);
    xmlPutInt(node, L"m_DayFmt", a.m_DayFmt);
    xmlPutText(node, L"m_nFont", a.m_nFont);
    xmlPutInt(node, L"m_nFontSize", a.m_nFontSize);
    xmlPutTrueFalse(node, L"m_bBold", a.m_bBold);
    xmlPutTrueFalse(node, L"m_bItalic", a.m_bItalic);
    xmlPutTrueFalse(node, L"m_bUnderline", a.m_bUnderline);
    xmlPutInt(node, L"m_nFontColor", a.m_nFontColor);
    xmlPutInt(node, L"m_nBackGroundColor", a.m_nBackGroundColor);
    xmlPutInt(node, L"m_positiveTE", a.m_positiveTE);
    xmlPutInt(node, L"m_date", a.m_date);
    xmlPutInt(node, L"m_hours", a.m_hours);
    xmlPutInt(node, L"m_minutes", a.m_minutes);
    xmlPutInt(node, L"m_seconds", a.m_seconds);
    xmlPutTrueFalse(node, L"m_IsDisplay_0", a.m_IsDisplay_0);
    xmlPutTrueFalse(node, L"m_IsDisplay_1", a.m_IsDisplay_1);
    xmlPutTrueFalse(node, L"m_IsDisplay_2", a.m_IsDisplay_2);
    xmlPutTrueFalse(node, L"m_IsDisplay_3", a.m_IsDisplay_3);
    xmlPutTrueFalse(node, L"m_IsDisplay_4", a.m_IsDisplay_4);
    xmlPutTrueFalse(node, L"m_IsDisplay_5", a.m_IsDisplay_5);
    xmlPutText(node, L"strName", getName());
}

// The per-canvas clock workers are made here once they exist; the guid and the play
// settings stay as read or made.
void ZvTimeElement::init() {}

ZvElement::ModeOptions ZvTimeElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvTimeElement::getWidth() const { return width.load(); }
int ZvTimeElement::getHeight() const { return height.load(); }

int ZvTimeElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kCycleMs);
}

void ZvTimeElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvTimeElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

TimeElementAttri &ZvTimeElement::currentAttri() { return m_attri[m_attriIndex.load()]; }
const TimeElementAttri &ZvTimeElement::currentAttri() const { return m_attri[m_attriIndex.load()]; }
TimeElementAttri &ZvTimeElement::pendingAttri() { return m_attri[(m_attriIndex.load() + 1) % 2]; }
void ZvTimeElement::swapAttri() { m_attriIndex.store((m_attriIndex.load() + 1) % 2); }

// The still rule refuses the end mode that stops at the last frame.
bool ZvTimeElement::supportsStopLastFrame() const { return false; }

namespace {

std::shared_ptr<ZvElement> newClock()
{
    auto clock = std::make_shared<ZvTimeElement>(kGeneratedElementSize, kGeneratedElementSize);
    clock->setName(defaultElementName(ZV_ELEMENT_CLOCK));
    return withInit(clock);
}

ElementKind clockKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_CLOCK};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvTimeElement>(node));
    };
    kind.fromFile = [](const std::wstring &, int) { return newClock(); };
    kind.generated = [](int) { return newClock(); };
    kind.copy = copyIf<ZvTimeElement>;
    kind.liveCount = &liveClockCount;
    return kind;
}

const ElementKindRegistration registration(clockKind());

} // namespace
