#include "app/canvas/idleframegate.h"

bool IdleFrameGate::mustDraw(bool empty, const Look &look, Clock::time_point now)
{
    if (empty && m_idle && look == m_last && now - m_lastDrawn < kRefresh) return false;
    m_idle = empty;
    m_last = look;
    m_lastDrawn = now;
    return true;
}
