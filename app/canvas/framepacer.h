#pragma once

#include <chrono>

// The frame schedule of an output window: one frame every 1000 / fps ms exactly, on
// fixed deadlines from the start, so that neither the whole milliseconds of a sleep nor a
// late wake-up accumulate. A frame that ends more than a whole period late restarts the
// schedule from then: the frames in between are dropped, not hurried.
class FramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    // fps below 1 or above 360 is taken as 1 or 360 (the settings store does not bound it).
    static int clampFps(int fps);
    // The frame budget in whole milliseconds, as the settings dialog shows it.
    static int budgetMs(int fps) { return 1000 / clampFps(fps); }

    explicit FramePacer(int fps = 60);
    Clock::duration period() const { return m_period; }
    int fps() const { return m_fps; }

    void start(Clock::time_point now);
    // After a frame that ended at now: when the next may start.
    Clock::time_point next(Clock::time_point now);
    long long dropped() const { return m_dropped; }

private:
    int m_fps;
    Clock::duration m_period;
    Clock::time_point m_deadline;
    long long m_dropped = 0;
};

// Frames counted per second of the steady clock.
class FrameRateCounter
{
public:
    using Clock = std::chrono::steady_clock;

    void start(Clock::time_point now);
    // One frame more; true when a second has passed (measured() then holds its count).
    bool frame(Clock::time_point now);
    int measured() const { return m_measured; }

private:
    Clock::time_point m_since;
    int m_frames = 0;
    int m_measured = 0;
};

// The two digits an output window shows for a measured rate: none for 0 or less, 99 at
// most, always two ("07").
bool fpsDigits(int measuredFps, int &tens, int &ones);
