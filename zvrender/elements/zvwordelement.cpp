#include "elements/zvwordelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

namespace {
}

ZvWordElement::ZvWordElement(const pt::wptree &node, int type) : ZvElement(type, node)
{
    m_settings.read(node);
}

ZvWordElement::ZvWordElement(const std::wstring &path, int type) : ZvElement(type, path) {}

ZvWordElement::ZvWordElement(const std::shared_ptr<ZvWordElement> &other) : ZvElement(other)
{
    if (other) m_settings.copyFrom(other->m_settings);
}

void ZvWordElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    m_settings.write(node);
}

// The per-canvas page workers are made here once they exist; the guid and the play
// settings stay as read or made.
void ZvWordElement::init() {}

ZvElement::ModeOptions ZvWordElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvWordElement::getWidth() const { return m_settings.width.load(); }
int ZvWordElement::getHeight() const { return m_settings.height.load(); }
int ZvWordElement::getDuration(int index) const { return playSettings(index)->playDuration.load(); }

void ZvWordElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvWordElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvWordElement::supportsStopLastFrame() const { return false; }
bool ZvWordElement::canOpenFolder() const { return true; }
bool ZvWordElement::isDocument() const { return true; }
int ZvWordElement::getPageCount() const { return m_settings.frames.load(); }
int ZvWordElement::getPageNumberFontSize() const { return m_settings.pageNumSize.load(); }
bool ZvWordElement::showsPageNumber() const { return m_settings.outputPageNum.load(); }

namespace {

ElementKind wordKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_WORD};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvWordElement>(node, ZV_ELEMENT_WORD));
    };
    kind.fromFile = [](const std::wstring &path, int) {
        return withInit(std::make_shared<ZvWordElement>(path, ZV_ELEMENT_WORD));
    };
    kind.copy = copyIf<ZvWordElement>;
    return kind;
}

const ElementKindRegistration registration(wordKind());

} // namespace
