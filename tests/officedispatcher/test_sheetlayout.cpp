// What the sheet export reports is read with every number bounded, and the strips'
// resolution keeps a wide sheet within a picture's side.
#include "conversionlimits.h"
#include "sheetlayout.h"
#include "sheetstripcutter.h"

#include <gtest/gtest.h>

namespace {

// The good layout has two chunks that follow on from each other, 0 to 959 and 960 to 1099. The
// second has height 0, which is accepted, while a negative size further down is not.
TEST(SheetLayout, ChunksAreReadAndAnythingOutOfBoundsIsMalformed)
{
    const SheetLayout good = SheetLayout::parse(
        R"({"chunks": [{"first": 0, "last": 959, "width": 192, "height": 12288},
                       {"first": 960, "last": 1099, "width": 192, "height": 0}], "leftOut": [1100, 1200]})");
    ASSERT_EQ(good.problem, SheetLayout::Problem::None);
    ASSERT_EQ(good.chunks.size(), 2u);
    EXPECT_EQ(good.chunks[1].first, 960);
    EXPECT_EQ(good.chunks[1].last, 1099);
    EXPECT_EQ(good.chunks[0].height, 12288);
    EXPECT_EQ(good.leftOutFirst, 1100);
    EXPECT_EQ(good.leftOutLast, 1200);
    // With nothing left out the last index is negative. Zero could not say so, because 0 is a
    // valid row.
    EXPECT_LT(SheetLayout::parse(R"({"chunks": [{"first": 0, "last": 0, "width": 1, "height": 1}], "leftOut": null})").leftOutLast,
              0);

    struct Case
    {
        // Each text breaks one rule, so a failure names the check that went missing. Reversed,
        // negative or fractional indices, oversized numbers and numbers written as strings are all
        // refused, not repaired.
        const char *json;
        SheetLayout::Problem problem;
    } cases[] = {
        {R"({"error": "open"})", SheetLayout::Problem::Open},
        {R"({"error": "sheet"})", SheetLayout::Problem::NoSheet},
        {R"({"error": "empty"})", SheetLayout::Problem::Empty},
        {R"({"error": "other"})", SheetLayout::Problem::Malformed},
        {"not json", SheetLayout::Problem::Malformed},
        {R"({"chunks": []})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": 5, "last": 4, "width": 1, "height": 1}]})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": -1, "last": 4, "width": 1, "height": 1}]})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": 0.5, "last": 4, "width": 1, "height": 1}]})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": 0, "last": 4, "width": -1, "height": 1}]})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": 0, "last": 4, "width": 1e12, "height": 1}]})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": 0, "last": 4, "width": "1", "height": 1}]})", SheetLayout::Problem::Malformed},
        {R"({"chunks": [{"first": 0, "last": 4, "width": 1, "height": 1}], "leftOut": [7, "x"]})", SheetLayout::Problem::Malformed},
    };
    for (const Case &c : cases) EXPECT_EQ(SheetLayout::parse(c.json).problem, c.problem) << c.json;

    // More chunks than pictures are ever made of one document.
    QByteArray many = R"({"chunks": [)";
    // The loop runs up to and including the limit, which makes one chunk too many. Each chunk is
    // valid by itself, so only their number can be the reason for the refusal.
    for (int i = 0; i <= conversionlimits::kMaxPages; ++i) many += (i ? "," : "") + QByteArray(R"({"first": 0, "last": 0, "width": 1, "height": 1})");
    EXPECT_EQ(SheetLayout::parse(many + "]}").problem, SheetLayout::Problem::Malformed);
}

TEST(SheetStripCutter, WideSheetsAreDrawnSmallerSoThatAStripFitsAPicture)
{
    EXPECT_EQ(SheetStripCutter::resolutionFor(600), 96.0);
    EXPECT_EQ(SheetStripCutter::resolutionFor(12288), 96.0);   // 16384 pixels exactly
    // 24576 points at 96 pixels per inch would be 24576 * 96 / 72 = 32768 pixels, twice the 16384
    // that just fit, so the resolution is halved.
    EXPECT_DOUBLE_EQ(SheetStripCutter::resolutionFor(24576), 48.0);
    // A width of zero must not end in a division by zero; it gets the normal resolution.
    EXPECT_EQ(SheetStripCutter::resolutionFor(0), 96.0);
}

} // namespace
