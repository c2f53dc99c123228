/*
 * Counts loop starts as the presentation reaches them and finds where a time lies within its loop.
 */
#include "media/zvplayertimeline.h"

#include <algorithm>

void ZvPlayerTimeline::clear(bool resetPassed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_starts.clear();
    m_nextStart = 0;
    if (resetPassed) m_loopsPassed = 0;
}

void ZvPlayerTimeline::addLoopStart(int64_t timeUs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_starts.push_back(timeUs);
}

int64_t ZvPlayerTimeline::pass(int64_t timeUs)
{
    int64_t passed = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    while (m_nextStart < m_starts.size() && timeUs >= m_starts[m_nextStart]) {
        ++m_nextStart;
        ++m_loopsPassed;
        // Several starts crossed at once give one result: with starts 10 and 20, a first pass(25)
        // returns 2.
        passed = m_loopsPassed;
    }
    return passed;
}

int64_t ZvPlayerTimeline::position(int64_t timeUs) const
{
    int64_t start = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    // With starts 0 and 100, 130 maps to 30.
    for (int64_t boundary : m_starts)
        if (boundary <= timeUs) start = boundary;
    return std::max<int64_t>(0, timeUs - start);
}
