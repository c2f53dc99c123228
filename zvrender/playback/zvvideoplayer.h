#pragma once

#include "foundation/relaxedatomic.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DTexture;
class ZvElement;

// The interface through which the video, video capture and network stream elements
// drive one medium on one canvas index (0 real-time, 1 pre-compilation). The base keeps
// what does not depend on the decoder: the bound element, completed loops and position,
// the count of decoded frames, a frame-rate meter and the total play time of the
// element's play mode. ZvMDKPlayer is the one implementation.
class ZvVideoPlayer : public std::enable_shared_from_this<ZvVideoPlayer>
{
public:
    ZvVideoPlayer(int playerKind, int canvasIndex);
    virtual ~ZvVideoPlayer();
    ZvVideoPlayer(const ZvVideoPlayer &) = delete;
    ZvVideoPlayer &operator=(const ZvVideoPlayer &) = delete;

    void setElement(const std::shared_ptr<ZvElement> &element);

    // Zeroes completed loops, position and decoded frames; returns the decoded frames.
    virtual int resetCounters();
    virtual bool init(const std::shared_ptr<ZvElement> &element, const std::wstring &url);
    virtual bool open(const std::string &url);
    virtual bool Resume();
    virtual bool stop(bool resetCounters, bool releaseDecoder);
    virtual bool pause();
    virtual bool seek(int ms);
    // -1: the element's volume.
    virtual void setVolume(int percent);
    virtual bool setRotation(int degrees);
    virtual bool setLoop(int count);
    // Loops 2147483646 times while the element lives (the element's play mode ends it).
    virtual bool loopForever();
    virtual int frameFormat() const;
    virtual void setProperty(const std::string &name, const std::string &value);
    virtual void currentFrameTexture(std::shared_ptr<ZvD3DTexture> &out);
    virtual void copyCountersFrom(const std::shared_ptr<ZvVideoPlayer> &other);
    virtual void setAudioDevice(const std::wstring &deviceName);
    virtual void setChannelMatrix();
    virtual void setCaptureFormat(int width, int height, int frameRate);
    virtual bool draw(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                      int alpha, int brightness, int contrast, int saturation);
    virtual bool isPlaying() const;

    // The element's planned play time in ms on this canvas index (64 bits: loops x length
    // outgrow an int); 0 when the element is gone.
    int64_t totalPlayTime() const;
    void clearPlayCounter() { m_completedLoops = 0; }
    // Called by the decoding side after each frame; updates the rate at most every 2 s.
    void sampleFrameRate();
    void sampleFrameRateAt(int64_t nowNs);
    int frameRate() const { return m_measuredRate.load(); }

    int playerKind() const { return m_playerKind; }
    int canvasIndex() const { return m_canvasIndex; }
    int mediaWidth() const { return m_mediaWidth; }
    int mediaHeight() const { return m_mediaHeight; }
    std::shared_ptr<ZvElement> element() const { return m_element.lock(); }
    int decodedFrames() const { return m_decodedFrames.load(); }
    void addDecodedFrame() { m_decodedFrames.fetch_add(1); }
    void clearDecodedFrames() { m_decodedFrames = 0; }
    int completedLoops() const { return m_completedLoops.load(); }
    void setCompletedLoops(int loops) { m_completedLoops.store(loops); }
    void addCompletedLoop() { m_completedLoops.fetch_add(1); }
    int position() const { return m_position.load(); }
    void setPosition(int ms) { m_position.store(ms); }
    std::string url() const;
    // The playing flag that the element sets and clears.
    bool playingFlag() const { return m_playing.load(); }
    void setPlayingFlag(bool playing) { m_playing.store(playing); }

protected:
    void setUrl(const std::string &url);
    void bindElement(const std::shared_ptr<ZvElement> &element) { m_element = element; }
    // Lock order: m_openLock (held through a subclass's open) before every other lock of
    // the player; m_urlMutex is a leaf.
    std::mutex m_openLock;

private:
    const int m_playerKind;
    std::weak_ptr<ZvElement> m_element;
    int m_mediaWidth = 0;
    int m_mediaHeight = 0;
    RelaxedAtomic<int> m_decodedFrames{0};
    mutable std::mutex m_urlMutex;
    std::string m_url;
    RelaxedAtomic<int> m_completedLoops{0};
    const int m_canvasIndex;
    RelaxedAtomic<int> m_position{0};
    int m_lastSampleFrames = 0;
    int64_t m_lastSampleNs = 0;
    RelaxedAtomic<int> m_measuredRate{0};
    RelaxedAtomic<bool> m_playing{false};
};
