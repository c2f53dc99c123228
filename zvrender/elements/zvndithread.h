#pragma once

#include "elements/elementthread.h"
#include "elements/ndireceivesettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace ndi {
struct VideoFrame;
}
class ZvNDIElement;
class ZvNDIReceiver;

// The worker of an NDI element on one canvas: connects a receiver to the source,
// captures its pictures and hands each to the texture thread. While the element plays
// it never sleeps on its condition: it blocks in the capture. Paused or stopped, it is
// halted: it empties its buffers and waits, with or without a picture shown.
//
// Lock order: the worker state's mutex, the source mutex, the statistics mutex, the
// timing mutex and the texture mutex are never held together; the work mutex (the CPU
// buffers) and the element mutex are taken alone.
class ZvNDIThread : public ElementThread
{
public:
    enum Status
    {
        StatusNone = 0,
        StatusConnecting = 1,
        StatusConnected = 2,
        StatusFailed = 3
    };
    static constexpr int kCycleMs = 6000;
    // Connection failures in a row before the loud message (it retries on regardless).
    static constexpr int kQuietRetries = 3;

    ZvNDIThread();
    ~ZvNDIThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    // A new source: the worker leaves the old one and connects to this one.
    void setSource(const std::string &name, const std::string &url);
    void start() override;
    void stop(bool reset) override;
    // Halts the worker: it stops capturing until resumed.
    void pause() override;
    void resetTiming();
    void copyFrom(const ZvNDIThread &other);
    bool tick() override;
    void release() { releaseBuffers(); }
    // The texture thread published a picture.
    void swapTextures() override;

    NdiReceiveStatistics statistics() const;
    int status() const { return m_status.load(); }
    bool isConnected() const { return m_connected.load(); }
    int receivedCount() const { return m_received.load(); }
    // Times the worker emptied its buffers for a halt (once per pause or stop).
    int haltedPassCount() const { return m_haltedPasses.load(); }
    std::string sourceName() const;
    std::string sourceUrl() const;

    // Called on the worker for every picture taken, with the sender's timestamp
    // (microseconds since 1970); for measuring the way from sender to screen.
    void setFrameObserver(std::function<void(int64_t)> observer);

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return frontTexture() != nullptr; }

private:
    // The bound element, when it still exists.
    std::shared_ptr<ZvNDIElement> owner() const;
    bool idle(bool lastHalted) const;
    void refreshStatus();
    void connect();
    // The capture time-out in short slices, so that a stop, a halt or a new source is
    // seen at once.
    int captureFor(ndi::VideoFrame &frame, int timeoutMs, uint64_t sourceGeneration);
    void handleVideo(const ndi::VideoFrame &frame);
    void setConnected(bool connected);
    bool stopRequested() const;

    // The element binds itself again at every prepare, from its dispatcher, while the
    // worker reads it.
    mutable std::mutex m_elementMutex;
    std::weak_ptr<ZvNDIElement> m_element;
    std::atomic<int> m_received{0};
    std::atomic<int> m_ticks{0};
    std::atomic<int> m_haltedPasses{0};
    // Whether a picture was published: the wait reads it without the texture mutex.
    std::atomic<bool> m_published{false};
    std::shared_ptr<ZvNDIReceiver> m_receiver; // the worker's alone
    std::atomic<int> m_status{StatusNone};
    std::atomic<bool> m_connected{false};

    mutable std::mutex m_sourceMutex; // source, settings, observer
    std::string m_sourceName;
    std::string m_sourceUrl;
    uint64_t m_sourceGeneration = 0;
    NdiReceiveSettings m_settings;
    std::function<void(int64_t)> m_observer;

    mutable std::mutex m_statsMutex; // statistics and the frame-rate window
    NdiReceiveStatistics m_stats;
    int64_t m_windowStartNs = 0;
    int m_windowFrames = 0;
};
