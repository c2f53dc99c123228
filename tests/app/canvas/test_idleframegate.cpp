// When a render loop draws a frame whose picture stands still.
#include "app/canvas/idleframegate.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using Clock = steady_clock;

// The rows run in order through one gate, so each answer depends on the frames before it and a row
// cannot be moved or added on its own. Up to 216 ms every still row comes less than 250 ms after
// the last drawn one, so only movement, its end or a different look can cause a draw there.
TEST(IdleFrameGate, AStillFrameIsDrawnAgainOnlyWhenItChangesOrIsDue)
{
    const Clock::time_point t0{seconds(50)};
    const IdleFrameGate::Look plain{QSize(1920, 1080), -1};
    // Differs from the look of the 166 ms row only in the third value, so that value alone must
    // cause the draw.
    const IdleFrameGate::Look changed{QSize(1280, 720), 59, 7};
    const IdleFrameGate::Look panned{QSize(1280, 720), 59, 7, 42};
    struct Step
    {
        int atMs;
        bool moving;
        IdleFrameGate::Look look;
        bool drawn;
        const char *why;
    };
    // The wait counts from the last drawn frame: drawn at 216, refused at 465, drawn at 466, which
    // restarts it, so 482 is refused.
    const Step steps[] = {
        {0, false, plain, true, "the first frame"},
        {16, false, plain, false, "the same still frame"},
        {33, false, plain, false, "still the same"},
        {50, true, plain, true, "something plays"},
        {66, true, plain, true, "frames with something moving are always drawn"},
        {83, false, plain, true, "it stopped: drawn once more"},
        {100, false, plain, false, "then nothing"},
        {116, false, {QSize(1280, 720), -1}, true, "a new size"},
        {133, false, {QSize(1280, 720), 60}, true, "the rate digits appear"},
        {150, false, {QSize(1280, 720), 60}, false, "the same digits"},
        {166, false, {QSize(1280, 720), 59}, true, "the rate changed"},
        {183, false, changed, true, "a picture changed"},
        {200, false, changed, false, "no change since"},
        {216, false, panned, true, "the view changed"},
        {216 + 249, false, panned, false, "not yet due"},
        {216 + 250, false, panned, true, "due again, in case the window lost its contents"},
        {216 + 266, false, panned, false, "and waits again"},
    };
    IdleFrameGate gate;
    for (const Step &step : steps)
        EXPECT_EQ(gate.mustDraw(step.moving, step.look, t0 + milliseconds(step.atMs)), step.drawn)
            << step.atMs << " ms: " << step.why;
}

// The constructor's 500 ms replaces the default wait. The limit is inclusive, and the refused call
// at 499 must not restart the wait, or the one at 500 would be refused too.
TEST(IdleFrameGate, AStillCanvasKeepsItsOwnKeepAlive)
{
    const Clock::time_point t0{seconds(50)};
    const IdleFrameGate::Look look{QSize(800, 600), -1, 3, 9};
    IdleFrameGate gate(milliseconds(500));
    EXPECT_TRUE(gate.mustDraw(false, look, t0));
    EXPECT_FALSE(gate.mustDraw(false, look, t0 + milliseconds(499)));
    EXPECT_TRUE(gate.mustDraw(false, look, t0 + milliseconds(500)));
}
