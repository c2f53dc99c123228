#pragma once

#include "app/programeditor/vumeterconfig.h"

#include <cstdint>
#include <vector>

// The meter's arithmetic, free of widgets and threads: splitting a PCM block into a left
// and a right channel, RMS and peak in dB, and the smoothing with peak hold.
class VULevelCalculator
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // Left and right samples of a block (16-, 24-bit signed little-endian or 32-bit float).
    static void splitChannels(const Bytes &data, int channels, int bitsPerSample, bool interleaved, Bytes &left,
                              Bytes &right);
    // Raw RMS and peak of one channel's samples, each in dB and not below -60.
    static void measure(const Bytes &samples, int bitsPerSample, double &rmsDb, double &peakDb);
    // One smoothing step from the raw levels over dtMs; updates the channel state.
    static VULevel step(double rawRms, double rawPeak, VUChannelState &state, double dtMs, const VUMeterConfig &config);
};
