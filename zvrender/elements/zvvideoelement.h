#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"
#include "playback/zvplayerowner.h"

#include <atomic>

// A video file (type 5); the capture (22) and stream (25) elements derive from it.
class ZvVideoElement : public ZvElement, public ZvPlayerOwner
{
public:
    ZvVideoElement(const boost::property_tree::wptree &node, int type);
    ZvVideoElement(const std::wstring &path, int width, int height, int type);
    explicit ZvVideoElement(const std::shared_ptr<ZvVideoElement> &other);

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
    std::wstring getDurationText() const override;
    bool containsVideo() const override;
    bool canOpenFolder() const override;
    int getChannelCount() const override;

    // What its player needs of it.
    int mediaLength() const override { return totalTime(); }
    bool opensLocalFileOnly() const override;
    bool usesCaptureFormat() const override;
    bool drawsInMediaSize() const override;
    bool drawnByPlayer() const override;
    void mediaSizeKnown(int width, int height) override;

    void setSize(int width, int height);
    int totalTime() const { return m_totalTime.load(); }
    void setTotalTime(int ms) { m_totalTime.store(ms); }
    double frameRate() const { return m_frameRate.load(); }
    void setFrameRate(double fps) { m_frameRate.store(fps); }
    void setChannelCount(int count)
    {
        m_channelCount.store(ZvElementBase::clampChannelCount(count));
    }

private:
    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    RelaxedAtomic<int> m_totalTime{60000};
    RelaxedAtomic<double> m_frameRate{60.0};
    RelaxedAtomic<int> m_channelCount{2};
};
