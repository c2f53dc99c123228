/*
 * Computes ticks on a steady-clock grid counted from one process-wide origin, so timers set to the
 * same rate wake at the same instants. The rate fixes the period, and waiting sleeps until the
 * next grid point after the current time.
 */
#include "gpu/zvvblanktimer.h"

#include <cmath>
#include <thread>

ZvVBlankTimer::ZvVBlankTimer(double refreshHz)
{
    setRefreshRate(refreshHz);
}

void ZvVBlankTimer::setRefreshRate(double hz)
{
    // The negated test also catches NaN, which fails both comparisons.
    if (!(hz >= 1.0 && hz <= 1000.0)) hz = 60.0;
    m_hz = hz;
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

ZvVBlankTimer::Clock::time_point ZvVBlankTimer::epoch()
{
    static const Clock::time_point origin = Clock::now();
    return origin;
}

ZvVBlankTimer::Clock::time_point ZvVBlankTimer::nextTick(Clock::time_point now) const
{
    const Clock::time_point origin = epoch();
    if (now < origin) return origin;
    // Integer division drops the started period: 25 ms after the origin with a 10 ms period gives
    // 2, so the tick is at 30 ms; at exactly 20 ms it is also 30.
    const auto ticks = (now - origin) / m_period;
    return origin + (ticks + 1) * m_period;
}

ZvVBlankTimer::Clock::time_point ZvVBlankTimer::waitForNextTick() const
{
    const Clock::time_point tick = nextTick(Clock::now());
    std::this_thread::sleep_until(tick);
    return tick;
}
