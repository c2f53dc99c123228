#pragma once

#include "foundation/monotonicclock.h"
#include "media/zvaudiodecoder.h"
#include "media/zvaudiosink.h"
#include "media/zvframequeue.h"
#include "media/zvmediaclock.h"
#include "media/zvmediainfo.h"
#include "media/zvmediasource.h"
#include "media/zvpacketqueue.h"
#include "media/zvvideodecoder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Everything one opened medium shares between the player's threads: the source, the
// decoders, the queues between the phases, the clock and the flags of its progress. A
// new session is made for every load; the loops end when abort is set.
//
// Lock order: wakeMutex and sinkMutex are never held together; either may be taken under
// the player's state mutex, never the other way round. The queues and the clock lock
// only themselves.
struct ZvPlayerSession
{
    using PrepareCallback = std::function<bool(int64_t position, bool *boost)>;

    explicit ZvPlayerSession(std::shared_ptr<const MonotonicClock> timeSource)
        : clock(timeSource), time(std::move(timeSource))
    {
    }

    // Set once before the threads start.
    std::string url;
    int64_t startUs = 0;
    PrepareCallback prepareCallback;
    std::map<std::string, std::string> options;
    std::vector<std::string> videoDecoders;
    int threads = 0;
    bool fast = false;      // "video.sync" "none": no clock, no sound
    bool wantVideo = true;  // false for a player of sound only
    // Live media ("live.timeout_ms", "live.reconnect_ms"): how long opening and each read
    // may block, and the pause between attempts to open a source that failed or dropped
    // (0: a failure is final).
    int timeLimitMs = 0;
    int reconnectMs = 0;
    // A session that replaces a dropped one waits before its first attempt.
    bool waitBeforeOpening = false;

    std::atomic<bool> abort{false};
    ZvMediaSource source;
    ZvVideoDecoder video;
    ZvAudioDecoder audio;
    // Written by the demux loop before loaded is set; read-only after.
    bool hasVideo = false;
    bool hasAudio = false;
    ZvMediaInfo info;

    ZvPacketQueue videoPackets;
    ZvPacketQueue audioPackets;
    ZvFrameQueue frames{4};
    ZvMediaClock clock;
    // What the clock, the null sound output and the start-up wait read the time from.
    const std::shared_ptr<const MonotonicClock> time;

    // Wakes the demux loop (a seek, room in the queues) and the present loop (state changes).
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool seekPending = false;
    int64_t seekTargetUs = 0;
    std::function<void(int64_t)> seekCallback;

    std::atomic<bool> loaded{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> eof{false};
    std::atomic<bool> videoDone{false};
    std::atomic<bool> audioDone{false};
    // The seek generation whose first picture is shown while not playing (the picture
    // after loading or after a paused seek); -1 for none. A generation, not a flag, so a
    // picture peeked just before a seek is never shown in place of the seek's own.
    std::atomic<int> previewSerial{-1};
    // Set from the start and after every seek until the pictures are decoded ahead: the
    // clock and the sound wait for them, or the first pictures come late while a slow
    // decoder warms up.
    std::atomic<bool> priming{true};
    // A medium with sound keeps its clock still until the sound output is open: the sound
    // is the clock, and a card that takes long to open would otherwise leave the pictures
    // and the position running ahead of it.
    std::atomic<bool> soundReady{false};

    std::mutex sinkMutex;
    std::unique_ptr<ZvAudioSink> sink; // replaced only by the audio loop

    // Ends every loop of the session: flags, queues, a waiting sound write, the waits.
    void interrupt()
    {
        abort = true;
        videoPackets.abort();
        audioPackets.abort();
        frames.abort();
        {
            std::lock_guard<std::mutex> lock(sinkMutex);
            if (sink) sink->interrupt();
        }
        std::lock_guard<std::mutex> lock(wakeMutex);
        wake.notify_all();
    }

    // Waits up to ms unless the session ends first; false when it ended.
    bool pause(int ms)
    {
        std::unique_lock<std::mutex> lock(wakeMutex);
        wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return abort.load(); });
        return !abort;
    }

    // Wakes the demux and present loops to look again.
    void wakeLoops()
    {
        frames.wake();
        std::lock_guard<std::mutex> lock(wakeMutex);
        wake.notify_all();
    }
};
