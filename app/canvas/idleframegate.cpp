/*
 * Skips a frame only if the last drawn one was still, looked the same and is recent enough; a skip
 * changes no state.
 */
#include "app/canvas/idleframegate.h"

bool IdleFrameGate::mustDraw(bool moving, const Look &look, Clock::time_point now)
{
    if (!moving && m_still && look == m_last && now - m_lastDrawn < m_refresh) return false;
    m_still = !moving;
    m_last = look;
    m_lastDrawn = now;
    return true;
}
