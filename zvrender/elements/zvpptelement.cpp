#include "elements/zvpptelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

namespace {
// The cycle of an endless presentation before its pages have been loaded.
constexpr int kUnloadedCycleMs = 6000;
} // namespace

ZvPPTElement::ZvPPTElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_PPT, node)
{
    m_settings.read(node);
}

ZvPPTElement::ZvPPTElement(const std::wstring &path) : ZvElement(ZV_ELEMENT_PPT, path) {}

ZvPPTElement::ZvPPTElement(const std::shared_ptr<ZvPPTElement> &other) : ZvElement(other)
{
    if (other) m_settings.copyFrom(other->m_settings);
}

void ZvPPTElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    m_settings.write(node);
}

// The per-canvas page workers are made here once they exist; the guid and the play
// settings stay as read or made.
void ZvPPTElement::init() {}

ZvElement::ModeOptions ZvPPTElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvPPTElement::getWidth() const { return m_settings.width.load(); }
int ZvPPTElement::getHeight() const { return m_settings.height.load(); }
int ZvPPTElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kUnloadedCycleMs);
}

void ZvPPTElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvPPTElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvPPTElement::supportsStopLastFrame() const { return false; }
bool ZvPPTElement::canOpenFolder() const { return true; }
bool ZvPPTElement::isDocument() const { return true; }
int ZvPPTElement::getPageCount() const { return m_settings.frames.load(); }
int ZvPPTElement::getPageNumberFontSize() const { return m_settings.pageNumSize.load(); }
bool ZvPPTElement::showsPageNumber() const { return m_settings.outputPageNum.load(); }

namespace {

ElementKind presentationKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_PPT};
    kind.fromXml = [](const pt::wptree &node, int) { return withInit(std::make_shared<ZvPPTElement>(node)); };
    kind.fromFile = [](const std::wstring &path, int) { return withInit(std::make_shared<ZvPPTElement>(path)); };
    kind.copy = copyIf<ZvPPTElement>;
    return kind;
}

const ElementKindRegistration registration(presentationKind());

} // namespace
