#pragma once

#include <cstdint>
#include <string>

// How an NDI element's receiver is made.
struct NdiReceiveSettings
{
    int bandwidth = 100;    // the highest
    int colorFormat = 0;    // BGRX/BGRA
    bool allowVideoFields = true;
    int captureTimeoutMs = 5000;
    std::string receiverName = "VelamorReciver"; // none is passed when empty
};

// What an NDI element's worker has received.
struct NdiReceiveStatistics
{
    int64_t videoFrames = 0;
    int64_t audioFrames = 0;
    int64_t metadataFrames = 0;
    double frameRate = 0.0;
    int64_t lastVideoTimestamp = 0; // the sender's clock, microseconds since 1970
    int64_t lastAudioTimestamp = 0;
    bool connected = false;
    std::string sourceName;
    int64_t lastVideoTimeNs = 0; // steady clock
};
