// The player's clock and the null sound output, driven by a clock the test moves: both
// count the time they are given, and only while they run.
#include "support/manualclock.h"

#include "zvrender/media/zvmediaclock.h"
#include "zvrender/media/zvnullaudiosink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(MediaClock, CountsItsTimeSourceOnlyWhileRunning)
{
    const auto time = std::make_shared<ManualClock>();
    ZvMediaClock clock(time);
    clock.reset(5000);
    time->advance(milliseconds(1));
    EXPECT_EQ(clock.now(), 5000) << "a clock made stopped stands";
    clock.setRunning(true);
    time->advance(milliseconds(250));
    // The reset's 5000 µs plus the 250 ms spent running, 250000 µs, make 255000; the millisecond
    // that passed before setRunning(true) is not caught up.
    EXPECT_EQ(clock.now(), 255000);
    clock.setRunning(false);
    time->advance(milliseconds(1000));
    EXPECT_EQ(clock.now(), 255000) << "stopped, it keeps its time";
    clock.setRunning(true);
    clock.reset(1000);
    time->advance(microseconds(10));
    EXPECT_EQ(clock.now(), 1010) << "a reset keeps it running from the new time";
}

TEST(NullAudioSink, PlaysAtItsRateByItsClockAndNeverMoreThanWritten)
{
    const auto time = std::make_shared<ManualClock>();
    ZvNullAudioSink sink(48000, 2, 100, time);
    // Two samples per frame, one for each channel, all zero: only the frame counts matter here.
    const std::vector<int16_t> samples(4800 * 2);
    ASSERT_TRUE(sink.write(samples.data(), 4800)); // 100 ms, the whole buffer
    time->advance(milliseconds(50));
    EXPECT_EQ(sink.playedFrames(), 0) << "made paused";
    sink.setPaused(false);
    time->advance(milliseconds(25));
    // 25 ms at 48000 frames a second are 1200 frames; the 50 ms that passed while paused add
    // nothing.
    EXPECT_EQ(sink.playedFrames(), 1200);
    sink.setPaused(true);
    time->advance(milliseconds(500));
    EXPECT_EQ(sink.playedFrames(), 1200) << "paused, nothing is played";
    sink.setPaused(false);
    time->advance(milliseconds(500));
    // Another 500 ms would be 24000 frames on top of the 1200, but the count stops at the 4800
    // written.
    EXPECT_EQ(sink.playedFrames(), 4800) << "what was written, no more";
    sink.flush();
    // A flush starts both counts again from zero, so a position taken before it can't be compared
    // with one taken after.
    EXPECT_EQ(sink.playedFrames(), 0);
    EXPECT_EQ(sink.writtenFrames(), 0);
}
