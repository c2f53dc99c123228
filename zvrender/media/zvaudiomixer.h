#pragma once

#include <cstdint>
#include <vector>

// Turns decoded sound (planar float, one plane per input channel) into the interleaved
// 16-bit samples of a sink: output o = sum over inputs i of gain(o, i) x input i, times
// the volume, clipped. Without a gain matrix input i plays on output i.
class ZvAudioMixer
{
public:
    // rows = outputs, columns = inputs; gains row by row. Empty gains: identity.
    void setMatrix(const std::vector<float> &gains, int rows, int columns);
    void setVolume(float volume) { m_volume = volume; }
    float volume() const { return m_volume; }
    bool hasMatrix() const { return !m_gains.empty(); }
    int matrixRows() const { return m_rows; }

    void mix(const float *const *planes, int inputs, int frames, int outputs, std::vector<int16_t> &out) const;

private:
    std::vector<float> m_gains;
    int m_rows = 0;
    int m_columns = 0;
    float m_volume = 1.0f;
};
