/*
 * Computes frame deadlines and counts frames from times the caller passes in; nothing here reads
 * the clock or sleeps. Both classes need start before their first frame.
 */
#include "app/canvas/framepacer.h"

#include <algorithm>

int FramePacer::clampFps(int fps)
{
    return std::clamp(fps, 1, 360);
}

FramePacer::FramePacer(int fps)
    : m_fps(clampFps(fps)),
      m_period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_fps)))
{
}

void FramePacer::start(Clock::time_point now)
{
    m_deadline = now;
    m_dropped = 0;
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now)
{
    m_deadline += m_period;
    // With a 10 ms period and a deadline of 100, a frame ending at 135 moves the deadline to 110,
    // is 25 late, counts 2 dropped and restarts from 135.
    if (now - m_deadline >= m_period) {
        m_dropped += (now - m_deadline) / m_period;
        m_deadline = now;
    }
    return m_deadline;
}

void FrameRateCounter::start(Clock::time_point now)
{
    m_since = now;
    m_frames = 0;
}

bool FrameRateCounter::frame(Clock::time_point now)
{
    ++m_frames;
    if (now - m_since < std::chrono::seconds(1)) return false;
    m_measured = m_frames;
    m_frames = 0;
    m_since = now;
    return true;
}

bool fpsDigits(int measuredFps, int &tens, int &ones)
{
    // The digits are left untouched when this returns false.
    if (measuredFps <= 0) return false;
    const int v = std::min(measuredFps, 99);
    tens = v / 10;
    ones = v % 10;
    return true;
}
