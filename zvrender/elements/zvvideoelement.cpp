#include "elements/zvvideoelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/stringconversion.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "media/mediaprobe.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdint>

namespace pt = boost::property_tree;

namespace {
}

ZvVideoElement::ZvVideoElement(const pt::wptree &node, int type) : ZvElement(type, node)
{
    m_width.store(xmlAttrInt(node, L"width", 0));
    m_height.store(xmlAttrInt(node, L"height", 0));
    m_totalTime.store(xmlAttrInt(node, L"totalTime", 6000));
    m_frameRate.store(xmlAttrInt(node, L"frameRate", 60));
    // Sound channels route through the 8 x 8 matrix: more cannot be played.
    setChannelCount(xmlAttrInt(node, L"channelCount", 2));
}

ZvVideoElement::ZvVideoElement(const std::wstring &path, int width, int height, int type) : ZvElement(type, path)
{
    setSize(width, height);
}

ZvVideoElement::ZvVideoElement(const std::shared_ptr<ZvVideoElement> &other) : ZvElement(other)
{
    if (!other) return;
    setSize(other->getWidth(), other->getHeight());
    m_totalTime.store(other->totalTime());
    m_channelCount.store(other->m_channelCount.load());
}

void ZvVideoElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", getWidth());
    xmlPutInt(node, L"height", getHeight());
    xmlPutInt(node, L"totalTime", totalTime());
    xmlPutInt(node, L"frameRate", static_cast<long long>(frameRate()));
    xmlPutInt(node, L"channelCount", m_channelCount.load());
}

// The per-canvas players are made here once they exist; the guid and the play
// settings stay as read or made.
void ZvVideoElement::init() {}

ZvElement::ModeOptions ZvVideoElement::getModeOptions() const { return modeOptionsDisabling({}); }
int ZvVideoElement::getWidth() const { return m_width.load(); }
int ZvVideoElement::getHeight() const { return m_height.load(); }

void ZvVideoElement::setSize(int width, int height)
{
    m_width.store(width);
    m_height.store(height);
}

int ZvVideoElement::getDuration(int index) const
{
    return mediaPlayLength(*playSettings(index), totalTime());
}

bool ZvVideoElement::hasTimeline() const { return true; }
bool ZvVideoElement::hasAudio() const { return true; }

void ZvVideoElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyMediaPlayModeRule(mode, playMode, modeEnd);
}

void ZvVideoElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyMediaModeEndRule(endMode, playMode, modeEnd);
}

std::wstring ZvVideoElement::getDurationText() const { return durationText(totalTime()); }
bool ZvVideoElement::containsVideo() const { return true; }
bool ZvVideoElement::canOpenFolder() const { return true; }
int ZvVideoElement::getChannelCount() const { return m_channelCount.load(); }

bool ZvVideoElement::opensLocalFileOnly() const
{
    return getType() == ZV_ELEMENT_VIDEO;
}

bool ZvVideoElement::usesCaptureFormat() const
{
    return getType() == ZV_ELEMENT_VIDEO_CAPTURE;
}

bool ZvVideoElement::drawsInMediaSize() const
{
    return getType() == ZV_ELEMENT_VIDEO || getType() == ZV_ELEMENT_STREAM;
}

bool ZvVideoElement::drawnByPlayer() const
{
    return getType() == ZV_ELEMENT_VIDEO_CAPTURE || getType() == ZV_ELEMENT_STREAM;
}

void ZvVideoElement::mediaSizeKnown(int width, int height)
{
    // A stream learns its size from the medium; a file's size is known beforehand.
    if (getType() == ZV_ELEMENT_STREAM) setSize(width, height);
}

namespace {

ElementKind videoKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_VIDEO};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvVideoElement>(node, ZV_ELEMENT_VIDEO));
    };
    kind.fromFile = [](const std::wstring &path, int) -> std::shared_ptr<ZvElement> {
        VideoProbeInfo info;
        if (probeVideoStream(Unicode2Utf8(path).c_str(), &info) != 0) return nullptr;
        auto video = std::make_shared<ZvVideoElement>(path, info.width, info.height, ZV_ELEMENT_VIDEO);
        video->init();
        video->setTotalTime(info.durationMs <= 0 ? 60000
                                                 : static_cast<int>(std::min<double>(info.durationMs, INT32_MAX)));
        video->setFrameRate(info.frameRate == 0 ? 60 : info.frameRate);
        video->setChannelCount(info.channels);
        return video;
    };
    kind.copy = copyIf<ZvVideoElement>;
    return kind;
}

const ElementKindRegistration registration(videoKind());

} // namespace
