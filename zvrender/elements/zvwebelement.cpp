#include "elements/zvwebelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace pt = boost::property_tree;

namespace {
constexpr int kCycleMs = 6000;
} // namespace

ZvWebElement::ZvWebElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_WEB, node)
{
    const int width = xmlAttrInt(node, L"width", 1920);
    const int height = xmlAttrInt(node, L"height", 1080);
    m_startX.store(xmlAttrInt(node, L"startX", 0));
    m_startY.store(xmlAttrInt(node, L"startY", 0));
    m_maxWidth.store(xmlAttrInt(node, L"maxWidth", 1920));
    m_maxHeight.store(xmlAttrInt(node, L"maxHeight", 1080));
    m_width.store(std::min(width, m_maxWidth.load()));
    m_height.store(std::min(height, m_maxHeight.load()));
}

ZvWebElement::ZvWebElement(const std::wstring &url) : ZvElement(ZV_ELEMENT_WEB, url) {}

ZvWebElement::ZvWebElement(const std::shared_ptr<ZvWebElement> &other) : ZvElement(other)
{
    if (!other) return;
    m_width.store(other->m_width.load());
    m_height.store(other->m_height.load());
    m_startX.store(other->m_startX.load());
    m_startY.store(other->m_startY.load());
    m_maxWidth.store(other->m_maxWidth.load());
    m_maxHeight.store(other->m_maxHeight.load());
}

void ZvWebElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", m_width.load());
    xmlPutInt(node, L"height", m_height.load());
    xmlPutInt(node, L"startX", m_startX.load());
    xmlPutInt(node, L"startY", m_startY.load());
    xmlPutInt(node, L"maxWidth", m_maxWidth.load());
    xmlPutInt(node, L"maxHeight", m_maxHeight.load());
}

// The per-canvas capture workers are made here once they exist; the guid and the
// play settings stay as read or made.
void ZvWebElement::init() {}

ZvElement::ModeOptions ZvWebElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvWebElement::getWidth() const { return m_width.load(); }
int ZvWebElement::getHeight() const { return m_height.load(); }

int ZvWebElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kCycleMs);
}

bool ZvWebElement::supportsPlayTimes() const { return false; }

void ZvWebElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvWebElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvWebElement::supportsStopLastFrame() const { return false; }
bool ZvWebElement::canOpenFolder() const { return true; }
bool ZvWebElement::isFileMedia() const { return false; }

int ZvWebElement::getStartX() const { return m_startX.load(); }
int ZvWebElement::getStartY() const { return m_startY.load(); }
void ZvWebElement::setStartX(int x) { m_startX.store(x); }
void ZvWebElement::setStartY(int y) { m_startY.store(y); }
void ZvWebElement::setWidth(int width) { m_width.store(width); }
void ZvWebElement::setHeight(int height) { m_height.store(height); }

void ZvWebElement::getMaxSize(int &width, int &height) const
{
    width = m_maxWidth.load();
    height = m_maxHeight.load();
}

void ZvWebElement::setMaxSize(int width, int height)
{
    m_maxWidth.store(width);
    m_maxHeight.store(height);
}

void ZvWebElement::setUrl(const std::wstring &url) { setPath(url); }

namespace {

ElementKind webKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_WEB};
    kind.fromXml = [](const pt::wptree &node, int) { return withInit(std::make_shared<ZvWebElement>(node)); };
    kind.generated = [](int) { return withInit(std::make_shared<ZvWebElement>(defaultWebPageAddress)); };
    kind.copy = copyIf<ZvWebElement>;
    return kind;
}

const ElementKindRegistration registration(webKind());

} // namespace
