/*
 * Renders short texts through renderTextGdiPlus and checks the buffers it hands back: their size,
 * their bytes, the font used for an unknown family and the result of rendering on several threads.
 * The helper render() takes over the raw buffer, so a test only handles a Rendered that frees
 * itself. measure() asks a GdipTextCanvas for the bare text size, which the size test compares
 * with the rendered one. Pixels are four bytes each, in the order blue, green, red, alpha, and
 * rows follow one another without padding.
 */
#include "zvrender/imaging/textrender.h"
#include "zvrender/imaging/gdiptextcanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Rendered
{
    std::unique_ptr<unsigned char[]> pixels;
    // Both sizes start at -1, so a 0 found by a test was written by the call.
    int width = -1;
    int height = -1;

    // No bounds check: x and y must lie inside the picture. With width 100, at(3, 2) is byte (2 *
    // 100 + 3) * 4 = 812.
    const unsigned char *at(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 4; }
};

Rendered render(const std::wstring &text, const std::wstring &family, int size, unsigned int color,
                bool bold = false, bool italic = false)
{
    // Starts non-null, so a null result was stored by renderTextGdiPlus itself. The call must set
    // it on every path, because r.pixels below deletes whatever is left here.
    unsigned char *raw = reinterpret_cast<unsigned char *>(1);
    Rendered r;
    renderTextGdiPlus(text, family, size, bold, italic, color, raw, r.width, r.height);
    r.pixels.reset(raw);
    return r;
}

void measure(const std::wstring &text, const std::wstring &family, int size, int &width, int &height)
{
    // A failed ASSERT leaves only this function, with width and height as the caller set them. The
    // first caller starts them at 0 and checks for more than 0.
    ASSERT_TRUE(startupGdiplus());
    const auto canvas = GdipTextCanvas::makeDefault();
    canvas->setFont(family, size, false, false, false);
    canvas->measureText(text, width, height);
}

bool isBackground(const unsigned char *p)
{
    return p[0] == 0xff && p[1] == 0xff && p[2] == 0xff && p[3] == 0x00;
}

} // namespace

TEST(RenderText, BufferIsTheMeasuredTextPlusAThirdOfTheSizeAround)
{
    int textWidth = 0, textHeight = 0;
    measure(L"Screen 1", L"Arial", 24, textWidth, textHeight);
    ASSERT_GT(textWidth, 0);
    ASSERT_GT(textHeight, 0);
    const Rendered r = render(L"Screen 1", L"Arial", 24, 0xffffff);
    ASSERT_NE(r.pixels, nullptr);
    // Size 24 gives a margin of 24 / 12 * 4 = 8 on each side, so 16 in both directions.
    EXPECT_EQ(r.width, textWidth + 16);
    EXPECT_EQ(r.height, textHeight + 16);

    // Size 16, the screen labels: margin 5 (16 / 12 * 4 = 5.33, truncated).
    measure(L"Screen 1", L"Arial", 16, textWidth, textHeight);
    const Rendered label = render(L"Screen 1", L"Arial", 16, 0xffffff);
    EXPECT_EQ(label.width, textWidth + 10);
    EXPECT_EQ(label.height, textHeight + 10);
}

TEST(RenderText, NothingToRenderGivesNoBuffer)
{
    // Empty text, size zero and a negative size.
    for (const auto &c : {std::make_pair(std::wstring(), 24), std::make_pair(std::wstring(L"x"), 0),
                          std::make_pair(std::wstring(L"x"), -5)}) {
        const Rendered r = render(c.first, L"Arial", c.second, 0xff0000);
        EXPECT_EQ(r.pixels, nullptr);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
    }
}

TEST(RenderText, PixelsHaveStraightAlphaOnTransparentWhite)
{
    const Rendered r = render(L"Hello World", L"Arial", 24, 0xff0000);
    ASSERT_NE(r.pixels, nullptr);
    int partial = 0, opaque = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const unsigned char *p = r.at(x, y);
            // Zero alpha alone is not enough: the colour bytes there must still be white.
            if (p[3] == 0) {
                EXPECT_TRUE(isBackground(p)) << x << "," << y;
                continue;
            }
            // Blue, green, red, alpha: the colour stays pure red whatever the coverage.
            EXPECT_EQ(p[0], 0) << x << "," << y;
            EXPECT_EQ(p[1], 0) << x << "," << y;
            // Premultiplied pixels would fail here: at half coverage red would be about 128
            // instead of 255.
            EXPECT_EQ(p[2], 255) << x << "," << y;
            (p[3] == 255 ? opaque : partial)++;
        }
    EXPECT_GT(partial, 0) << "no anti-aliased edge";
    EXPECT_GT(opaque, 0);

    // The text sits inside the margin: the outer four pixels all round stay background.
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (x < 4 || y < 4 || x >= r.width - 4 || y >= r.height - 4) {
                // At size 24 the margin is 8, so four pixels are left for glyph edges that reach
                // past the measured box. ASSERT ends the test at the first bad pixel.
                ASSERT_TRUE(isBackground(r.at(x, y))) << x << "," << y;
            }
}

TEST(RenderText, UnknownFamilyRendersAsArial)
{
    const Rendered unknown = render(L"Output 2", L"No Such Family Velamor", 20, 0x00ff00, true);
    const Rendered arial = render(L"Output 2", L"Arial", 20, 0x00ff00, true);
    ASSERT_NE(unknown.pixels, nullptr);
    ASSERT_NE(arial.pixels, nullptr);
    ASSERT_EQ(unknown.width, arial.width);
    ASSERT_EQ(unknown.height, arial.height);
    // Compared byte for byte, so a different fallback font of the same size would still show.
    EXPECT_EQ(std::vector<unsigned char>(unknown.pixels.get(), unknown.pixels.get() + unknown.width * unknown.height * 4),
              std::vector<unsigned char>(arial.pixels.get(), arial.pixels.get() + arial.width * arial.height * 4));

    // The screen labels' Chinese family and names still draw visible glyphs.
    const Rendered chinese = render(L"映射1", L"宋体", 16, 0xffffff, true);
    ASSERT_NE(chinese.pixels, nullptr);
    int inked = 0;
    // White text on transparent white differs from the background in alpha only, so alpha is what
    // is counted. Above 128 means more than half covered.
    for (int i = 0; i < chinese.width * chinese.height; ++i) inked += chinese.pixels[i * 4 + 3] > 128 ? 1 : 0;
    EXPECT_GT(inked, 20);
}

TEST(RenderText, RenderLoopsMayRenderAtOnce)
{
    const Rendered reference = render(L"Label 12", L"Arial", 16, 0xffffff, true);
    ASSERT_NE(reference.pixels, nullptr);
    const size_t bytes = static_cast<size_t>(reference.width) * reference.height * 4;
    // One counter per thread, so the threads share no written element and need no lock. They are
    // read after the joins.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const Rendered r = render(L"Label 12", L"Arial", 16, 0xffffff, true);
                // Sizes are compared first: std::equal reads as many bytes as the reference has,
                // which would run past the end of a smaller buffer.
                if (r.width != reference.width || r.height != reference.height ||
                    !std::equal(r.pixels.get(), r.pixels.get() + bytes, reference.pixels.get()))
                    ++mismatches[t];
            }
        });
    for (auto &th : threads) th.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
