// The decoder-independent parts of the video players: the frame ring between decoder and
// render loops, the counters, the frame-rate meter and the planned play time.
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/gpu/sharedframering.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/playback/zvvideoplayer.h"

#include <gtest/gtest.h>

namespace {

// With two slots, the slot after the newest frame holds the one before it, so the reader stays one
// frame behind the writer: after B at 1040 it gets A at 1000.
TEST(SharedFrameRing, HandsOutTheOlderOfTheLastTwoFrames)
{
    SharedFrameRing ring(2);
    std::shared_ptr<ZvD3DTexture> out;
    ASSERT_TRUE(ring.current(out));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->frameTimestamp(), 0) << "before the first frame: an empty record";
    EXPECT_EQ(ring.frameCount(), 0);

    // The two timestamps differ, so the value read back tells which slot was handed out.
    ring.record(nullptr, 320, 240, 103, 1000, 0); // A
    ring.record(nullptr, 320, 240, 103, 1040, 0); // B
    ring.current(out);
    EXPECT_EQ(out->frameTimestamp(), 1000);
    EXPECT_EQ(out->width(), 320);
    EXPECT_EQ(out->format(), 103);
    ring.record(nullptr, 320, 240, 103, 1080, 0); // C, into A's slot
    ring.current(out);
    EXPECT_EQ(out->frameTimestamp(), 1040);
    EXPECT_EQ(ring.frameCount(), 3);

    // Holding the old texture keeps its address in use, so the inequality below cannot be met or
    // missed by a new object landing on the same memory.
    const std::shared_ptr<ZvD3DTexture> before = out;
    // The frame count starts over here: three frames were recorded before, and one more gives 1,
    // not 4.
    ring.invalidate();
    ring.record(nullptr, 640, 480, 61, 5, 0);
    EXPECT_EQ(ring.frameCount(), 1);
    ring.current(out);
    EXPECT_NE(out, before) << "fresh slot objects";
    EXPECT_EQ(out->frameTimestamp(), 0) << "the slot after the only frame holds none";
}

// A player whose setLoop can be watched.
class LoopSpy : public ZvVideoPlayer
{
public:
    LoopSpy() : ZvVideoPlayer(2, 0) {}
    bool setLoop(int count) override
    {
        loops = count;
        return true;
    }
    int loops = 0;
};

TEST(ZvVideoPlayer, ResetCountersReturnsTheDecodedFrames)
{
    ZvVideoPlayer player(2, 0);
    // Each call counts one frame; resetCounters must read that sum before it clears it, or it
    // would return 0 instead of 250.
    for (int i = 0; i < 250; ++i) player.addDecodedFrame();
    player.setCompletedLoops(3);
    player.setPosition(1200);
    EXPECT_EQ(player.resetCounters(), 250);
    EXPECT_EQ(player.decodedFrames(), 0);
    EXPECT_EQ(player.completedLoops(), 0);
    EXPECT_EQ(player.position(), 0);
}

TEST(ZvVideoPlayer, FrameRateIsSampledEveryTwoSecondsAndClamped)
{
    ZvVideoPlayer player(2, 0);
    // Sample times are nanoseconds handed in by the test, so no real waiting is needed and the
    // rates come out exact.
    const int64_t s = 1000000000LL;
    player.sampleFrameRateAt(100 * s); // first sample
    for (int i = 0; i < 60; ++i) player.addDecodedFrame();
    // The early call must leave the running interval and its count alone: the 60 frames are still
    // divided by the full 2 s at 102 s, which gives 30.
    player.sampleFrameRateAt(100 * s + 19 * s / 10);
    EXPECT_EQ(player.frameRate(), 0) << "1.9 s later: too early";
    player.sampleFrameRateAt(102 * s);
    EXPECT_EQ(player.frameRate(), 30);
    for (int i = 0; i < 300; ++i) player.addDecodedFrame();
    player.sampleFrameRateAt(104 * s);
    EXPECT_EQ(player.frameRate(), 99) << "150 per second is shown as 99";
}

TEST(ZvVideoPlayer, TotalPlayTimeFollowsThePlayMode)
{
    auto element = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 320, 240, 5);
    element->setTotalTime(10000);
    ZvVideoPlayer player(2, 1);
    player.setElement(element);
    EXPECT_EQ(player.mediaWidth(), 320);
    // The player was made with index 1, so it is these play settings, not those of index 0, that
    // decide its total time.
    const auto settings = element->playSettings(1);
    settings->playMode = 0;
    EXPECT_EQ(player.totalPlayTime(), 10000);
    settings->playMode = 1;
    settings->playDuration = 4500;
    EXPECT_EQ(player.totalPlayTime(), 4500);
    settings->playMode = 2;
    // Mode 2 multiplies length by repeats: 3 times 10000 ms is 30000 ms, and the 4500 left in
    // playDuration plays no part.
    settings->playTimes = 3;
    EXPECT_EQ(player.totalPlayTime(), 30000);
    // 3600000 ms times 1000 is 3600000000, above the 32-bit limit of 2147483647, so the product
    // has to be formed in 64 bits.
    element->setTotalTime(3600000);
    settings->playTimes = 1000;
    EXPECT_EQ(player.totalPlayTime(), 3600000000LL) << "no overflow";
    // The player does not keep its element alive; once the test drops it, the total is 0 whatever
    // the settings say.
    element.reset();
    EXPECT_EQ(player.totalPlayTime(), 0);
}

TEST(ZvVideoPlayer, LoopForeverOnlyWhileTheElementLives)
{
    auto element = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 320, 240, 5);
    LoopSpy player;
    player.setElement(element);
    EXPECT_TRUE(player.loopForever());
    // Looping forever is a very large count, one below the largest 32-bit int, passed through the
    // virtual setLoop.
    EXPECT_EQ(player.loops, 2147483646);
    // Cleared so that a setLoop call made after the element has gone would show up as a nonzero
    // value.
    player.loops = 0;
    element.reset();
    EXPECT_FALSE(player.loopForever());
    EXPECT_EQ(player.loops, 0);
}

TEST(ZvVideoPlayer, CopyCountersTakesLoopsAndPosition)
{
    auto other = std::make_shared<ZvVideoPlayer>(2, 1);
    other->setCompletedLoops(3);
    other->setPosition(4200);
    ZvVideoPlayer player(2, 0);
    player.copyCountersFrom(other);
    EXPECT_EQ(player.completedLoops(), 3);
    EXPECT_EQ(player.position(), 4200);
}

} // namespace
