/*
 * Keeps one list of audio output devices behind a mutex and refreshes it through a reader
 * function. readNow always replaces the list, while find answers from it and reads again only on a
 * miss. Reader and clock are passed in, so the timing rule does not depend on Qt or the real time.
 */
#include "audiooutputdevices.h"

#include <chrono>

AudioOutputDevices::AudioOutputDevices(Reader reader, Clock clock)
    : m_reader(std::move(reader)), m_clock(std::move(clock))
{
}

AudioOutputDevices &AudioOutputDevices::shared()
{
    static AudioOutputDevices devices;
    return devices;
}

AudioOutputDevices::Reader AudioOutputDevices::qtReader()
{
    return [] { return QAudioDeviceInfo::availableDevices(QAudio::AudioOutput); };
}

AudioOutputDevices::Clock AudioOutputDevices::steadyClock()
{
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

QList<QAudioDeviceInfo> AudioOutputDevices::readNow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    readLocked();
    return m_devices;
}

// With a list read at 10000 ms, a missing name gives a null device at 11500 and a new read at
// 12000.
QAudioDeviceInfo AudioOutputDevices::find(const QString &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto look = [&]() -> QAudioDeviceInfo {
        for (const QAudioDeviceInfo &device : m_devices)
            if (device.deviceName() == name) return device;
        return QAudioDeviceInfo();
    };
    if (m_read) {
        const QAudioDeviceInfo device = look();
        if (!device.isNull() || m_clock() - m_readAtMs < kRereadMs) return device;
    }
    readLocked();
    return look();
}

int AudioOutputDevices::reads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reads;
}

// The caller must hold m_mutex. The time is taken after the read, so a slow read does not use up
// its own interval.
void AudioOutputDevices::readLocked()
{
    m_devices = m_reader();
    m_read = true;
    m_readAtMs = m_clock();
    ++m_reads;
}
