// Cutting the Excel strip into output pages: which rows (or columns) of which picture
// each page row shows, the background past the strip's end, and inverted colours.
#include "zvrender/elements/excelstrip.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

constexpr uint32_t kBack = 0xFF102030;

// Picture i: every line along the split direction carries its picture (red) and its line
// number (green, blue), so a page line tells where it came from.
QImage stripPicture(int index, int width, int height, bool rows)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int line = rows ? y : x;
            picture.setPixel(x, y, qRgb(50 + 60 * index, line % 256, line / 256));
        }
    return picture;
}

uint32_t pixelAt(const ExcelStrip::Page &page, int x, int y)
{
    return reinterpret_cast<const uint32_t *>(page.pixels.get())[size_t(y) * page.width + x];
}

struct StripCase
{
    std::vector<int> extents; // along the split direction
    int across;               // the pictures' other side
    int direction;
    int outputWidth, outputHeight;
    int pages;                // pageCount of the strip's extent
};

// Where line `line` of output page `page` comes from: {picture, line in it}, or {-1, -1}
// for the background.
std::pair<int, int> source(const std::vector<int> &extents, int pageExtent, int page, int line)
{
    long long at = static_cast<long long>(page) * pageExtent + line;
    for (size_t i = 0; i < extents.size(); ++i) {
        if (at < extents[i]) return {int(i), int(at)};
        at -= extents[i];
    }
    return {-1, -1};
}

TEST(ExcelStripTest, PagesCutTheStripAlongItsDirection)
{
    const StripCase cases[] = {
        {{100, 100, 100}, 64, 0, 64, 150, 2},  // page 1: 50 lines of picture 1, 100 of picture 2
        {{100, 100, 100}, 64, 0, 64, 120, 3},  // page 2 runs 60 lines past the end
        {{100, 100, 100}, 64, 1, 150, 64, 2},  // the same cut along the widths
        {{30, 200, 5}, 40, 0, 64, 100, 3},     // narrower pictures: the rest of each line is background
        {{300}, 80, 0, 32, 100, 3},            // wider pictures are cut to the page
        {{100, 100, 100}, 64, 0, 64, 100, 3},
    };
    for (const StripCase &c : cases) {
        const bool rows = c.direction == 0;
        ExcelStrip::Sizes sizes;
        long long extent = 0;
        for (int e : c.extents) {
            sizes.emplace_back(rows ? c.across : e, rows ? e : c.across);
            extent += e;
        }
        const int pageExtent = rows ? c.outputHeight : c.outputWidth;
        EXPECT_EQ(ExcelStrip::pageCount(extent, pageExtent), c.pages);
        const auto open = [&](int i) { return stripPicture(i, sizes[i].first, sizes[i].second, rows); };
        for (int page = 0; page < c.pages; ++page) {
            ExcelStrip::Page out;
            ASSERT_TRUE(ExcelStrip::compose(sizes, c.direction, c.outputWidth, c.outputHeight, kBack, page, open, out));
            ASSERT_EQ(out.width, c.outputWidth);
            ASSERT_EQ(out.height, c.outputHeight);
            const int acrossPage = rows ? c.outputWidth : c.outputHeight;
            for (int line = 0; line < pageExtent; ++line) {
                const auto [picture, at] = source(c.extents, pageExtent, page, line);
                for (int across : {0, std::min(c.across, acrossPage) - 1, acrossPage - 1}) {
                    const int x = rows ? across : line, y = rows ? line : across;
                    const uint32_t expected = picture < 0 || across >= c.across
                                                  ? kBack
                                                  : qRgb(50 + 60 * picture, at % 256, at / 256);
                    ASSERT_EQ(pixelAt(out, x, y), expected)
                        << "page " << page << " line " << line << " across " << across << " direction " << c.direction
                        << " output " << c.outputWidth << "x" << c.outputHeight;
                }
            }
        }
    }
}

TEST(ExcelStripTest, PagesAtAndBeyondTheEnd)
{
    const ExcelStrip::Sizes sizes = {{10, 100}, {10, 100}};
    const auto open = [](int i) { return stripPicture(i, 10, 100, true); };
    ExcelStrip::Page out;
    ASSERT_TRUE(ExcelStrip::compose(sizes, 0, 10, 100, kBack, 2, open, out)) << "exactly at the end: background";
    for (int y : {0, 50, 99}) EXPECT_EQ(pixelAt(out, 5, y), kBack);
    EXPECT_FALSE(ExcelStrip::compose(sizes, 0, 10, 100, kBack, 3, open, out)) << "beyond the end";
    EXPECT_FALSE(ExcelStrip::compose({}, 0, 10, 100, kBack, 0, open, out)) << "no pictures";
    EXPECT_FALSE(ExcelStrip::compose(sizes, 0, 10, 100, kBack, 1, [](int i) { return i == 0 ? stripPicture(0, 10, 100, true) : QImage(); }, out))
        << "a picture that cannot be read";
    EXPECT_FALSE(ExcelStrip::compose(sizes, 0, 1 << 20, 1 << 20, kBack, 0, open, out)) << "larger than any texture";
    EXPECT_EQ(ExcelStrip::pageCount(0, 100), 0);
    EXPECT_EQ(ExcelStrip::pageCount(100, 0), 0);
    EXPECT_EQ(ExcelStrip::pageCount(1LL << 40, 1), 20000) << "bounded like a converter's count";

    // A picture smaller than its recorded size leaves background, never a read past it.
    const auto shrunk = [](int i) { return stripPicture(i, 10, 40, true); };
    ASSERT_TRUE(ExcelStrip::compose(sizes, 0, 10, 100, kBack, 0, shrunk, out));
    EXPECT_EQ(pixelAt(out, 3, 39), qRgb(50, 39, 0));
    EXPECT_EQ(pixelAt(out, 3, 40), kBack);
}

TEST(ExcelStripTest, InvertingKeepsAlpha)
{
    uint8_t pixels[] = {10, 20, 30, 255, 0, 255, 128, 7};
    ExcelStrip::invertColours(pixels, 2, 1);
    EXPECT_EQ(std::vector<int>(pixels, pixels + 8), (std::vector<int>{245, 235, 225, 255, 255, 0, 127, 7}));
}

} // namespace
