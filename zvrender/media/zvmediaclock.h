#pragma once

#include "foundation/monotonicclock.h"

#include <cstdint>
#include <memory>
#include <mutex>

// The presentation clock of one player, in microseconds of the media's time line. It runs
// in real time from its last anchor while running; the audio path re-anchors it to the
// time of the samples the sound card is playing, so that video follows the audio.
class ZvMediaClock
{
public:
    explicit ZvMediaClock(std::shared_ptr<const MonotonicClock> source = MonotonicClock::steady());

    // Sets the time, keeping the running state.
    void reset(int64_t us);
    void setRunning(bool running);
    bool isRunning() const;
    int64_t now() const;

private:
    int64_t steadyUs() const { return m_source->nowUs(); }

    const std::shared_ptr<const MonotonicClock> m_source;
    mutable std::mutex m_mutex;
    int64_t m_anchorUs = 0;
    int64_t m_anchorSteadyUs = 0;
    bool m_running = false;
};
