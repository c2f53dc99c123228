/*
 * Turns raw PCM bytes into meter levels in three stages that the caller chains: splitChannels()
 * yields one byte block per side, measure() reduces each block to dB, and step() smooths those
 * values against the previous ones. Nothing is stored here; the memory between blocks is the
 * VUChannelState that the caller passes in, one per channel. Input that cannot be used gives empty
 * blocks or the -60 dB floor rather than an error.
 */
#include "app/programeditor/vulevelcalculator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kFloor = -60.0;

double toDb(double value)
{
    // The logarithm has no finite value at 0, so silence maps straight to the floor; 0.5 gives
    // about -6 dB.
    return value > 0.0 ? std::max(kFloor, 20.0 * std::log10(value)) : kFloor;
}

double sampleAt(const std::uint8_t *p, int bits)
{
    switch (bits) {
    case 16: {
        const auto v = std::int16_t(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
        return v / 32767.0;
    }
    case 24: {
        std::int32_t v = std::int32_t(p[0]) | std::int32_t(p[1]) << 8 | std::int32_t(p[2]) << 16;
        // Bit 23 is the sign: 0xFFFFFF is 16777215 and becomes -1 after subtracting 0x1000000.
        if (v & 0x800000) v -= 0x1000000;
        return v / 8388607.0;
    }
    default: {
        float f;
        std::memcpy(&f, p, sizeof f);
        // A single NaN or infinity would spoil the sum of the whole block, so it counts as
        // silence.
        if (!std::isfinite(f)) return 0.0;
        return std::clamp(double(f), -1.0, 1.0);
    }
    }
}

} // namespace

void VULevelCalculator::splitChannels(const Bytes &data, int channels, int bitsPerSample, bool interleaved,
                                      Bytes &left, Bytes &right)
{
    left.clear();
    right.clear();
    if (data.empty() || channels < 1 || bitsPerSample < 8) return;
    if (channels == 1) {
        left = data;
        right = data;
        return;
    }
    const std::size_t width = std::size_t(bitsPerSample / 8);
    // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames,
    // and 2 bytes are left out.
    const std::size_t frames = data.size() / width / std::size_t(channels);
    if (!interleaved) {
        if (channels == 2) {
            const std::size_t half = data.size() / 2;
            left.assign(data.begin(), data.begin() + std::ptrdiff_t(half));
            right.assign(data.begin() + std::ptrdiff_t(half), data.end());
        } else {
            // With more than two planes, the first two serve as left and right and the others are
            // ignored.
            const std::size_t plane = frames * width;
            left.assign(data.begin(), data.begin() + std::ptrdiff_t(plane));
            right.assign(data.begin() + std::ptrdiff_t(plane), data.begin() + std::ptrdiff_t(2 * plane));
        }
        return;
    }
    if (bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32) return;
    left.reserve(frames * width);
    right.reserve(frames * width);
    const std::size_t stride = width * std::size_t(channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::uint8_t *frame = data.data() + f * stride;
        left.insert(left.end(), frame, frame + width);
        right.insert(right.end(), frame + width, frame + 2 * width);
    }
}

void VULevelCalculator::measure(const Bytes &samples, int bitsPerSample, double &rmsDb, double &peakDb)
{
    rmsDb = kFloor;
    peakDb = kFloor;
    if (samples.empty() || (bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32)) return;
    const std::size_t width = std::size_t(bitsPerSample / 8);
    const std::size_t n = samples.size() / width;
    if (n == 0) return;
    double sum = 0.0;
    double peak = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = sampleAt(samples.data() + i * width, bitsPerSample);
        sum += v * v;
        peak = std::max(peak, std::abs(v));
    }
    rmsDb = toDb(std::sqrt(sum / double(n)));
    peakDb = toDb(peak);
}

VULevel VULevelCalculator::step(double rawRms, double rawPeak, VUChannelState &state, double dtMs,
                                const VUMeterConfig &config)
{
    const double rmsTime = rawRms > state.rms ? config.attackTime : config.releaseTime;
    const double peakTime = rawPeak > state.peak ? config.attackTime * 0.1 : config.releaseTime * 0.5;
    // The share of the old distance that remains after dtMs. A time of 0 or less gives 0, so the
    // level jumps to the raw value. Rising from -60 to -20 with t and dtMs both 10 leaves 0.37 of
    // the 40 dB, which gives about -34.7.
    auto decay = [dtMs](double t) { return t > 0.0 ? std::exp(-dtMs / t) : 0.0; };
    VULevel level;
    level.rms = rawRms + decay(rmsTime) * (state.rms - rawRms);
    level.peak = rawPeak + decay(peakTime) * (state.peak - rawPeak);
    // The held value carries over between frames; it falls only once the hold ran out.
    double hold = std::max(state.peakHold, rawPeak);
    // A new maximum restarts the hold; a level that merely equals the held one does not.
    if (level.peak > state.peakHold || rawPeak > state.peakHold) {
        hold = std::max(level.peak, rawPeak);
        state.holdCountdown = config.peakHoldTime * 1000.0;
    } else {
        state.holdCountdown -= dtMs;
        // Once the countdown is used up, a step of 16 ms lowers the line by 0.32 dB.
        if (state.holdCountdown <= 0.0) hold -= dtMs * 20.0 / 1000.0;
        hold = std::max({hold, level.peak, kFloor});
    }
    state.rms = level.rms;
    state.peak = level.peak;
    state.peakHold = hold;
    level.peakHold = hold;
    return level;
}
