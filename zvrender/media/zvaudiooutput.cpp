/*
 * Picks the sink that a player's sound is written to. A named device is tried in up to three
 * formats, and whatever fails on the way ends at the null sink, so the caller gets a sink in every
 * case.
 */
#include "media/zvaudiooutput.h"

#include "foundation/debuglog.h"
#include "media/zvnullaudiosink.h"
#include "media/zvqtaudiosink.h"
#include "platform/audiooutputdevices.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>

namespace {

// The sink may differ from the medium: for 44100 Hz and 6 channels the tries are 44100/6, 44100/2
// and 48000/2. Callers must read rate and channels from the sink.
std::unique_ptr<ZvAudioSink> openInFormats(const QAudioDeviceInfo &device, int sampleRate, int channels)
{
    // The medium's format first, then what nearly every card takes.
    const int formats[3][2] = {{sampleRate, channels}, {sampleRate, 2}, {48000, 2}};
    for (const auto &format : formats)
        if (std::unique_ptr<ZvQtAudioSink> sink = ZvQtAudioSink::open(device, format[0], format[1])) return sink;
    return nullptr;
}

} // namespace

std::unique_ptr<ZvAudioSink> ZvAudioOutput::open(const std::string &deviceName, int sampleRate, int channels,
                                                 std::shared_ptr<const MonotonicClock> clock)
{
    // Without an application object no device is looked up and nothing is logged.
    if (!deviceName.empty() && QCoreApplication::instance()) {
        const QAudioDeviceInfo device = AudioOutputDevices::shared().find(QString::fromStdString(deviceName));
        if (!device.isNull())
            if (std::unique_ptr<ZvAudioSink> sink = openInFormats(device, sampleRate, channels)) return sink;
        WriteDebugLog("Sound card \"" + deviceName + "\" " +
                      (device.isNull() ? "is not present" : "cannot play the sound") + "; playing without sound");
    }
    return std::make_unique<ZvNullAudioSink>(sampleRate, channels, 100, std::move(clock));
}
