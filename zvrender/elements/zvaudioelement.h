#pragma once

#include "element/zvelement.h"
#include "elements/canvasthreads.h"
#include "foundation/relaxedatomic.h"
#include "gpu/zvtextureringowner.h"
#include "playback/zvplayerowner.h"

#include <atomic>
#include <memory>
#include <string>

class ZvAudioPlayer;
class ZvAudioThread;

// An audio file (type 4); the audio capture element (type 23) derives from it. Plays
// its sound through one audio player per canvas index and shows a background picture in
// its zones, made by one ZvAudioThread per canvas index.
class ZvAudioElement : public ZvElement, public ZvPlayerOwner, public ZvTextureRingOwner
{
public:
    static constexpr int kPictureWidth = 3840;  // the background picture shown in zones
    static constexpr int kPictureHeight = 2160;

    ZvAudioElement(const boost::property_tree::wptree &node, int type);
    ZvAudioElement(const std::wstring &path, int type);
    explicit ZvAudioElement(const std::shared_ptr<ZvAudioElement> &other);
    ~ZvAudioElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    void prepare(int index) override;
    void play(int index) override;
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    void close(int index) override;
    void seek(int index, int positionMs) override;
    bool beginPlay(int index) override;
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    void syncPlaySettings() override;
    void setVolume(int index, int volume, int scale) override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    bool isFinished(int index) const override;
    void setPlayDuration(int index, int ms) override;
    void setPlayMode(int mode, int index) override;
    void setModeEnd(int endMode, int index) override;
    bool hasTimeline() const override;
    bool hasAudio() const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    std::wstring getDurationText() const override;
    bool canOpenFolder() const override;
    void applySoundMap(int index) override;
    int getChannelCount() const override;
    void applySoundChannels(int index) override;
    void makeThumbnail() override;
    ZvTextureRing *textureRing(int index) override;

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

    std::shared_ptr<ZvAudioPlayer> player(int index) const;
    std::shared_ptr<ZvAudioThread> thread(int index) const;

protected:
    // What the player opens (UTF-8); empty when the element's path must not be opened.
    virtual std::string mediaUrl() const;

private:

    std::shared_ptr<ZvAudioPlayer> m_players[2];  // std::atomic_load/store
    CanvasThreads<ZvAudioThread> m_threads;
    RelaxedAtomic<int> m_totalTime{60000};
    RelaxedAtomic<int> m_channelCount{2};
};
