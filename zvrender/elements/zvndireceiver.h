#pragma once

#include "elements/ndireceivesettings.h"
#include "foundation/monotonicclock.h"
#include "platform/ndi/videoframe.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ndi {
class Receiver;
}

// One NDI element worker's connection to its source, over our NDI layer. Every call on
// the layer's receiver happens under the receiver mutex, except the blocking capture,
// which the layer makes safe on its own (the worker is its only caller).
class ZvNDIReceiver
{
public:
    enum State
    {
        None = 0,
        Connected = 2,
        Failed = 3
    };
    // No picture for this long counts as a lost source.
    static constexpr int64_t kDataTimeoutNs = 5000000000LL;
    // While the source stays away the loss is said again about once per data time-out
    // (the worker looks after each capture of up to that long; a look a little early
    // still says it).
    static constexpr int64_t kTimeoutLineEveryNs = kDataTimeoutNs * 9 / 10;

    ZvNDIReceiver() = default;
    ~ZvNDIReceiver();
    ZvNDIReceiver(const ZvNDIReceiver &) = delete;
    ZvNDIReceiver &operator=(const ZvNDIReceiver &) = delete;

    // True at once when an instance exists (nothing changes); otherwise makes one.
    bool connect(const std::string &name, const std::string &url, const NdiReceiveSettings &settings);
    void disconnect();
    bool hasInstance() const;
    // The layer's frame type; FrameError without an instance.
    ndi::FrameType capture(ndi::VideoFrame &video, int timeoutMs);
    void freeVideo(ndi::VideoFrame &video);
    // Whether pictures still come: false when none came for the data time-out (said when
    // first seen and then about every data time-out while it lasts) or the receiver has
    // gone. Takes no picture.
    bool checkConnection();
    // A picture came: the last-data time is now, and a lost connection counts as back.
    void touch();
    int state() const { return m_state.load(); }
    // The time the data time-out counts (the steady clock unless a test drives it).
    void setClock(std::shared_ptr<const MonotonicClock> clock);

private:
    int64_t nowNs() const;

    std::shared_ptr<ndi::Receiver> m_instance; // under m_mutex; the capture takes a copy
    std::string m_sourceName;
    std::string m_sourceUrl;
    NdiReceiveSettings m_settings;
    mutable std::mutex m_mutex;
    std::atomic<int> m_state{None};
    std::atomic<int64_t> m_lastDataNs{0};
    // When the loss was last said; kNotSaid while pictures come.
    static constexpr int64_t kNotSaid = INT64_MIN;
    std::atomic<int64_t> m_lossSaidNs{kNotSaid};
    std::shared_ptr<const MonotonicClock> m_clock = MonotonicClock::steady(); // set before use
};
