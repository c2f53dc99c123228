/*
 * Mixes planar float channels into interleaved 16-bit samples, one output channel at a time. For
 * each output it first gathers the inputs with a gain other than 0, so that the inner loop over
 * the frames adds up only those.
 */
#include "media/zvaudiomixer.h"

#include <algorithm>
#include <cmath>

void ZvAudioMixer::setMatrix(const std::vector<float> &gains, int rows, int columns)
{
    // Sizes that do not fit the gains count as no matrix at all, which brings mix() back to input
    // i on output i.
    if (rows <= 0 || columns <= 0 || gains.size() < size_t(rows) * size_t(columns)) {
        m_gains.clear();
        m_rows = m_columns = 0;
        return;
    }
    m_gains.assign(gains.begin(), gains.begin() + rows * columns);
    m_rows = rows;
    m_columns = columns;
}

void ZvAudioMixer::mix(const float *const *planes, int inputs, int frames, int outputs,
                       std::vector<int16_t> &out) const
{
    out.assign(size_t(std::max(0, frames)) * size_t(std::max(0, outputs)), 0);
    if (frames <= 0 || outputs <= 0) return;
    const float volume = std::max(0.0f, m_volume);
    for (int o = 0; o < outputs; ++o) {
        // The inputs that reach this output, with their gains.
        float gains[8];
        // Room for eight contributing inputs; the gathering loop stops there.
        const float *sources[8];
        int n = 0;
        for (int i = 0; i < inputs && n < 8; ++i) {
            float gain;
            if (!m_gains.empty()) gain = (o < m_rows && i < m_columns) ? m_gains[size_t(o) * m_columns + i] : 0.0f;
            else gain = (i == o) ? 1.0f : 0.0f;
            if (gain == 0.0f) continue;
            gains[n] = gain * volume;
            sources[n] = planes[i];
            ++n;
        }
        int16_t *dst = out.data() + o;
        for (int f = 0; f < frames; ++f, dst += outputs) {
            float v = 0.0f;
            for (int k = 0; k < n; ++k) v += sources[k][f] * gains[k];
            // Clipped before scaling: a sum of 1.2 would give 39320, beyond the 16-bit maximum of
            // 32767.
            v = std::max(-1.0f, std::min(1.0f, v));
            *dst = int16_t(std::lrintf(v * 32767.0f));
        }
    }
}
