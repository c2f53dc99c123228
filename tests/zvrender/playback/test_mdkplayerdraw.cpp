// Pictures drawn by ZvMDKPlayer::draw into an off-screen canvas and read back, through
// each hand-over: planar YUV from the processor (one-plane texture), semi-planar frames
// (the two keyed-mutex ring textures that hardware-decoded frames use), and the player
// drawing B8G8R8A8 itself; the cached picture before the second frame; new textures when
// a stream changes its picture size.
#include "support/media/mediafixtures.h"
#include "playertestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/engineconfig.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/media/zvvideoframe.h"
#include "zvrender/playback/mdkplayercontrol.h"
#include "zvrender/playback/zvmdkplayer.h"

#include <QFile>
#include <QImage>

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>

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

// A red 1920 x 1080 H.264 clip of 0.6 s in a pixel format, played from its start.
struct HdPlayback
{
    std::shared_ptr<ZvVideoElement> element;
    std::shared_ptr<ZvMDKPlayer> player;

    // The texture a render loop would draw now.
    std::shared_ptr<ZvD3DTexture> texture() const
    {
        std::shared_ptr<ZvD3DTexture> out;
        player->currentFrameTexture(out);
        return out;
    }
};

HdPlayback playHd(const testenv::TempDir &dir, const QString &pixelFormat)
{
    HdPlayback p;
    const QString clip = dir.filePath("hd-" + pixelFormat + ".mp4");
    if (!QFile::exists(clip) &&
        !mediafix::ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=1920x1080:rate=25:duration=0.6", "-c:v",
                           "libx264", "-pix_fmt", pixelFormat},
                          clip))
        return p;
    p.element = playertest::videoElement(clip.toStdWString(), 1920, 1080, 600);
    auto player = std::make_shared<ZvMDKPlayer>(L"", 0);
    player->setElement(p.element);
    if (player->open(clip.toStdString()) && player->Resume()) p.player = player;
    return p;
}

// A 1920 x 1080 H.264 picture is coded as 1920 x 1088: the textures take the picture's
// own size, so the padding rows are never stretched into the picture.
TEST(ZvMDKPlayerDraw, TexturesTakeTheDisplaySizeNotTheCodedSize)
{
    testenv::TempDir dir;
    for (const bool drawByPlayer : {false, true}) {
        EngineConfig::instance().drawByMDK = drawByPlayer;
        const HdPlayback hd = playHd(dir, "yuv420p");
        ASSERT_TRUE(hd.player);
        ASSERT_TRUE(waitFor([&] { return hd.player->decodedFrames() > 2 && hd.texture(); }));
        EXPECT_EQ(hd.texture()->width(), 1920) << drawByPlayer;
        EXPECT_EQ(hd.texture()->height(), 1080) << drawByPlayer;
        hd.player->stop(true, true);
    }
    EngineConfig::instance().drawByMDK = false;
}

// The ring of two semi-planar textures takes the picture's size, 1920 x 1080: a 10-bit
// 1080-line H.264 clip goes through it as P010, and surfaces padded to 1088 lines, as
// hardware decoders hand them, are cut to the picture.
TEST(ZvMDKPlayerDraw, RingTexturesTakeThePictureSizeNotTheSurfaceSize)
{
    testenv::TempDir dir;
    const HdPlayback hd = playHd(dir, "yuv420p10le");
    ASSERT_TRUE(hd.player);
    ASSERT_TRUE(waitFor([&] { return hd.player->decodedFrames() > 2 && hd.texture(); }));
    EXPECT_EQ(hd.player->frameFormat(), 104);
    EXPECT_EQ(hd.texture()->width(), 1920);
    EXPECT_EQ(hd.texture()->height(), 1080);

    // The same medium's pictures on decoder surfaces of 1088 lines, the last 8 padding.
    const std::shared_ptr<MDKPlayerControl> control = hd.player->control();
    control->stop(); // the player's own pictures end; the next ones make new textures
    AVFrame *surface = av_frame_alloc();
    surface->format = AV_PIX_FMT_NV12;
    surface->width = 1920;
    surface->height = 1088;
    ASSERT_EQ(av_frame_get_buffer(surface, 0), 0);
    for (int y = 0; y < 1088; ++y) std::memset(surface->data[0] + y * surface->linesize[0], y < 1080 ? 81 : 16, 1920);
    for (int y = 0; y < 544; ++y) std::memset(surface->data[1] + y * surface->linesize[1], 128, 1920);
    for (int i = 0; i < 2; ++i) control->OnVideoFrame(ZvVideoFrame(surface, i * 40000, i * 40000, 40000, 0, true));
    av_frame_free(&surface);
    const std::shared_ptr<ZvD3DTexture> cut = hd.texture();
    ASSERT_TRUE(cut);
    EXPECT_EQ(control->frameFormat(), 103);
    EXPECT_EQ(cut->width(), 1920);
    EXPECT_EQ(cut->height(), 1080) << "the padding rows are not part of the picture";
    hd.player->stop(true, true);
}

// A render loop holds the decoder it reads for as long as it draws a frame. A zone whose
// element is prepared again meanwhile (a program switch that shows the element on, its
// picture back at the start) gets a new decoder, and the old one goes when that frame
// ends, on the render thread, after the element plays on: its going says nothing about
// the element, whose zone shows the new decoder's pictures and not black.
TEST(ZvMDKPlayerDraw, ADecoderReplacedDuringAFrameLeavesTheZoneShowingThePicture)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    playertest::Canvas canvas = playertest::makeCanvas(64, 48);
    const std::shared_ptr<ZvD3DData> data(canvas.data.get(), [](ZvD3DData *) {});
    auto element = playertest::videoElement(clip.toStdWString(), 320, 240, 1000);
    auto player = std::make_shared<ZvMDKPlayer>(L"", 0);
    element->setPlayer(0, player);
    element->prepare(0);
    element->play(0);
    ASSERT_TRUE(waitFor([&] { return player->decodedFrames() > 3; }));

    std::shared_ptr<MDKPlayerControl> drawing = player->control();
    player->setPosition(0); // the first picture after a seek to the start
    element->prepare(0);
    ASSERT_NE(player->control(), drawing) << "prepared at the start: a new decoder";
    element->play(0);
    drawing.reset();
    EXPECT_EQ(element->getPlayState(0), 12);
    ASSERT_TRUE(waitFor([&] { return player->decodedFrames() > 3; }));
    bool drawn = false;
    const uint32_t pixel = canvas.drawAndReadCentre(
        [&] { return element->render(canvas.quad, data, 0, 100, 50, 50, 50); }, &drawn);
    EXPECT_TRUE(drawn);
    EXPECT_GT(red(pixel), 220) << std::hex << pixel;
    element->stop(0, true, true);
}

} // namespace
