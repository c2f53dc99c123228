// Picture readers: still pictures through Qt, frames of animations through FFmpeg, the
// ten-frame cache, delays and the copying helpers. Media is made with ffmpeg at test time.
#include "support/imaging/imagetestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/foundation/picturesizelimit.h"
#include "zvrender/imaging/gifframereader.h"
#include "zvrender/imaging/wicframereader.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace imagetest;

TEST(WicFrameReader, StillPictureIsDecodedAtOpen)
{
    testenv::TempDir dir;
    const QString png = dir.filePath("still.png");
    ASSERT_TRUE(makeSolidPng(png, 64, 32, 0xFFFFFFFF));
    WicFrameReader reader;
    ASSERT_TRUE(reader.open(png.toStdWString()));
    EXPECT_EQ(reader.frameCount(), 1);
    EXPECT_TRUE(reader.isFrameDecoded(0));
    EXPECT_EQ(reader.frameDelay(0), 0);
    EXPECT_EQ(reader.frameWidth(0), 64);
    EXPECT_EQ(reader.frameWidth(-1), 0);
    EXPECT_EQ(reader.frameHeight(1), 0); // the table size is out of range

    // Inverted, opaque white becomes opaque black.
    std::vector<uint8_t> pixels(64 * 32 * 4, 0x55);
    ASSERT_TRUE(reader.readFrame(pixels.data(), 0, true));
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_FALSE(reader.readFrame(pixels.data(), 1, false));
    EXPECT_EQ(reader.copyFramePixels(3), nullptr);

    // A rectangle beyond the 64-pixel-wide page copies nothing.
    std::vector<uint8_t> strip(100 * 50 * 4, 0x11);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader.copyFrameRect(0, 0, strip.data(), 0, 0, 100, 100, 50));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Child image goes beyond parent image boundaries\n");
    EXPECT_EQ(strip[0], 0x11);
    ASSERT_TRUE(reader.copyFrameRect(10, 0, strip.data(), 1, 1, 100, 20, 10));
    EXPECT_EQ(strip[(100 + 1) * 4], 255);
    EXPECT_EQ(strip[0], 0x11);

    WicFrameReader same, scaled;
    ASSERT_TRUE(reader.scaleFrameInto(64, 32, same, 0));
    EXPECT_EQ(same.frameCount(), 1);
    EXPECT_EQ(same.frameWidth(0), 64);
    ASSERT_TRUE(reader.scaleFrameInto(30, 17, scaled, 0));
    std::unique_ptr<uint8_t[]> copy(scaled.copyFramePixels(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(scaled.frameWidth(0) * scaled.frameHeight(0) * 4, 30 * 17 * 4);
    EXPECT_FALSE(reader.scaleFrameInto(30, 17, scaled, 1));
}

TEST(WicFrameReader, DelaysFollowTheFrameRate)
{
    testenv::TempDir dir;
    const struct
    {
        int fps, delay;
    } cases[] = {{10, 100}, {25, 40}};
    for (const auto &c : cases) {
        const QString gif = dir.filePath(QStringLiteral("rate%1.gif").arg(c.fps));
        ASSERT_TRUE(makeTestGif(gif, 4, 32, 24, c.fps));
        WicFrameReader reader;
        ASSERT_TRUE(reader.open(gif.toStdWString()));
        ASSERT_EQ(reader.frameCount(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(reader.frameDelay(i), c.delay) << c.fps << " fps, frame " << i;
    }
}

TEST(GIFFrameReader, DelayRuleOfTheMetadata)
{
    const struct
    {
        const char *key, *value;
        int64_t durationMs;
        int num, den, delay;
    } cases[] = {
        {nullptr, nullptr, 0, 10, 1, 100}, // no delay: 10 fps
        {nullptr, nullptr, 0, 25, 1, 40},
        {nullptr, nullptr, 0, 1, 2, 100},  // below 1 fps
        {nullptr, nullptr, 0, 30, 0, 100}, // no rate
        {"gif_delay", "0", 0, 25, 1, 0},   // 0 stays
        {"delay", "10", 0, 25, 1, 40},     // exactly 100 ms: the rate decides
        {"frame_delay", "7", 0, 25, 1, 70},
        {"gif_delay", "200", 0, 1, 2, 2000},
        {nullptr, nullptr, 120, 5, 1, 120}, // the frame's duration is its delay
        {nullptr, nullptr, 2000, 1, 2, 2000},
        {nullptr, nullptr, 100, 5, 1, 200}, // exactly 100 ms: the rate decides
        {"gif_delay", "3", 500, 5, 1, 30},  // a delay key comes first
    };
    for (const auto &c : cases) {
        AVDictionary *metadata = nullptr;
        if (c.key) av_dict_set(&metadata, c.key, c.value, 0);
        EXPECT_EQ(GIFFrameReader::frameDelay(metadata, c.durationMs, c.num, c.den), c.delay)
            << (c.key ? c.key : "none") << ", duration " << c.durationMs << ", rate " << c.num << "/" << c.den;
        av_dict_free(&metadata);
    }
    AVDictionary *metadata = nullptr;
    av_dict_set(&metadata, "disposal_method", "2", 0);
    EXPECT_EQ(GIFFrameReader::frameDisposal(metadata), 2);
    EXPECT_EQ(GIFFrameReader::frameDisposal(nullptr), 0);
    av_dict_free(&metadata);
}

TEST(WicFrameReader, KeepsTheTenMostRecentFrames)
{
    testenv::TempDir dir;
    const QString gif = dir.filePath("twenty.gif");
    ASSERT_TRUE(makeTestGif(gif, 20, 48, 32, 10));
    WicFrameReader reader;
    ASSERT_TRUE(reader.open(gif.toStdWString()));
    ASSERT_EQ(reader.frameCount(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(reader.isFrameDecoded(i));

    std::vector<std::vector<uint8_t>> first(12);
    for (int i = 0; i < 12; ++i) {
        first[i].resize(48 * 32 * 4);
        ASSERT_TRUE(reader.readFrame(first[i].data(), i, false)) << i;
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(reader.isFrameDecoded(i), i >= 2 && i <= 11) << i;
    EXPECT_NE(first[0], first[5]); // the frames differ

    // Frame 0 again is decoded again, from the start, to the same picture.
    std::vector<uint8_t> again(48 * 32 * 4);
    ASSERT_TRUE(reader.readFrame(again.data(), 0, false));
    EXPECT_EQ(again, first[0]);
    EXPECT_TRUE(reader.isFrameDecoded(0));
    EXPECT_FALSE(reader.isFrameDecoded(2));

    // Frames decoded in turn are the ones decoded from the start: a jump forwards, one
    // backwards and a frame asked for twice give the same pictures.
    WicFrameReader jumping;
    ASSERT_TRUE(jumping.open(gif.toStdWString()));
    for (int i : {11, 5, 6, 7, 3, 11}) {
        std::vector<uint8_t> pixels(48 * 32 * 4);
        ASSERT_TRUE(jumping.readFrame(pixels.data(), i, false)) << i;
        EXPECT_EQ(pixels, first[i]) << "frame " << i;
    }
}

TEST(WicFrameReader, BrokenFilesFailWithoutEndingTheProcess)
{
    testenv::TempDir dir;
    EXPECT_FALSE(WicFrameReader().open(dir.widePath("missing.gif")));
    ASSERT_TRUE(testenv::writeFile(dir.filePath("text.png"), "not a picture"));
    EXPECT_FALSE(WicFrameReader().open(dir.widePath("text.png")));

    ASSERT_TRUE(makeFramelessGif(dir.filePath("empty.gif")));
    WicFrameReader empty;
    if (empty.open(dir.widePath("empty.gif"))) {
        EXPECT_EQ(empty.frameCount(), 0);
    }
    EXPECT_EQ(empty.frameDelay(0), 0);

    // A picture wider or taller than the largest texture is unreadable before it is
    // decoded; one at the limit opens.
    for (const auto &[w, h, opens] : {std::tuple{maxPictureSide() + 1, 2, false}, std::tuple{2, maxPictureSide() + 1, false},
                                     std::tuple{maxPictureSide(), 2, true}}) {
        const QString wide = dir.filePath(QStringLiteral("%1x%2.png").arg(w).arg(h));
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(wide));
        EXPECT_EQ(WicFrameReader().open(wide.toStdWString()), opens) << w << " x " << h;
    }

    // A GIF cut after a few frames: what opens either reads or reports errors.
    const QString gif = dir.filePath("whole.gif");
    ASSERT_TRUE(makeTestGif(gif, 10, 64, 48, 10));
    QByteArray bytes = testenv::readFile(gif);
    for (const int keep : {bytes.size() / 2, bytes.size() - 2, 30}) {
        const QString cut = dir.filePath(QStringLiteral("cut%1.gif").arg(keep));
        ASSERT_TRUE(testenv::writeFile(cut, bytes.left(keep)));
        WicFrameReader reader;
        try {
            if (!reader.open(cut.toStdWString())) continue;
            std::vector<uint8_t> frame(64 * 48 * 4);
            for (int i = 0; i < reader.frameCount(); ++i) reader.readFrame(frame.data(), i, false);
        } catch (const std::exception &) {
            // reported to the caller, which treats the file as unreadable
        }
    }
}

// Each frame keeps the delay the picture gives it; a frame of exactly 100 ms takes the
// stream's average frame rate instead.
TEST(WicFrameReader, FramesKeepTheirOwnDelays)
{
    testenv::TempDir dir;
    const std::vector<std::array<int, 3>> colours = {{{255, 0, 0}}, {{0, 255, 0}}, {{0, 0, 255}}, {{255, 255, 255}}};
    const struct
    {
        std::vector<int> hundredths;
        std::vector<int> delays;
    } cases[] = {
        {{12, 12, 24}, {120, 120, 240}},
        {{200, 200, 200}, {2000, 2000, 2000}}, // 0.5 fps: slower than 1 frame a second
        {{4, 4, 4, 4}, {40, 40, 40, 40}},
        {{10, 10, 20}, {200, 200, 200}}, // 100 ms: the average FFmpeg gives it, 5 fps
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString gif = dir.filePath(QStringLiteral("timed%1.gif").arg(n++));
        const std::vector<std::array<int, 3>> used(colours.begin(), colours.begin() + c.hundredths.size());
        ASSERT_TRUE(makeTimedGif(gif, used, c.hundredths, 32, 24));
        WicFrameReader reader;
        ASSERT_TRUE(reader.open(gif.toStdWString()));
        ASSERT_EQ(reader.frameCount(), int(c.delays.size()));
        for (size_t i = 0; i < c.delays.size(); ++i) {
            EXPECT_EQ(reader.frameDelay(int(i)), c.delays[i]) << gif.toStdString() << ", frame " << i;
            // Every frame is the full picture in its own colour.
            std::vector<uint8_t> pixels(32 * 24 * 4);
            ASSERT_TRUE(reader.readFrame(pixels.data(), int(i), false));
            const size_t centre = (12 * 32 + 16) * 4;
            EXPECT_EQ(pixels[centre + 2], used[i][0]) << i;
            EXPECT_EQ(pixels[centre + 1], used[i][1]) << i;
            EXPECT_EQ(pixels[centre + 0], used[i][2]) << i;
        }
    }
}
