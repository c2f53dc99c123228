#pragma once

#include <cstdint>

// Where a player's sound goes: interleaved signed 16-bit samples at a fixed rate and
// channel count. It consumes them in real time, and tells how many sample frames it has
// consumed since it was last flushed: that count is the audio clock.
class ZvAudioSink
{
public:
    virtual ~ZvAudioSink() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Queues frames x channels samples, waiting while the sink is full (and while it is
    // paused and full). False when interrupt() ended the wait; nothing was queued then.
    virtual bool write(const int16_t *samples, int frames) = 0;
    // Sample frames played since the last flush (never more than were written).
    virtual int64_t playedFrames() const = 0;
    virtual int64_t writtenFrames() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Drops what is queued; both counts start again at 0.
    virtual void flush() = 0;
    // Ends a waiting write, and every later one until resume().
    virtual void interrupt() = 0;
    virtual void resume() = 0;
    // True for the sink that plays to no device.
    virtual bool isNull() const = 0;
};
