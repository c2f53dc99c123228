#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"
#include "playback/zvplayerowner.h"

#include <atomic>
#include <memory>
#include <string>

class ZvVideoPlayer;

// A video file (type 5); the capture (22) and stream (25) elements derive from it. Plays
// through one video player per canvas index (made by init while the process plays with
// our player, kind 2), turns element events into player calls and answers the scene's
// play-end questions from the player's loops and position.
class ZvVideoElement : public ZvElement, public ZvPlayerOwner
{
public:
    ZvVideoElement(const boost::property_tree::wptree &node, int type);
    ZvVideoElement(const std::wstring &path, int width, int height, int type);
    explicit ZvVideoElement(const std::shared_ptr<ZvVideoElement> &other);
    ~ZvVideoElement() override;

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
    void setPlayTimes(int index, int count) override;
    void setPlayMode(int mode, int index) override;
    void setModeEnd(int endMode, int index) override;
    bool hasTimeline() const override;
    bool hasAudio() const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    std::wstring getDurationText() const override;
    int getFrameRate(int index) const override;
    bool containsVideo() const override;
    bool canOpenFolder() const override;
    int getPixelFormat() const override;
    void applySoundMap(int index) override;
    int getChannelCount() const override;
    void applySoundChannels(int index) override;
    bool hasFrame(int index) const override;
    void makeThumbnail() override;
    void makePreview() override;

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

    // The player of a canvas index; empty until init made it.
    std::shared_ptr<ZvVideoPlayer> player(int index) const;
    // Puts a player in place of the one init makes (tests, other player kinds).
    void setPlayer(int index, std::shared_ptr<ZvVideoPlayer> player);

    // Videos of at least this many pixels get a preview picture.
    static constexpr long long kPreviewPixels = 6000000;

protected:
    // What the player opens: the file, device or stream address (UTF-8); empty when the
    // element's path must not be opened.
    virtual std::string mediaUrl() const;
    // A thumbnail or preview path the element may write: its own name in the data root
    // (after its checked guid); empty when the current one exists or there is none.
    std::wstring ownPicturePath(const std::wstring &current, const wchar_t *folder,
                                const wchar_t *extension) const;

private:
    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    RelaxedAtomic<int> m_totalTime{60000};
    RelaxedAtomic<double> m_frameRate{60.0};
    RelaxedAtomic<int> m_channelCount{2};
    std::shared_ptr<ZvVideoPlayer> m_players[2]; // std::atomic_load/store
    std::shared_ptr<std::atomic<bool>> m_previewQueued = std::make_shared<std::atomic<bool>>(false);
};
