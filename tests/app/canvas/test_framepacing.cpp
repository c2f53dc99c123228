// The output windows' frame schedule, their one-second rate counter and the two digits.
#include "app/canvas/framepacer.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono;
using Clock = steady_clock;

TEST(FramePacing, TheBudgetComesFromABoundedFrameRate)
{
    struct Case
    {
        int fps, clamped, budgetMs;
    };
    // The settings store does not bound fps: 0 or less must not divide.
    for (const Case &c : {Case{60, 60, 16}, Case{30, 30, 33}, Case{1000, 360, 2}, Case{0, 1, 1000},
                          Case{-5, 1, 1000}, Case{360, 360, 2}}) {
        EXPECT_EQ(FramePacer::clampFps(c.fps), c.clamped) << c.fps;
        EXPECT_EQ(FramePacer::budgetMs(c.fps), c.budgetMs) << c.fps;
    }
    EXPECT_EQ(FramePacer(60).period(), duration_cast<Clock::duration>(duration<double>(1.0 / 60)));
}

TEST(FramePacing, DeadlinesDoNotDriftAndALongStallDropsFrames)
{
    FramePacer pacer(50); // 20 ms
    const Clock::time_point t0{seconds(100)};
    pacer.start(t0);
    // Frames that end early or a little late keep the schedule.
    EXPECT_EQ(pacer.next(t0 + milliseconds(3)), t0 + milliseconds(20));
    EXPECT_EQ(pacer.next(t0 + milliseconds(27)), t0 + milliseconds(40)) << "a late wake-up is not carried on";
    EXPECT_EQ(pacer.next(t0 + milliseconds(59)), t0 + milliseconds(60)) << "late, but within a period: no sleep";
    EXPECT_EQ(pacer.dropped(), 0);
    // A stall of more than a period restarts the schedule from its end.
    EXPECT_EQ(pacer.next(t0 + milliseconds(145)), t0 + milliseconds(145));
    EXPECT_EQ(pacer.dropped(), 3);
    EXPECT_EQ(pacer.next(t0 + milliseconds(150)), t0 + milliseconds(165));
}

TEST(FramePacing, TheRateIsCountedPerSecond)
{
    FrameRateCounter counter;
    const Clock::time_point t0{seconds(7)};
    counter.start(t0);
    for (int i = 1; i < 25; ++i) EXPECT_FALSE(counter.frame(t0 + milliseconds(40 * i)));
    EXPECT_EQ(counter.measured(), 0) << "nothing before the first second";
    EXPECT_TRUE(counter.frame(t0 + milliseconds(1000)));
    EXPECT_EQ(counter.measured(), 25);
    EXPECT_FALSE(counter.frame(t0 + milliseconds(1500)));
    EXPECT_TRUE(counter.frame(t0 + milliseconds(2000)));
    EXPECT_EQ(counter.measured(), 2);
}

TEST(FramePacing, TheRateShowsAsTwoDigits)
{
    struct Case
    {
        int fps;
        bool shown;
        int tens, ones;
    };
    for (const Case &c : {Case{120, true, 9, 9}, Case{99, true, 9, 9}, Case{7, true, 0, 7}, Case{60, true, 6, 0},
                          Case{0, false, -1, -1}, Case{-3, false, -1, -1}}) {
        int tens = -1, ones = -1;
        EXPECT_EQ(fpsDigits(c.fps, tens, ones), c.shown) << c.fps;
        EXPECT_EQ(tens, c.tens) << c.fps;
        EXPECT_EQ(ones, c.ones) << c.fps;
    }
}
