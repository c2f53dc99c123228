#pragma once

#include "media/zvaudiosink.h"

#include <QAudioDeviceInfo>

#include <memory>

class QAudioOutput;
class QObject;
class QThread;
class ZvAudioRingDevice;

// A sound card through Qt Multimedia. The QAudioOutput lives on a thread of its own with
// an event loop and pulls the samples from a ring that write() fills; when the ring runs
// dry, or the sink is paused, it plays silence, which the clock does not count.
class ZvQtAudioSink : public ZvAudioSink
{
public:
    // Null when the card does not take 16-bit samples at this rate and channel count, or
    // does not start.
    static std::unique_ptr<ZvQtAudioSink> open(const QAudioDeviceInfo &device, int sampleRate, int channels);
    ~ZvQtAudioSink() override;

    int sampleRate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    bool write(const int16_t *samples, int frames) override;
    int64_t playedFrames() const override;
    int64_t writtenFrames() const override;
    void setPaused(bool paused) override;
    void flush() override;
    void interrupt() override;
    void resume() override;
    bool isNull() const override { return false; }

private:
    ZvQtAudioSink(int sampleRate, int channels);
    bool start(const QAudioDeviceInfo &device);

    const int m_rate;
    const int m_channels;
    std::unique_ptr<QThread> m_thread;
    QObject *m_context = nullptr;          // lives on m_thread
    QAudioOutput *m_output = nullptr;      // lives on m_thread
    std::shared_ptr<ZvAudioRingDevice> m_ring;
    int64_t m_latencyFrames = 0;
};
