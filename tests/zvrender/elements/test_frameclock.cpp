// The frame clock of picture workers: the cumulative table, the frame of a time and the
// decision of one tick.
#include "zvrender/elements/zvframeclock.h"

#include <gtest/gtest.h>

TEST(ZvFrameClock, CumulativeTableAndCycle)
{
    ZvFrameClock clock;
    EXPECT_EQ(clock.cycleLength(), 6000); // nothing read yet
    clock.load({100, 100, 200});
    EXPECT_EQ(clock.table(), (std::vector<int>{100, 200, 400}));
    EXPECT_EQ(clock.cycleLength(), 400);
    EXPECT_EQ(clock.frameCount(), 3);

    clock.load({0}); // a still picture
    EXPECT_EQ(clock.table(), (std::vector<int>{99999999}));
    EXPECT_EQ(clock.cycleLength(), 60000);
    EXPECT_EQ(clock.frameOfTime(123456), 0);

    clock.clear();
    EXPECT_EQ(clock.cycleLength(), 0);
}

TEST(ZvFrameClock, FrameOfTime)
{
    ZvFrameClock clock;
    clock.load({100, 100, 200});
    const struct
    {
        int elapsed, frame;
    } cases[] = {{0, 0}, {99, 0}, {100, 0}, {101, 1}, {150, 1}, {250, 2}, {399, 2}, {400, 0}, {420, 0}, {650, 2}};
    for (const auto &c : cases) EXPECT_EQ(clock.frameOfTime(c.elapsed), c.frame) << "elapsed " << c.elapsed;
}

TEST(ZvFrameClock, TickDecisions)
{
    ZvFrameClock clock;
    clock.load({100, 100, 200});
    const struct
    {
        int playMode, elapsed, shown;
        bool requested;
        int elapsedAfter, frameAfter;
    } cases[] = {
        {2, 50, 0, false, 50, 0},   // frame 0 still due
        {2, 250, 0, true, 250, 2},  // frame 0 ended: the frame of the time is 2
        {2, 250, 2, false, 250, 2}, // already shown
        {2, 420, 2, true, 420, 0},  // wrapped: t = 20 is before the end of frame 0
        {1, 420, 2, true, 420, 0},
        {0, 399, 2, false, 399, 2},
        {0, 400, 2, true, 0, 0},    // play mode 0 restarts the cycle
        {0, 900, 1, true, 0, 0},
        {2, 50, 7, true, 50, 0},    // a frame index beyond the table counts as the last
        // A tick on the very end of the shown frame asks for nothing: the frame of that
        // time is the shown one, and making it again would decode and upload it twice.
        {2, 100, 0, false, 100, 0},
        {2, 101, 0, true, 101, 1},
        {2, 200, 1, false, 200, 1},
        {1, 800, 2, true, 800, 0},  // wrapped onto t = 0
        {2, 500, 2, true, 500, 0},  // wrapped onto the end of frame 0
        {2, 550, 2, true, 550, 1},  // wrapped past frame 0 altogether
    };
    for (const auto &c : cases) {
        int elapsed = c.elapsed, frame = c.shown;
        EXPECT_EQ(clock.advance(c.playMode, elapsed, frame), c.requested) << c.playMode << "/" << c.elapsed;
        EXPECT_EQ(elapsed, c.elapsedAfter);
        EXPECT_EQ(frame, c.frameAfter);
    }
}

TEST(ZvFrameClock, StillAndZeroDelayPictures)
{
    ZvFrameClock still;
    still.load({0});
    int elapsed = 59999, frame = 0;
    EXPECT_FALSE(still.advance(2, elapsed, frame));
    elapsed = 60000;
    EXPECT_TRUE(still.advance(0, elapsed, frame)); // the one restart of play mode 0
    EXPECT_EQ(elapsed, 0);

    // Every delay 0: no cycle to run through, no division, no request.
    ZvFrameClock zero;
    zero.load({0, 0, 0});
    EXPECT_EQ(zero.cycleLength(), 0);
    EXPECT_EQ(zero.frameOfTime(500), 0);
    elapsed = 500;
    frame = 1;
    for (int mode : {0, 1, 2}) EXPECT_FALSE(zero.advance(mode, elapsed, frame));
}
