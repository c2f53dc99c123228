/*
 * Simulates playback by arithmetic, with no thread of its own. The played position is worked out
 * from an anchor, the clock and the rate whenever someone asks, and write blocks while the
 * simulated buffer is full. Pausing, flushing and interrupting change that state under the mutex
 * and then wake a blocked writer. It starts paused, so nothing is consumed before
 * setPaused(false).
 */
#include "media/zvnullaudiosink.h"

#include <algorithm>
#include <chrono>

ZvNullAudioSink::ZvNullAudioSink(int sampleRate, int channels, int bufferMs,
                                 std::shared_ptr<const MonotonicClock> clock)
    : m_clock(clock ? std::move(clock) : MonotonicClock::steady()), m_rate(std::max(1, sampleRate)), m_channels(std::max(1, channels)),
      m_capacity(std::max<int64_t>(1, int64_t(m_rate) * bufferMs / 1000))
{
    m_anchorUs = steadyUs();
}

int64_t ZvNullAudioSink::playedLocked(int64_t nowUs) const
{
    if (m_paused) return m_anchorFrames;
    const int64_t consumed = m_anchorFrames + (nowUs - m_anchorUs) * m_rate / 1000000;
    // Capped at what was written, as the clock runs on after the samples end.
    return std::min(m_written, consumed);
}

bool ZvNullAudioSink::write(const int16_t *, int frames)
{
    if (frames <= 0) return true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_interrupted) return false;
        const int64_t now = steadyUs();
        const int64_t played = playedLocked(now);
        const int64_t queued = m_written - played;
        // An empty buffer takes a block of any size; otherwise one larger than the capacity would
        // wait for ever.
        if (queued == 0 || queued + frames <= m_capacity) {
            if (queued == 0 && !m_paused) {
                // Ran dry: consumption starts again from now.
                m_anchorFrames = m_written;
                // Without the new anchor, the idle time would count as playing and swallow the new
                // frames at once.
                m_anchorUs = now;
            }
            m_written += frames;
            return true;
        }
        if (m_paused) {
            m_changed.wait(lock);
        } else {
            const int64_t excess = queued + frames - m_capacity;
            // Sleeps until enough frames have drained: 480 too many at 48000 Hz take 10000 us. The
            // 1000 us floor avoids a busy loop on tiny amounts.
            const int64_t waitUs = std::max<int64_t>(1000, excess * 1000000 / m_rate);
            m_changed.wait_for(lock, std::chrono::microseconds(waitUs));
        }
    }
}

int64_t ZvNullAudioSink::playedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return playedLocked(steadyUs());
}

int64_t ZvNullAudioSink::writtenFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

void ZvNullAudioSink::setPaused(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (paused == m_paused) return;
        const int64_t now = steadyUs();
        // Must be worked out before m_paused changes, because playedLocked depends on the old
        // state.
        m_anchorFrames = playedLocked(now);
        m_anchorUs = now;
        m_paused = paused;
    }
    m_changed.notify_all();
}

void ZvNullAudioSink::flush()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written = 0;
        m_anchorFrames = 0;
        m_anchorUs = steadyUs();
    }
    m_changed.notify_all();
}

void ZvNullAudioSink::interrupt()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_interrupted = true;
    }
    m_changed.notify_all();
}

void ZvNullAudioSink::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interrupted = false;
}
