#include "elements/zvimageelement.h"

#include "element/playmoderules.h"
#include "elements/elementxml.h"
#include "elements/mediatiming.h"
#include "foundation/xmlvalues.h"

namespace pt = boost::property_tree;

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
// The cycle length of a picture whose frames have not been read yet.
constexpr int kUnloadedCycleMs = 6000;
} // namespace

ZvImageElement::ZvImageElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_IMAGE, node)
{
    m_width.store(xmlAttrInt(node, L"width", 0), relaxed);
    m_height.store(xmlAttrInt(node, L"height", 0), relaxed);
    m_imageOpt.store(xmlAttrBool(node, L"imageOpt", false), relaxed);
    m_frames.store(xmlAttrInt(node, L"frames", 1), relaxed);
}

ZvImageElement::ZvImageElement(const std::wstring &path, int width, int height, int frames)
    : ZvElement(ZV_ELEMENT_IMAGE, path)
{
    m_width.store(width, relaxed);
    m_height.store(height, relaxed);
    m_frames.store(frames, relaxed);
}

ZvImageElement::ZvImageElement(const std::shared_ptr<ZvImageElement> &other) : ZvElement(other)
{
    if (!other) return;
    m_width.store(other->m_width.load(relaxed), relaxed);
    m_height.store(other->m_height.load(relaxed), relaxed);
    m_frames.store(other->m_frames.load(relaxed), relaxed);
    m_imageOpt.store(other->m_imageOpt.load(relaxed), relaxed);
}

void ZvImageElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", m_width.load(relaxed));
    xmlPutInt(node, L"height", m_height.load(relaxed));
    xmlPutInt(node, L"imageOpt", m_imageOpt.load(relaxed) ? 1 : 0);
    xmlPutInt(node, L"frames", m_frames.load(relaxed));
}

// The per-canvas image workers are made here once they exist; the guid and the play
// settings stay as read or made.
void ZvImageElement::init() {}

ZvElement::ModeOptions ZvImageElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvImageElement::getWidth() const { return m_width.load(relaxed); }
int ZvImageElement::getHeight() const { return m_height.load(relaxed); }

int ZvImageElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kUnloadedCycleMs);
}

void ZvImageElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvImageElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvImageElement::canOpenFolder() const { return true; }

// The still rule refuses the end mode that stops at the last frame.
bool ZvImageElement::supportsStopLastFrame() const { return false; }
