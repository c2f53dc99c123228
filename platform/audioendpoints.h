#pragma once

#include <QString>

#include <vector>

// Stand-in for the system's audio endpoint enumeration: the active audio outputs,
// the default device first.
struct AudioEndpoint
{
    QString friendlyName;
    QString id;
    QString description;
    bool defaultMultimedia = false;
    bool defaultCommunications = false;
};

std::vector<AudioEndpoint> enumerateAudioRenderDevices();
