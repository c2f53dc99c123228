// Writing pixel buffers as PNG, JPEG (quality 0.9) and BMP files.
#include "support/testenvironment.h"
#include "zvrender/imaging/zvimage.h"

#include <QFile>
#include <QImage>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// A BGRA picture with packed rows, whose neighbouring pixels differ. Colours wrap at 256 and alpha
// steps from 255 down to 75, never 0. Pixel (300, 10) gets blue 44, green 10, red 54 and alpha 75.
std::vector<uint8_t> pattern(int w, int h)
{
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = pixels.data() + (size_t(y) * w + x) * 4;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y), p[3] = uint8_t(255 - (x % 7) * 30);
        }
    return pixels;
}

// The quantisation table of a JPEG file (the first DQT table, zig-zag order).
std::vector<int> firstQuantTable(const QByteArray &jpeg)
{
    for (int i = 0; i + 4 < jpeg.size(); ++i) {
        // QByteArray holds char, which may be signed, so without the casts 0xFF could compare as
        // -1.
        if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == 0xDB) {
            std::vector<int> table;
            // The values start five bytes in, after the marker (2), the segment length (2) and the
            // precision and table number (1). A file that ends early gives a shorter table, which
            // the caller's size check catches.
            for (int k = 0; k < 64 && i + 5 + k < jpeg.size(); ++k) table.push_back(uint8_t(jpeg[i + 5 + k]));
            return table;
        }
    }
    return {};
}

} // namespace

TEST(ZvImage, PngKeepsEveryBgraPixel)
{
    testenv::TempDir dir;
    const auto pixels = pattern(800, 600);
    const std::wstring path = dir.widePath("picture.png");
    ASSERT_TRUE(ZvImage::SavePixelBufferTo(pixels.data(), 800, 600, ZvImage::PixelFormat32bppBGRA, path.c_str(),
                                           ZvImage::ContainerFormatPng));
    QImage back(dir.filePath("picture.png"));
    ASSERT_FALSE(back.isNull());
    // The PNG reader may pick another format. In ARGB32 on a little-endian machine the bytes lie
    // as blue, green, red, alpha, like the source, so rows can be compared with memcmp.
    back = back.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.width(), 800);
    ASSERT_EQ(back.height(), 600);
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(std::memcmp(back.constScanLine(y), pixels.data() + size_t(y) * 800 * 4, 800 * 4), 0) << "row " << y;
    // No temporary file may stay beside the finished picture.
    EXPECT_FALSE(QFile::exists(dir.filePath("picture.png.tmp")));
}

TEST(ZvImage, JpegIsWrittenAtQualityNinety)
{
    testenv::TempDir dir;
    const auto pixels = pattern(64, 48);
    const std::wstring path = dir.widePath("thumb.jpg");
    ASSERT_TRUE(ZvImage::SavePixelBufferTo(pixels.data(), 64, 48, ZvImage::PixelFormat32bppBGRA, path.c_str(),
                                           ZvImage::ContainerFormatJpeg));
    const QByteArray data = testenv::readFile(dir.filePath("thumb.jpg"));
    ASSERT_GE(data.size(), 4);
    // FF D8 is the marker that starts every JPEG file.
    EXPECT_EQ(uint8_t(data[0]), 0xFF);
    EXPECT_EQ(uint8_t(data[1]), 0xD8);
    // Standard luminance table scaled for quality 90: 16 -> 3 first, 99 -> 20 last.
    const std::vector<int> table = firstQuantTable(data);
    ASSERT_EQ(table.size(), 64u);
    // Quality 90 scales the table to 200 - 2 * 90 = 20 percent: (16 * 20 + 50) / 100 = 3 and (99 *
    // 20 + 50) / 100 = 20, in whole numbers.
    EXPECT_EQ(table.front(), 3);
    EXPECT_EQ(table.back(), 20);
    EXPECT_EQ(QImage(dir.filePath("thumb.jpg")).size(), QSize(64, 48));
}

TEST(ZvImage, PaddedAndPackedLayouts)
{
    testenv::TempDir dir;
    // 24-bit BGR of width 5: rows of 16 bytes (15 padded to a multiple of 4).
    std::vector<uint8_t> bgr(16 * 2, 0xEE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            // Byte 15 of each row keeps the filler 0xEE. A writer that took the rows as packed
            // would start row 1 on it and shift every colour there.
            uint8_t *p = bgr.data() + y * 16 + x * 3;
            p[0] = uint8_t(10 * x), p[1] = uint8_t(100 + y), p[2] = 200;
        }
    const std::wstring path = dir.widePath("bgr.png");
    ASSERT_TRUE(ZvImage::SavePixelBufferTo(bgr.data(), 5, 2, ZvImage::PixelFormat24bppBGR, path.c_str(),
                                           ZvImage::ContainerFormatPng));
    const QImage back(dir.filePath("bgr.png"));
    // Pixel (4, 1) lies at 16 + 4 * 3 = 28 and holds 40, 101, 200 as blue, green, red; qRgb takes
    // red first.
    EXPECT_EQ(back.pixel(4, 1), qRgb(200, 101, 40));
    EXPECT_EQ(back.pixel(0, 0), qRgb(200, 100, 0));

    // 16-bit 5-6-5 of width 3: rows of 8 bytes; blue in the low bits.
    std::vector<uint16_t> rgb565(4 * 1, 0);
    // The fourth value only pads the row. Each channel is either empty or full, so widening 5 or 6
    // bits to 8 gives exactly 0 or 255.
    rgb565[0] = 0x001F; // blue
    rgb565[1] = 0xF800; // red
    rgb565[2] = 0x07E0; // green
    const std::wstring path565 = dir.widePath("565.bmp");
    ASSERT_TRUE(ZvImage::SavePixelBufferTo(rgb565.data(), 3, 1, ZvImage::PixelFormat16bppBGR565, path565.c_str(),
                                           ZvImage::ContainerFormatBmp));
    const QImage back565(dir.filePath("565.bmp"));
    EXPECT_EQ(back565.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(back565.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back565.pixel(2, 0), qRgb(0, 255, 0));
}

TEST(ZvImage, BmpOfOpaqueBgra)
{
    testenv::TempDir dir;
    std::vector<uint8_t> pixels = pattern(9, 4);
    // Full alpha keeps the expected colours independent of how a BMP treats transparency.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const std::wstring path = dir.widePath("p.bmp");
    ASSERT_TRUE(ZvImage::SavePixelBufferTo(pixels.data(), 9, 4, ZvImage::PixelFormat32bppBGRA, path.c_str(),
                                           ZvImage::ContainerFormatBmp));
    const QByteArray data = testenv::readFile(dir.filePath("p.bmp"));
    EXPECT_TRUE(data.startsWith("BM"));
    const QImage back(dir.filePath("p.bmp"));
    // The last row is checked because a picture written upside down would show green 0 here
    // instead of 3.
    EXPECT_EQ(back.pixel(8, 3), qRgb(8 + 3, 3, 8));
}

TEST(ZvImage, RefusalsLeaveNoFileAndKeepAnEarlierOne)
{
    testenv::TempDir dir;
    const auto pixels = pattern(4, 4);
    const std::wstring missing = dir.widePath("no such folder/x.png");
    // The missing folder makes the save fail; it is not created on the way.
    EXPECT_FALSE(ZvImage::SavePixelBufferTo(pixels.data(), 4, 4, ZvImage::PixelFormat32bppBGRA, missing.c_str(),
                                            ZvImage::ContainerFormatPng));
    EXPECT_FALSE(QFile::exists(dir.filePath("no such folder/x.png")));

    const QString existing = dir.filePath("keep.png");
    // The old content is plain text, so even an emptied file would show in the last check.
    ASSERT_TRUE(testenv::writeFile(existing, "earlier"));
    const std::wstring keep = existing.toStdWString();
    // A width of zero, then no pixels, then no path: each is refused by the return value, without
    // an exception.
    EXPECT_FALSE(ZvImage::SavePixelBufferTo(pixels.data(), 0, 4, ZvImage::PixelFormat32bppBGRA, keep.c_str(),
                                            ZvImage::ContainerFormatPng));
    EXPECT_FALSE(ZvImage::SavePixelBufferTo(nullptr, 4, 4, ZvImage::PixelFormat32bppBGRA, keep.c_str(),
                                            ZvImage::ContainerFormatPng));
    EXPECT_FALSE(ZvImage::SavePixelBufferTo(pixels.data(), 4, 4, ZvImage::PixelFormat32bppBGRA, nullptr,
                                            ZvImage::ContainerFormatPng));
    EXPECT_EQ(testenv::readFile(existing), QByteArray("earlier"));
}
