#pragma once

#include "foundation/monotonicclock.h"
#include "media/zvaudiosink.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// A sound card that is not there: consumes samples at the sample rate and discards them,
// so that the audio clock runs as with a real card. Used when no card is chosen, the
// chosen card is missing or cannot be opened (and on machines without sound).
class ZvNullAudioSink : public ZvAudioSink
{
public:
    // The clock paces the consumption (the steady clock when none is given).
    ZvNullAudioSink(int sampleRate, int channels, int bufferMs = 100,
                    std::shared_ptr<const MonotonicClock> clock = nullptr);

    int sampleRate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    bool write(const int16_t *samples, int frames) override;
    int64_t playedFrames() const override;
    int64_t writtenFrames() const override;
    void setPaused(bool paused) override;
    void flush() override;
    void interrupt() override;
    void resume() override;
    bool isNull() const override { return true; }

private:
    int64_t playedLocked(int64_t nowUs) const;
    int64_t steadyUs() const { return m_clock->nowUs(); }

    const std::shared_ptr<const MonotonicClock> m_clock;
    const int m_rate;
    const int m_channels;
    const int64_t m_capacity; // frames
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_written = 0;
    // Consumption runs from this anchor at the sample rate, up to what was written.
    int64_t m_anchorFrames = 0;
    int64_t m_anchorUs = 0;
    bool m_paused = true;
    bool m_interrupted = false;
};
