// Pictures drawn by ZvMDKPlayer::draw into an off-screen canvas and read back, through
// each hand-over: planar YUV from the processor (one-plane texture), semi-planar frames
// (the two keyed-mutex ring textures that hardware-decoded frames use), and the player
// drawing B8G8R8A8 itself; the cached picture before the second frame; new textures when
// a stream changes its picture size.
#include "../media/mediafixtures.h"
#include "playertestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/engineconfig.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/playback/mdkplayercontrol.h"
#include "zvrender/playback/zvmdkplayer.h"

#include <QImage>

#include <gtest/gtest.h>

using playertest::blue;
using playertest::green;
using playertest::red;
using playertest::waitFor;

namespace {

struct Path
{
    const char *name;
    bool drawByPlayer;
    int format;
};

class Draw : public ::testing::TestWithParam<Path>
{
};

TEST_P(Draw, ARedClipReadsBackRed)
{
    const Path path = GetParam();
    testenv::TempDir dir;
    const QString clip = path.format == 103 ? mediafix::nv12Clip(dir.path()) : mediafix::redClip(dir.path());
    EngineConfig::instance().drawByMDK = path.drawByPlayer;
    playertest::Canvas canvas = playertest::makeCanvas(64, 48);
    auto element = playertest::videoElement(clip.toStdWString(), 320, 240, 1000);
    auto player = std::make_shared<ZvMDKPlayer>(L"", 0);
    player->setElement(element);
    ASSERT_TRUE(player->open(clip.toStdString()));
    ASSERT_TRUE(player->Resume());
    ASSERT_TRUE(waitFor([&] { return player->decodedFrames() > 3; }));
    EXPECT_EQ(player->frameFormat(), path.format);
    EXPECT_EQ(player->control()->drawsItself(), path.drawByPlayer);
    for (int i = 0; i < 3; ++i) {
        bool drawn = false;
        const uint32_t pixel = canvas.drawAndReadCentre(
            [&] { return player->draw(canvas.quad, std::shared_ptr<ZvD3DData>(canvas.data.get(), [](ZvD3DData *) {}),
                                      100, 50, 50, 50); },
            &drawn);
        EXPECT_TRUE(drawn);
        EXPECT_GT(red(pixel), 220) << path.name << " pixel " << std::hex << pixel;
        EXPECT_LT(green(pixel), 40) << path.name;
        EXPECT_LT(blue(pixel), 40) << path.name;
    }
    player->stop(true, true);
    EngineConfig::instance().drawByMDK = false;
}

INSTANTIATE_TEST_SUITE_P(HandOver, Draw,
                         ::testing::Values(Path{"planar YUV texture", false, 61}, Path{"NV12 ring", false, 103},
                                           Path{"player drawing", true, 87}),
                         [](const ::testing::TestParamInfo<Path> &info) {
                             return std::string(info.param.format == 61    ? "PlanarYuv"
                                                : info.param.format == 103 ? "Nv12Ring"
                                                                           : "PlayerDrawing");
                         });

TEST(ZvMDKPlayerDraw, CachedPictureUntilTheSecondFrame)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    const QString preview = dir.filePath("preview.png");
    QImage green(32, 32, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    ASSERT_TRUE(green.save(preview));
    playertest::Canvas canvas = playertest::makeCanvas(64, 48);
    auto element = playertest::videoElement(clip.toStdWString(), 320, 240, 1000);
    element->setPreviewThumb(preview.toStdWString());
    auto player = std::make_shared<ZvMDKPlayer>(L"", 0);
    player->setElement(element);
    const std::shared_ptr<ZvD3DData> data(canvas.data.get(), [](ZvD3DData *) {});
    const uint32_t before = canvas.drawAndReadCentre([&] { return player->draw(canvas.quad, data, 100, 50, 50, 50); });
    EXPECT_GT(playertest::green(before), 220);
    EXPECT_LT(red(before), 40);

    ASSERT_TRUE(player->open(clip.toStdString()));
    ASSERT_TRUE(player->Resume());
    ASSERT_TRUE(waitFor([&] { return player->decodedFrames() > 3; }));
    const uint32_t after = canvas.drawAndReadCentre([&] { return player->draw(canvas.quad, data, 100, 50, 50, 50); });
    EXPECT_GT(red(after), 220);
    EXPECT_LT(playertest::green(after), 40);

    // Nothing cached and nothing decoded: nothing drawn.
    auto bare = playertest::videoElement(clip.toStdWString(), 320, 240, 1000);
    auto idle = std::make_shared<ZvMDKPlayer>(L"", 0);
    idle->setElement(bare);
    bool drawn = true;
    canvas.drawAndReadCentre([&] { return idle->draw(canvas.quad, data, 100, 50, 50, 50); }, &drawn);
    EXPECT_FALSE(drawn);
    player->stop(true, true);
}

TEST(ZvMDKPlayerDraw, AStreamThatChangesSizeGetsNewTextures)
{
    testenv::TempDir dir;
    const QString clip = mediafix::resolutionChangeClip(dir.path());
    playertest::Canvas canvas = playertest::makeCanvas(64, 48);
    auto element = playertest::videoElement(clip.toStdWString(), 320, 240, 2000);
    auto player = std::make_shared<ZvMDKPlayer>(L"", 0);
    player->setElement(element);
    ASSERT_TRUE(player->open(clip.toStdString()));
    ASSERT_TRUE(player->Resume());
    const std::shared_ptr<ZvD3DData> data(canvas.data.get(), [](ZvD3DData *) {});
    std::shared_ptr<ZvD3DTexture> texture;
    ASSERT_TRUE(waitFor(
        [&] {
            player->currentFrameTexture(texture);
            return texture && texture->width() == 640;
        },
        30));
    EXPECT_EQ(texture->height(), 480);
    const uint32_t pixel = canvas.drawAndReadCentre([&] { return player->draw(canvas.quad, data, 100, 50, 50, 50); });
    EXPECT_GT(blue(pixel), 200) << std::hex << pixel;
    EXPECT_LT(red(pixel), 40);
    player->stop(true, true);
}

// A 1920 x 1080 H.264 picture is coded as 1920 x 1088: the textures take the picture's
// own size, so the padding rows are never stretched into the picture.
TEST(ZvMDKPlayerDraw, TexturesTakeTheDisplaySizeNotTheCodedSize)
{
    testenv::TempDir dir;
    const QString clip = dir.filePath("hd.mp4");
    ASSERT_TRUE(mediafix::ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=1920x1080:rate=25:duration=0.6", "-c:v",
                                  "libx264", "-pix_fmt", "yuv420p"},
                                 clip));
    for (const bool drawByPlayer : {false, true}) {
        EngineConfig::instance().drawByMDK = drawByPlayer;
        auto element = playertest::videoElement(clip.toStdWString(), 1920, 1080, 600);
        auto player = std::make_shared<ZvMDKPlayer>(L"", 0);
        player->setElement(element);
        ASSERT_TRUE(player->open(clip.toStdString()));
        ASSERT_TRUE(player->Resume());
        std::shared_ptr<ZvD3DTexture> texture;
        ASSERT_TRUE(waitFor([&] {
            player->currentFrameTexture(texture);
            return player->decodedFrames() > 2 && texture;
        }));
        EXPECT_EQ(texture->width(), 1920) << drawByPlayer;
        EXPECT_EQ(texture->height(), 1080) << drawByPlayer;
        player->stop(true, true);
    }
    EngineConfig::instance().drawByMDK = false;
}

} // namespace
