#pragma once

#include <cstdint>
#include <string>

// What a loaded medium holds, as a player reports it.
struct ZvMediaInfo
{
    int64_t durationMs = 0; // 0 when unknown (live sources)
    bool hasVideo = false;
    int videoWidth = 0;     // codec size of the first video stream
    int videoHeight = 0;
    double frameRate = 0;
    std::string videoCodec;
    bool hasAudio = false;
    int audioChannels = 0;
    int audioSampleRate = 0;
    std::string audioCodec;
};
