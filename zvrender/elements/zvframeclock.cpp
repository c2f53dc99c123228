#include "elements/zvframeclock.h"

#include <algorithm>
#include <climits>

void ZvFrameClock::clear()
{
    m_table.clear();
    m_cycle = 0;
    m_frameCount = 1;
}

void ZvFrameClock::load(const std::vector<int> &delays)
{
    clear();
    m_frameCount = static_cast<int>(delays.size());
    if (delays.size() < 2) {
        m_cycle = kStillCycleMs;
        m_table.push_back(kStillDelayMs);
        return;
    }
    long long sum = 0;
    for (int delay : delays) {
        sum = std::min<long long>(sum + std::max(0, delay), INT_MAX);
        m_table.push_back(static_cast<int>(sum));
    }
    m_cycle = static_cast<int>(sum);
}

int ZvFrameClock::frameOfTime(int elapsedMs) const
{
    if (m_table.size() < 2 || m_cycle <= 0) return 0;
    const int t = elapsedMs % m_cycle;
    const auto found = std::lower_bound(m_table.begin(), m_table.end(), t);
    return found == m_table.end() ? 0 : static_cast<int>(found - m_table.begin());
}

bool ZvFrameClock::advance(int playMode, int &elapsedMs, int &frameIndex) const
{
    // A cycle of 0 (every delay 0) has no time to run through: the picture stands still.
    if (m_cycle <= 0) return false;
    if (playMode == 0 && elapsedMs >= m_cycle) {
        elapsedMs = 0;
        frameIndex = 0;
        return true;
    }
    if (m_frameCount < 2 || m_table.size() < 2) return false;
    // Frame i shows until the end of its entry, that end included (as frameOfTime has it):
    // a tick that falls on the end asks for nothing, so the shown frame is never made twice.
    const int t = elapsedMs % m_cycle;
    const int last = static_cast<int>(m_table.size()) - 1;
    const int shown = std::clamp(frameIndex, 0, last);
    const int due = frameOfTime(elapsedMs);
    const bool wrapped = shown == last && due != last;
    if (m_table[shown] < t || wrapped) {
        frameIndex = due;
        return true;
    }
    return false;
}
