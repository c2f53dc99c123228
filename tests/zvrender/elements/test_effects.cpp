// Transition effects: the step arithmetic of the three kinds.
#include "zvrender/elements/zvmultivbomoveeffect.h"
#include "zvrender/elements/zvsinglevbomoveeffect.h"
#include "zvrender/elements/zvstaticeffect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The steps (1-based) on which passEnded was reported within n steps.
std::vector<int> passEnds(ZvEffect &effect, int n)
{
    std::vector<int> ends;
    for (int i = 1; i <= n; ++i) {
        effect.step();
        if (effect.passEnded()) ends.push_back(i);
    }
    return ends;
}

} // namespace

TEST(ZvEffect, TimingInMillisecondsBecomesFramesAt60)
{
    ZvStaticEffect effect;
    effect.setStayTime(2000); // before any span: a new effect is time-based
    EXPECT_EQ(effect.stayFrames(), 0u);
    effect.setSpan(1000, true);
    effect.setTravel(2050, true);
    EXPECT_EQ(effect.span(), 60u);
    EXPECT_EQ(effect.travel(), 123u); // 2050 x 60 / 1000, truncated
    effect.setStayTime(2000);
    EXPECT_EQ(effect.stayFrames(), 0u);
    effect.setTravel(800, false);
    effect.setStayTime(2000);
    EXPECT_FALSE(effect.timeBased());
    EXPECT_EQ(effect.stayFrames(), 120u);
    EXPECT_EQ(ZvEffect::framesOf(0xFFFFFFFFu), 0xFFFFFFFFu * 60u / 1000u); // unsigned 32-bit
}

TEST(ZvEffect, WrappingMoveScrollsWithoutPause)
{
    ZvSingleVboMoveEffect effect(3);
    effect.setSpan(800, false);
    effect.setTravel(800, false);
    effect.setStep(4);
    for (int i = 0; i < 150; ++i) effect.step();
    EXPECT_FLOAT_EQ(effect.progress(), 0.75f);
    ZvSingleVboMoveEffect fresh(3);
    fresh.setSpan(800, false);
    fresh.setTravel(800, false);
    fresh.setStep(4);
    EXPECT_EQ(passEnds(fresh, 600), (std::vector<int>{200, 400, 600}));
    EXPECT_FALSE(fresh.staying());

    // The remainder carries over: 798 + 4 leaves 2, not 0.
    ZvSingleVboMoveEffect carry(7);
    carry.setSpan(800, false);
    carry.setTravel(800, false);
    carry.setStep(2);
    for (int i = 0; i < 399; ++i) carry.step();
    ASSERT_EQ(carry.position(), 798u);
    carry.setStep(4);
    carry.step();
    EXPECT_TRUE(carry.passEnded());
    EXPECT_EQ(carry.position(), 2u);
}

TEST(ZvEffect, StayingMoveRestsThenMovesOn)
{
    ZvSingleVboMoveEffect effect(4);
    effect.setSpan(800, false);
    effect.setTravel(800, false);
    effect.setStep(4);
    effect.setStayTime(2000);
    ASSERT_EQ(effect.stayFrames(), 120u);
    for (int i = 0; i < 199; ++i) effect.step();
    EXPECT_FALSE(effect.staying());
    effect.step(); // the 200th moving step ends the pass and enters the stay
    EXPECT_TRUE(effect.staying());
    EXPECT_FALSE(effect.passEnded());
    EXPECT_FLOAT_EQ(effect.progress(), 0.0f);
    EXPECT_EQ(passEnds(effect, 119), std::vector<int>{});
    effect.step(); // the 120th staying step
    EXPECT_TRUE(effect.passEnded());
    EXPECT_FALSE(effect.staying());
    effect.step();
    EXPECT_FLOAT_EQ(effect.progress(), 4.0f / 800.0f);

    // reset during the stay keeps it staying and restarts its count.
    ZvMultiVboMoveEffect paged(2);
    paged.setSpan(10, false);
    paged.setTravel(10, false);
    paged.setStep(10);
    paged.setStayTime(100); // 6 frames
    paged.step();
    ASSERT_TRUE(paged.staying());
    for (int i = 0; i < 4; ++i) paged.step();
    paged.reset();
    EXPECT_TRUE(paged.staying());
    EXPECT_EQ(passEnds(paged, 6), std::vector<int>{6});

    // Time-based with a staying code: the pass restarts, unreported and without a stay.
    ZvSingleVboMoveEffect timed(2);
    timed.setSpan(100, true); // 6 frames
    timed.setTravel(100, true);
    timed.setStep(3);
    EXPECT_EQ(passEnds(timed, 10), std::vector<int>{});
    EXPECT_FALSE(timed.staying());
}

TEST(ZvEffect, StaticCountsFramesAndZeroDistancesFreeze)
{
    ZvStaticEffect still;
    still.setSpan(1000, false);
    still.setTravel(1000, false);
    still.setStep(37);
    EXPECT_EQ(passEnds(still, 3000), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_FLOAT_EQ(still.progress(), 0.0f);

    ZvSingleVboMoveEffect frozen(3);
    frozen.setStep(5);
    frozen.setTravel(100, false); // span stays 0
    EXPECT_EQ(passEnds(frozen, 50), std::vector<int>{});
    EXPECT_EQ(frozen.position(), 0u);
}

TEST(ZvEffect, TextureOffsetsAndSlidingQuads)
{
    float previous[2], current[2];
    ZvSingleVboMoveEffect::offsets(6, 0.25f, previous, current);
    EXPECT_FLOAT_EQ(previous[0], -0.25f);
    EXPECT_FLOAT_EQ(current[0], 0.75f);
    ZvSingleVboMoveEffect::offsets(5, 0.25f, previous, current);
    EXPECT_FLOAT_EQ(previous[1], 0.25f);
    EXPECT_FLOAT_EQ(current[1], -0.75f);
    ZvSingleVboMoveEffect::offsets(1, 0.25f, previous, current);
    EXPECT_FLOAT_EQ(previous[0] + previous[1] + current[0] + current[1], 0.0f);

    const double zone[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    ZvMultiVboMoveEffect::Quad out{}, in{};
    ASSERT_TRUE(ZvMultiVboMoveEffect::quads(2, 0.0, zone, out, in));
    EXPECT_FLOAT_EQ(out[6], 1.0f); // at 0 the outgoing page fills the zone
    EXPECT_FLOAT_EQ(in[0], 1.0f);  // and the incoming one has no width
    ASSERT_TRUE(ZvMultiVboMoveEffect::quads(4, 0.5, zone, out, in));
    // Upwards at 0.5: the incoming quad is the bottom half of the zone, showing the top
    // half (v 0 to 0.5) of the new page.
    EXPECT_FLOAT_EQ(in[1], 0.0f);
    EXPECT_FLOAT_EQ(in[13], -1.0f);
    EXPECT_FLOAT_EQ(in[5], 0.0f);
    EXPECT_FLOAT_EQ(in[17], 0.5f);
    EXPECT_FLOAT_EQ(out[5], 0.5f);
    EXPECT_FALSE(ZvMultiVboMoveEffect::quads(6, 0.5, zone, out, in));
}
