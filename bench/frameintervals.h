#pragma once

#include <cmath>

// How a frame interval measures against the target period. An interval near two periods
// means a frame was not shown (dropped): it is a miss, not "within one frame". An interval
// is on time when it lies nearer to one period than to none or to two, that is within half
// a period of the target.
inline bool intervalOnTime(double ms, double targetMs)
{
    return std::abs(ms - targetMs) < 0.5 * targetMs;
}

// The frames an interval left out: 1 for an interval of about two periods, 0 when on time.
inline long long framesDropped(double ms, double targetMs)
{
    if (ms < 1.5 * targetMs) return 0;
    return (long long)(ms / targetMs + 0.5) - 1;
}
