#pragma once

#include <chrono>

// Stands in for the vertical blank where the driver offers none (Xvfb, software
// rendering): ticks at the refresh rate on one grid for the whole process, as the
// blanks of a display come for every window on it.
class ZvVBlankTimer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit ZvVBlankTimer(double refreshHz = 60.0);

    // Unknown or absurd rates (not within 1 to 1000 Hz) count as 60 Hz.
    void setRefreshRate(double hz);
    double refreshRate() const { return m_hz; }
    Clock::duration period() const { return m_period; }

    // The first tick strictly after now.
    Clock::time_point nextTick(Clock::time_point now) const;
    // Sleeps until the next tick; returns it.
    Clock::time_point waitForNextTick() const;

    // The grid's origin, shared by every timer of the process.
    static Clock::time_point epoch();

private:
    double m_hz = 60.0;
    Clock::duration m_period;
};
