#include "audioendpoints.h"

#include <QAudioDeviceInfo>

std::vector<AudioEndpoint> enumerateAudioRenderDevices()
{
    std::vector<AudioEndpoint> endpoints;
    const QAudioDeviceInfo preferred = QAudioDeviceInfo::defaultOutputDevice();
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
        AudioEndpoint e;
        // Qt 5 has no separate endpoint id: the device name is what opens it again.
        e.friendlyName = device.deviceName().isEmpty() ? QStringLiteral("未知设备") : device.deviceName();
        e.id = device.deviceName();
        e.description = QStringLiteral("无描述");
        e.defaultMultimedia = e.defaultCommunications = !preferred.isNull() && device == preferred;
        if (e.defaultMultimedia)
            endpoints.insert(endpoints.begin(), e);
        else
            endpoints.push_back(e);
    }
    return endpoints;
}
