#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"
#include "playback/zvplayerowner.h"

#include <atomic>

// An audio file (type 4); the audio capture element (type 23) derives from it.
class ZvAudioElement : public ZvElement, public ZvPlayerOwner
{
public:
    static constexpr int kPictureWidth = 3840;  // the background picture shown in zones
    static constexpr int kPictureHeight = 2160;

    ZvAudioElement(const boost::property_tree::wptree &node, int type);
    ZvAudioElement(const std::wstring &path, int type);
    explicit ZvAudioElement(const std::shared_ptr<ZvAudioElement> &other);

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    bool hasTimeline() const override;
    bool hasAudio() const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    std::wstring getDurationText() const override;
    bool canOpenFolder() const override;
    int getChannelCount() const override;

    // What its player needs of it: a sound file, read as a local file, never drawn.
    int mediaLength() const override { return totalTime(); }
    bool opensLocalFileOnly() const override;
    bool usesCaptureFormat() const override { return false; }
    bool drawsInMediaSize() const override { return false; }
    bool drawnByPlayer() const override { return false; }
    void mediaSizeKnown(int, int) override {}

    int totalTime() const { return m_totalTime.load(); }
    void setTotalTime(int ms) { m_totalTime.store(ms); }
    void setChannelCount(int count)
    {
        m_channelCount.store(ZvElementBase::clampChannelCount(count));
    }

private:
    RelaxedAtomic<int> m_totalTime{60000};
    RelaxedAtomic<int> m_channelCount{2};
};
