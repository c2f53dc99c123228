#include "media/zvaudiooutput.h"

#include "foundation/debuglog.h"
#include "media/zvnullaudiosink.h"
#include "media/zvqtaudiosink.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>

std::unique_ptr<ZvAudioSink> ZvAudioOutput::open(const std::string &deviceName, int sampleRate, int channels,
                                                 std::shared_ptr<const MonotonicClock> clock)
{
    if (!deviceName.empty() && QCoreApplication::instance()) {
        const QString wanted = QString::fromStdString(deviceName);
        bool found = false;
        for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
            if (device.deviceName() != wanted) continue;
            found = true;
            // The medium's format first, then what nearly every card takes.
            const int formats[3][2] = {{sampleRate, channels}, {sampleRate, 2}, {48000, 2}};
            for (const auto &format : formats)
                if (std::unique_ptr<ZvQtAudioSink> sink = ZvQtAudioSink::open(device, format[0], format[1]))
                    return sink;
            break;
        }
        WriteDebugLog("Sound card \"" + deviceName + "\" " + (found ? "cannot play the sound" : "is not present") +
                      "; playing without sound");
    }
    return std::make_unique<ZvNullAudioSink>(sampleRate, channels, 100, std::move(clock));
}
