#include "elements/zvstaticeffect.h"

ZvStaticEffect::ZvStaticEffect() = default;

void ZvStaticEffect::step()
{
    m_passEnded.store(false);
    if (m_travel == 0 || m_span == 0) return;
    // Frames are counted; the step size does not matter here.
    ++m_position;
    if (m_position >= m_travel) {
        m_position = 0;
        m_passEnded.store(true);
    }
}

bool ZvStaticEffect::draw(ZvD3DData &data, const PostParams &params)
{
    drawPlain(data, params, textures().first);
    return m_passEnded.load();
}
