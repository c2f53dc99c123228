#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <vector>

// Stand-in for the system's audio endpoint enumeration: the active audio outputs that
// Qt Multimedia lists, in its order. Qt gives one name per device and nothing else, so
// the name is also the id (what opens the device again) and the description, and there
// is no separate default for communications.
struct AudioEndpointInfo
{
    QString name;
    QString id;
    QString description;
    bool isDefault = false;
    bool isDefaultCommunications = false;
};

// The system's audio outputs; writes the count line to the standard output.
std::vector<AudioEndpointInfo> enumerateAudioRenderDevices();

// The endpoints of these device names, in their order, the default one marked. A
// device without a name cannot be offered or opened again: it is left out, and not
// counted in the line "找到 N 个音频输出设备" written to out.
std::vector<AudioEndpointInfo> audioEndpointsFrom(const QStringList &names, const QString &defaultName,
                                                  std::FILE *out);
