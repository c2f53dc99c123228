#include "sheetstripcutter.h"

#include "conversionlimits.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetStripCutter, BudgetIsTheAreaOverTheExtentUpToTheLengthCap)
{
    const std::pair<int, int> cases[] = {
        {600, 16383},            // 27962 lies above the cap
        {6000, 16777216 / 6000}, // 2796
        {1024, 16383},           // exactly 16384: still capped
        {1, 16383},
        {16777216, 1},
        {0, 0},                  // nothing to divide by: no pictures
        {-5, 0},
    };
    for (const auto &[across, budget] : cases) EXPECT_EQ(SheetStripCutter::budgetPoints(across), budget) << across;
}

TEST(SheetStripCutter, SpansCoverTheLengthWithoutGapsOrOverlap)
{
    using Spans = std::vector<std::pair<int, int>>;
    EXPECT_EQ(SheetStripCutter::spans(5120, 3128), (Spans{{0, 3128}, {3128, 1992}}));
    EXPECT_EQ(SheetStripCutter::spans(100, 100), (Spans{{0, 100}}));
    EXPECT_EQ(SheetStripCutter::spans(101, 100), (Spans{{0, 100}, {100, 1}}));
    EXPECT_EQ(SheetStripCutter::spans(0, 100), Spans{});
    EXPECT_EQ(SheetStripCutter::spans(100, 0), Spans{});
    // A sheet that would need more pictures than the limit is cut after the limit.
    EXPECT_EQ(int(SheetStripCutter::spans(5000000, 1).size()), conversionlimits::kMaxPages);
}

} // namespace
