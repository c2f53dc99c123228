#include "audioendpoints.h"

#include "audiooutputdevices.h"

#include <QAudioDeviceInfo>

std::vector<AudioEndpointInfo> enumerateAudioRenderDevices()
{
    QStringList names;
    // Read afresh: a card plugged in since the last look is offered, and the sinks opened
    // after this find it without a read of their own.
    for (const QAudioDeviceInfo &device : AudioOutputDevices::shared().readNow()) names << device.deviceName();
    const QAudioDeviceInfo preferred = QAudioDeviceInfo::defaultOutputDevice();
    return audioEndpointsFrom(names, preferred.isNull() ? QString() : preferred.deviceName(), stdout);
}

std::vector<AudioEndpointInfo> audioEndpointsFrom(const QStringList &names, const QString &defaultName,
                                                  std::FILE *out)
{
    std::vector<AudioEndpointInfo> endpoints;
    for (const QString &name : names) {
        if (name.isEmpty()) continue;
        AudioEndpointInfo e;
        e.name = name;
        e.id = name;
        e.description = name;
        e.isDefault = !defaultName.isEmpty() && name == defaultName;
        endpoints.push_back(e);
    }
    if (out) {
        const QByteArray line = QStringLiteral("找到 %1 个音频输出设备\n").arg(endpoints.size()).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), out);
        std::fflush(out);
    }
    return endpoints;
}
