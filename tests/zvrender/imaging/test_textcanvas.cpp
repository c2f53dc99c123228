// Text bitmaps: the canvas's byte form, colours, fallback family, alignment and
// unbounded measuring.
#include "zvrender/imaging/gdiptextcanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bounding box of pixels with any alpha: left, top, right, bottom (inclusive).
struct Box
{
    // Starts inside out, so the first inked pixel replaces all four values. A canvas without ink
    // keeps right at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box inkBox(GdipTextCanvas &canvas)
{
    Box box;
    // Rows are packed without padding, four bytes a pixel with alpha last: on a 300 wide canvas
    // the alpha of pixel (2, 1) is at (300 + 2) * 4 + 3 = 1211.
    const std::uint8_t *p = canvas.pixels();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (p[(size_t(y) * canvas.width() + x) * 4 + 3] > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

} // namespace

TEST(GdipTextCanvas, ClearFillAndColours)
{
    ASSERT_TRUE(startupGdiplus());
    GdipTextCanvas canvas(4, 2);
    canvas.clear();
    const std::uint8_t *p = canvas.pixels();
    // Cleared pixels are white with zero alpha, which is why inkBox looks at alpha and not at
    // colour.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p[i * 4], 0xFF);
        EXPECT_EQ(p[i * 4 + 1], 0xFF);
        EXPECT_EQ(p[i * 4 + 2], 0xFF);
        EXPECT_EQ(p[i * 4 + 3], 0x00);
    }
    // The number is packed alpha first, but memory holds blue, green, red, alpha. Red stays 255
    // beside alpha 128, so colours are not premultiplied.
    canvas.fill(0x80FF0000);
    p = canvas.pixels();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p[i * 4], 0);
        EXPECT_EQ(p[i * 4 + 1], 0);
        EXPECT_EQ(p[i * 4 + 2], 255);
        EXPECT_EQ(p[i * 4 + 3], 128);
    }
    // Takes red, green, blue, alpha in that order, while color() returns them packed with alpha on
    // top.
    canvas.setColorRgba(255, 0, 0, 128);
    EXPECT_EQ(canvas.color(), 0x80FF0000u);
    canvas.setColor(0xFF00FF00);
    EXPECT_EQ(canvas.color(), 0xFF00FF00u);

    // A canvas over the caller's buffer starts from its picture and owns it.
    auto *bytes = new std::uint8_t[3 * 1 * 4]{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    auto attached = GdipTextCanvas::attachBuffer(bytes, 3, 1);
    ASSERT_TRUE(attached->isValid());
    // Index 4 is the second pixel's blue, index 10 the third pixel's red (2 * 4 + 2).
    EXPECT_EQ(attached->pixels()[4], 4);
    EXPECT_EQ(attached->pixels()[10], 9);
}

TEST(GdipTextCanvas, MissingFamilyDrawsWithSansSerifAtTheSize)
{
    ASSERT_TRUE(startupGdiplus());
    int width = 0, height = 0, fallbackWidth = 0, fallbackHeight = 0;
    GdipTextCanvas canvas(400, 100);
    canvas.setFont(L"No Such Family 12345", 40, false, false, false);
    const int line = canvas.measureText(L"Velamor", width, height);
    GdipTextCanvas reference(400, 100);
    // The same text at the same size in the fallback family; equal widths show which family the
    // missing one was measured with.
    reference.setFont(L"sans-serif", 40, false, false, false);
    reference.measureText(L"Velamor", fallbackWidth, fallbackHeight);
    EXPECT_EQ(width, fallbackWidth);
    EXPECT_GE(line, 40);
    canvas.clear();
    canvas.drawText(L"Velamor", 0, 0, 400, 100, 0, 0);
    const Box box = inkBox(canvas);
    EXPECT_GT(box.right, box.left);
    EXPECT_GT(box.bottom - box.top, 15); // drawn at about 40 pixels, not a default size

    // Chinese text has glyphs (fonts-noto-cjk).
    canvas.clear();
    canvas.drawText(L"\u6d4b\u8bd5", 0, 0, 400, 100, 0, 0);
    // Right is still -1 when nothing was drawn, so 0 or more means at least one inked pixel.
    EXPECT_GE(inkBox(canvas).right, 0);
}

TEST(GdipTextCanvas, AlignmentCodesAndUnboundedMeasuring)
{
    ASSERT_TRUE(startupGdiplus());
    GdipTextCanvas canvas(300, 120);
    canvas.setFont(L"DejaVu Sans", 24, true, false, false);
    canvas.clear();
    canvas.drawText(L"Mid", 0, 0, 300, 120, 1, 1);
    const Box centred = inkBox(canvas);
    // Code 1 centres on both axes: 300 / 2 = 150 and 120 / 2 = 60. The ink is measured, not the
    // line box, hence the tolerances.
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 150, 6);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 60, 8);

    Box boxes[2];
    // Draws with code 7 first, then 0, clearing in between so that each box holds one drawing
    // only.
    for (int i = 0; i < 2; ++i) {
        canvas.clear();
        canvas.drawText(L"Mid", 0, 0, 300, 120, i == 0 ? 7 : 0, i == 0 ? 7 : 0);
        boxes[i] = inkBox(canvas);
    }
    EXPECT_EQ(boxes[0].left, boxes[1].left); // 7 behaves as 0
    EXPECT_EQ(boxes[0].top, boxes[1].top);
    // Equal boxes alone would also pass if both were centred; this pins them to the left edge.
    EXPECT_LT(boxes[0].left, 10);

    // Clipped to its rectangle.
    canvas.clear();
    canvas.drawText(L"WWWWWWWWWWWWWWWWWWWW", 10, 10, 50, 40, 0, 0);
    // The rectangle starts at 10 and is 50 wide, so its last column is 59.
    EXPECT_LE(inkBox(canvas).right, 59);

    const auto measuring = GdipTextCanvas::makeDefault();
    measuring->setFont(L"DejaVu Sans", 48, false, false, false);
    int width = 0, height = 0;
    measuring->measureText(std::wstring(80, L'W'), width, height);
    // 1024 over 80 letters is 12.8 pixels each, far less than a W takes at size 48, so a width
    // wrapped or capped at 1024 would fail.
    EXPECT_GT(width, 1024);
}
