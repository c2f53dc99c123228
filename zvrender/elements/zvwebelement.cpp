#include "elements/zvwebelement.h"

#include "element/playmoderules.h"
#include "elements/elementxml.h"
#include "elements/mediatiming.h"
#include "foundation/xmlvalues.h"

#include <algorithm>

namespace pt = boost::property_tree;

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int kCycleMs = 6000;
} // namespace

ZvWebElement::ZvWebElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_WEB, node)
{
    const int width = xmlAttrInt(node, L"width", 1920);
    const int height = xmlAttrInt(node, L"height", 1080);
    m_startX.store(xmlAttrInt(node, L"startX", 0), relaxed);
    m_startY.store(xmlAttrInt(node, L"startY", 0), relaxed);
    m_maxWidth.store(xmlAttrInt(node, L"maxWidth", 1920), relaxed);
    m_maxHeight.store(xmlAttrInt(node, L"maxHeight", 1080), relaxed);
    m_width.store(std::min(width, m_maxWidth.load(relaxed)), relaxed);
    m_height.store(std::min(height, m_maxHeight.load(relaxed)), relaxed);
}

ZvWebElement::ZvWebElement(const std::wstring &url) : ZvElement(ZV_ELEMENT_WEB, url) {}

ZvWebElement::ZvWebElement(const std::shared_ptr<ZvWebElement> &other) : ZvElement(other)
{
    if (!other) return;
    m_width.store(other->m_width.load(relaxed), relaxed);
    m_height.store(other->m_height.load(relaxed), relaxed);
    m_startX.store(other->m_startX.load(relaxed), relaxed);
    m_startY.store(other->m_startY.load(relaxed), relaxed);
    m_maxWidth.store(other->m_maxWidth.load(relaxed), relaxed);
    m_maxHeight.store(other->m_maxHeight.load(relaxed), relaxed);
}

void ZvWebElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", m_width.load(relaxed));
    xmlPutInt(node, L"height", m_height.load(relaxed));
    xmlPutInt(node, L"startX", m_startX.load(relaxed));
    xmlPutInt(node, L"startY", m_startY.load(relaxed));
    xmlPutInt(node, L"maxWidth", m_maxWidth.load(relaxed));
    xmlPutInt(node, L"maxHeight", m_maxHeight.load(relaxed));
}

// The per-canvas capture workers are made here once they exist; the guid and the
// play settings stay as read or made.
void ZvWebElement::init() {}

ZvElement::ModeOptions ZvWebElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvWebElement::getWidth() const { return m_width.load(relaxed); }
int ZvWebElement::getHeight() const { return m_height.load(relaxed); }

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

int ZvWebElement::getStartX() const { return m_startX.load(relaxed); }
int ZvWebElement::getStartY() const { return m_startY.load(relaxed); }
void ZvWebElement::setStartX(int x) { m_startX.store(x, relaxed); }
void ZvWebElement::setStartY(int y) { m_startY.store(y, relaxed); }
void ZvWebElement::setWidth(int width) { m_width.store(width, relaxed); }
void ZvWebElement::setHeight(int height) { m_height.store(height, relaxed); }

void ZvWebElement::getMaxSize(int &width, int &height) const
{
    width = m_maxWidth.load(relaxed);
    height = m_maxHeight.load(relaxed);
}

void ZvWebElement::setMaxSize(int width, int height)
{
    m_maxWidth.store(width, relaxed);
    m_maxHeight.store(height, relaxed);
}

void ZvWebElement::setUrl(const std::wstring &url) { setPath(url); }
