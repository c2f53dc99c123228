#include "elements/zvaudioelement.h"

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

ZvAudioElement::ZvAudioElement(const pt::wptree &node, int type) : ZvElement(type, node)
{
    m_totalTime.store(xmlAttrInt(node, L"totalTime", 60000));
}

ZvAudioElement::ZvAudioElement(const std::wstring &path, int type) : ZvElement(type, path) {}

ZvAudioElement::ZvAudioElement(const std::shared_ptr<ZvAudioElement> &other) : ZvElement(other)
{
    if (other) m_totalTime.store(other->totalTime());
}

void ZvAudioElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"totalTime", totalTime());
}

// The per-canvas players and workers are made here once they exist; the guid and the
// play settings stay as read or made.
void ZvAudioElement::init() {}

ZvElement::ModeOptions ZvAudioElement::getModeOptions() const { return modeOptionsDisabling({2, 3}); }
int ZvAudioElement::getWidth() const { return kPictureWidth; }
int ZvAudioElement::getHeight() const { return kPictureHeight; }

int ZvAudioElement::getDuration(int index) const
{
    return mediaPlayLength(*playSettings(index), totalTime());
}

bool ZvAudioElement::hasTimeline() const { return getType() == ZV_ELEMENT_AUDIO; }
bool ZvAudioElement::hasAudio() const { return true; }

void ZvAudioElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyMediaPlayModeRule(mode, playMode, modeEnd);
}

void ZvAudioElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyMediaModeEndRule(endMode, playMode, modeEnd);
}

bool ZvAudioElement::supportsStopLastFrame() const { return false; }
std::wstring ZvAudioElement::getDurationText() const { return durationText(totalTime()); }
bool ZvAudioElement::canOpenFolder() const { return true; }
int ZvAudioElement::getChannelCount() const { return m_channelCount.load(); }

bool ZvAudioElement::opensLocalFileOnly() const
{
    return getType() == ZV_ELEMENT_AUDIO; // an audio capture device opens as it is
}

namespace {

ElementKind audioKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_AUDIO};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvAudioElement>(node, ZV_ELEMENT_AUDIO));
    };
    kind.fromFile = [](const std::wstring &path, int) -> std::shared_ptr<ZvElement> {
        int64_t durationMs = 0;
        int channels = 0;
        if (!probeAudioChannels(Unicode2Utf8(path).c_str(), &durationMs, &channels)) return nullptr;
        auto audio = std::make_shared<ZvAudioElement>(path, ZV_ELEMENT_AUDIO);
        audio->init();
        audio->setTotalTime(durationMs < 1 ? 60000 : static_cast<int>(std::min<int64_t>(durationMs, INT32_MAX)));
        audio->setChannelCount(channels);
        return audio;
    };
    kind.copy = copyIf<ZvAudioElement>;
    return kind;
}

const ElementKindRegistration registration(audioKind());

} // namespace
