#pragma once

#include <cstdint>

// What a video file holds, as probeVideoStream reports it. Cleared before every probe.
struct VideoProbeInfo
{
    int32_t width;
    int32_t height;
    int32_t videoStreamIndex;  // -1 without a video stream
    int32_t durationSeconds;   // container duration, truncated
    double frameRate;          // average frame rate of the first video stream, 0 when unknown
    double durationMs;         // container duration, 0 when unknown
    int32_t videoBitRate;      // kbit/s
    int32_t audioBitRate;      // kbit/s
    int32_t sampleRate;
    int32_t channels;          // of the audio stream, 0 without audio
    char audioCodec[128];
    char videoCodec[128];
    char videoCodecTag[128];
    char videoProfile[128];
    char audioCodecTag[128];
    char audioProfile[128];
};

// Opens a local file with the FFmpeg libraries. 0 when it opens and has a video stream,
// else -1 with a line on standard error. The first video stream and the last audio
// stream are reported. Probes are serialised by probeMutex.
int probeVideoStream(const char *pathUtf8, VideoProbeInfo *info);

// The duration in ms and the channel count (below 1 reported as 2) of the first audio
// stream of a local file. True when the file has an audio stream and a duration above 0.
bool probeAudioChannels(const char *pathUtf8, int64_t *durationMs, int *channels);
