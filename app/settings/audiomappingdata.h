#pragma once

#include <QString>

// One row of the audio mapping list: what a sound map shows.
struct AudioMappingData
{
    QString mappingName;
    QString soundCard;    // the sound card's display name
    QString channelCount; // decimal text
};
