/*
 * Moves an effect through its pass: step advances the position and turns it into progress. A code
 * that does not wrap, unless time-based, then stays for m_stayFrames steps before the pass is
 * reported as ended.
 */
#include "elements/zvmoveeffect.h"

ZvMoveEffect::ZvMoveEffect(int32_t direction) : m_direction(direction) {}

void ZvMoveEffect::step()
{
    m_passEnded.store(false);
    if (m_staying.load()) {
        ++m_position;
        if (m_position >= m_stayFrames) {
            m_passEnded.store(true);
            m_position = 0;
            m_staying.store(false);
        }
        return;
    }
    if (m_travel == 0 || m_span == 0) return;
    m_position += static_cast<uint32_t>(m_stepSize);
    if (m_position >= m_travel) {
        if (wraps(m_direction)) {
            m_passEnded.store(true);
            // The overshoot is kept: with travel and span 100, position 95 and step 10 give 105
            // and then 5.
            m_position %= m_span;
        } else {
            m_position = 0;
            if (!m_timeBased) m_staying.store(true);
        }
    }
    m_progress.store(static_cast<float>(m_position) / static_cast<float>(m_span));
}

void ZvMoveEffect::drawStay(ZvD3DData &data, const PostParams &params)
{
    const auto pair = textures();
    drawPlain(data, params, pair.second ? pair.second : pair.first);
}
