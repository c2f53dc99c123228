// When an output window draws a frame that shows nothing.
#include "app/canvas/idleframegate.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using Clock = steady_clock;

TEST(IdleFrameGate, AnEmptyFrameIsDrawnAgainOnlyWhenItChangesOrIsDue)
{
    const Clock::time_point t0{seconds(50)};
    const IdleFrameGate::Look plain{QSize(1920, 1080), -1};
    struct Step
    {
        int atMs;
        bool empty;
        IdleFrameGate::Look look;
        bool drawn;
        const char *why;
    };
    const Step steps[] = {
        {0, true, plain, true, "the first frame"},
        {16, true, plain, false, "the same black frame"},
        {33, true, plain, false, "still the same"},
        {50, false, plain, true, "a zone appears"},
        {66, false, plain, true, "frames with zones are always drawn"},
        {83, true, plain, true, "the zone went: black once"},
        {100, true, plain, false, "then nothing"},
        {116, true, {QSize(1280, 720), -1}, true, "a new size"},
        {133, true, {QSize(1280, 720), 60}, true, "the rate digits appear"},
        {150, true, {QSize(1280, 720), 60}, false, "the same digits"},
        {166, true, {QSize(1280, 720), 59}, true, "the rate changed"},
        {166 + 249, true, {QSize(1280, 720), 59}, false, "not yet due"},
        {166 + 250, true, {QSize(1280, 720), 59}, true, "due again, in case the window lost its contents"},
        {166 + 266, true, {QSize(1280, 720), 59}, false, "and waits again"},
    };
    IdleFrameGate gate;
    for (const Step &step : steps)
        EXPECT_EQ(gate.mustDraw(step.empty, step.look, t0 + milliseconds(step.atMs)), step.drawn)
            << step.atMs << " ms: " << step.why;
}
