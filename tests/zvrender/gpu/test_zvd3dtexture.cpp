// Textures: creation, uploads in every layout, read-back, orientation through a
// framebuffer, files, shared frames.
#include "support/gpu/rendertestsupport.h"

#include "support/testenvironment.h"
#include "zvrender/gpu/zvkeyedmutex.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace rendertest;

namespace {

// A picture that reads differently when flipped or mirrored: red grows to the right,
// green downwards, and the top-left corner is blue.
std::vector<uint8_t> asymmetric(int w, int h)
{
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t *p = pixels.data() + (size_t(y) * w + x) * 4;
            p[0] = (x < w / 4 && y < h / 4) ? 255 : 0;
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t(x * 255 / (w - 1));
            p[3] = 255;
        }
    }
    return pixels;
}

void expectSamePicture(const std::vector<uint8_t> &got, const std::vector<uint8_t> &want)
{
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
    EXPECT_LE(worst, 1);
}

std::shared_ptr<ZvD3DTexture> texture(const std::shared_ptr<ZvD3DResource> &device, const void *pixels, int w,
                                      int h, int format = ZV_FORMAT_B8G8R8A8_UNORM, bool flip = false,
                                      bool keyed = false)
{
    auto t = std::make_shared<ZvD3DTexture>(0);
    EXPECT_TRUE(t->init(device, pixels, w, h, keyed, flip, format));
    return t;
}

} // namespace

// Upload, draw, framebuffer, read-back: the top row stays the top row, also when a
// picture that was rendered into is drawn once more.
TEST(ZvD3DTexture, AsymmetricPatternLandsTheRightWayUp)
{
    const int w = 40, h = 24;
    const auto pattern = asymmetric(w, h);
    OffscreenTarget first = makeTarget(w, h);
    const auto source = texture(first.device(), pattern.data(), w, h);
    first.begin();
    drawTexture(first, *source, ndcRect(-1, 1, 1, -1));
    first.device()->endFrame(0);
    const auto once = first.read();
    savePicture(pattern, w, h, "orientation-source");
    savePicture(once, w, h, "orientation-drawn");
    expectSamePicture(once, pattern);

    OffscreenTarget second = makeTarget(w, h);
    second.begin();
    drawTexture(second, *first.target, ndcRect(-1, 1, 1, -1));
    const auto twice = second.read();
    savePicture(twice, w, h, "orientation-drawn-twice");
    expectSamePicture(twice, pattern);

    // Drawn into the top-left quarter only.
    second.begin();
    drawTexture(second, *source, ndcRect(-1, 1, 0, 0));
    const auto quarter = second.read();
    EXPECT_EQ(second.at(quarter, 1, 1).b, 255);
    EXPECT_EQ(second.at(quarter, 1, h - 2).g, 0); // lower half untouched (black)
}

TEST(ZvD3DTexture, InitRefusesEmptySizesButKeepsTheFormat)
{
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DTexture texture(0);
    EXPECT_EQ(texture.format(), ZV_FORMAT_B8G8R8A8_UNORM);
    EXPECT_FALSE(texture.init(t.device(), nullptr, 0, 4, false, false, ZV_FORMAT_R8G8B8A8_UNORM));
    EXPECT_EQ(texture.format(), ZV_FORMAT_R8G8B8A8_UNORM);
    EXPECT_FALSE(texture.sharedHandle());
    EXPECT_FALSE(texture.init(nullptr, nullptr, 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));

    ZvD3DTexture yuv(0);
    const uint8_t planes[64] = {};
    EXPECT_FALSE(yuv.initYUV420p(t.device(), planes, 5, planes, 3, planes, 3, 5, 4, false, false));
    EXPECT_FALSE(yuv.initYUV420p(t.device(), planes, 4, planes, 2, planes, 2, 4, 3, false, false));
    EXPECT_TRUE(yuv.initYUV420p(t.device(), nullptr, 0, nullptr, 0, nullptr, 0, 4, 4, false, false));
    ZvD3DTexture nv12(0);
    EXPECT_FALSE(nv12.init(t.device(), nullptr, 3, 4, false, false, ZV_FORMAT_NV12));
}

TEST(ZvD3DTexture, FlippedUploadStoresTheLastRowFirst)
{
    OffscreenTarget t = makeTarget(4, 4);
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8}; // one pixel per row
    const auto flipped = texture(t.device(), rows, 1, 2, ZV_FORMAT_B8G8R8A8_UNORM, true);
    uint8_t back[8] = {};
    ASSERT_TRUE(flipped->readPixels(back));
    EXPECT_EQ(std::vector<uint8_t>(back, back + 8), (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(flipped->pixels().size(), 8u);

    // A sub-rectangle keeps its row order.
    flipped->updateSubRect(rows, 0, 0, 1, 2);
    ASSERT_TRUE(flipped->readPixels(back));
    EXPECT_EQ(std::vector<uint8_t>(back, back + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ZvD3DTexture, RgbaTexturesSwapRedAndBlue)
{
    OffscreenTarget t = makeTarget(4, 4);
    const uint8_t bgra[4] = {1, 2, 3, 4};
    const auto rgba = texture(t.device(), bgra, 1, 1, ZV_FORMAT_R8G8B8A8_UNORM);
    uint8_t back[4] = {};
    ASSERT_TRUE(rgba->readPixels(back));
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), (std::vector<uint8_t>{3, 2, 1, 4}));
    EXPECT_EQ(rgba->pixels(), (std::vector<uint8_t>{3, 2, 1, 4}));
    const auto plain = texture(t.device(), bgra, 1, 1);
    EXPECT_TRUE(plain->pixels().empty()); // uploaded as given, no copy
}

TEST(ZvD3DTexture, SubRectanglesAreClippedToTheTexture)
{
    OffscreenTarget t = makeTarget(4, 4);
    const auto black = solid(4, 2, Bgra{0, 0, 0, 255});
    const auto tex = texture(t.device(), black.data(), 4, 2);
    const auto white = solid(3, 1, Bgra{255, 255, 255, 255});
    tex->updateSubRect(white.data(), 4, 0, 3, 1); // x = width: nothing
    tex->updateSubRect(white.data(), 2, 1, 3, 1); // reaches past the right edge
    std::vector<uint8_t> back(4 * 2 * 4);
    ASSERT_TRUE(tex->readPixels(back.data()));
    const auto px = [&](int x, int y) { return back[(size_t(y) * 4 + x) * 4]; };
    EXPECT_EQ(px(1, 1), 0);
    EXPECT_EQ(px(2, 1), 255);
    EXPECT_EQ(px(3, 1), 255);
    EXPECT_EQ(px(3, 0), 0);
}

// A still picture's smaller levels show the picture of its last upload, whole or in part,
// a texture that takes changing frames again drops them, and one that is still again
// gets them anew.
TEST(ZvD3DTexture, SmallerLevelsFollowEveryUpload)
{
    constexpr int kSide = 48; // shown at a third of its size
    std::vector<uint8_t> board(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 4; ++c) board[(size_t(y) * kSide + x) * 4 + c] = ((x + y) % 2 || c == 3) ? 255 : 0;
    OffscreenTarget t = makeTarget(kSide / 3, kSide / 3);
    // The darkest and lightest blue of the target's inner pixels, drawn with mip filtering.
    const auto blueRange = [&](ZvD3DTexture &tex) {
        t.begin();
        t.device()->setMipFiltering(0, true);
        drawTexture(t, tex, ndcRect(-1, 1, 1, -1));
        t.device()->setMipFiltering(0, false);
        const auto pixels = t.read();
        std::pair<int, int> range{255, 0};
        for (int y = 1; y < t.height - 1; ++y) {
            for (int x = 1; x < t.width - 1; ++x) {
                range.first = std::min<int>(range.first, t.at(pixels, x, y).b);
                range.second = std::max<int>(range.second, t.at(pixels, x, y).b);
            }
        }
        return range;
    };
    const auto isGrey = [](std::pair<int, int> range) { return range.first > 96 && range.second < 160; };

    auto tex = std::make_shared<ZvD3DTexture>(0);
    tex->setMipmapped(true);
    ASSERT_TRUE(tex->init(t.device(), board.data(), kSide, kSide, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    EXPECT_EQ(tex->levelCount(), 6); // 48, 24, 12, 6, 3, 1
    EXPECT_TRUE(isGrey(blueRange(*tex)));

    const auto blue = solid(kSide, kSide, Bgra{255, 0, 0, 255});
    const auto black = solid(kSide, kSide, Bgra{0, 0, 0, 255});
    tex->updatePixels(black.data());
    EXPECT_EQ(blueRange(*tex), std::make_pair(0, 0));
    tex->updateSubRect(blue.data(), 0, 0, kSide, kSide);
    EXPECT_EQ(blueRange(*tex), std::make_pair(255, 255));

    // One level again: the draw samples the whole picture alone, every third pixel.
    tex->setMipmapped(false);
    tex->updatePixels(board.data());
    EXPECT_EQ(tex->levelCount(), 1);
    EXPECT_EQ(blueRange(*tex), std::make_pair(0, 255));

    // Levels once more, rebuilt from this upload rather than left from the earlier one.
    tex->setMipmapped(true);
    tex->updatePixels(black.data());
    EXPECT_EQ(tex->levelCount(), 6);
    EXPECT_EQ(blueRange(*tex), std::make_pair(0, 0));
}

TEST(ZvD3DTexture, ReadPixelsLeavesTheBufferOnFailure)
{
    OffscreenTarget t = makeTarget(4, 4);
    const uint8_t grey[4] = {9, 9, 9, 9};
    const auto r8 = texture(t.device(), grey, 2, 2, ZV_FORMAT_R8_UNORM);
    std::vector<uint8_t> back(16, 0xAB);
    EXPECT_FALSE(r8->readPixels(back.data()));
    EXPECT_EQ(back, std::vector<uint8_t>(16, 0xAB));
    ZvD3DTexture empty(0);
    EXPECT_FALSE(empty.readPixels(back.data()));
}

TEST(ZvD3DTexture, LoadFileDecodesTheFirstFrameAsBgra)
{
    testenv::TempDir dir;
    const auto pattern = asymmetric(20, 12);
    QImage image(pattern.data(), 20, 12, 80, QImage::Format_ARGB32);
    const QString path = dir.filePath("pattern ü.png");
    ASSERT_TRUE(image.save(path));
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DTexture loaded(0);
    ASSERT_TRUE(loaded.loadFile(t.device(), path.toStdString(), true, false));
    EXPECT_EQ(loaded.width(), 20);
    EXPECT_EQ(loaded.height(), 12);
    EXPECT_TRUE(loaded.sharedHandle()->keyedMutex());
    std::vector<uint8_t> back(pattern.size());
    ASSERT_TRUE(loaded.readPixels(back.data()));
    expectSamePicture(back, pattern);

    EXPECT_FALSE(loaded.loadFile(t.device(), dir.filePath("missing.png").toStdString(), false, false));
    testenv::writeFile(dir.filePath("broken.png"), "not a picture");
    EXPECT_FALSE(loaded.loadFile(t.device(), dir.filePath("broken.png").toStdString(), false, false));
}

// The output windows draw their overlay pictures every frame; one whose file is missing
// says so once, not sixty times a second for as long as the show runs.
TEST(ZvD3DTexture, APictureThatNeverLoadedIsReportedOnce)
{
    testenv::TempDir dir;
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DTexture missing(0);
    ASSERT_FALSE(missing.loadFile(t.device(), dir.filePath("missing.png").toStdString(), false, false));
    t.begin();
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; ++frame) {
        missing.bind(t.device()->device(), t.device()->context(), 0);
        EXPECT_FALSE(missing.bindLocked(t.device()->device(), t.device()->context(), 0));
    }
    const std::string said = testing::internal::GetCapturedStdout();
    const std::string message = "Failed to open shared texture";
    const size_t first = said.find(message);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(message, first + 1), std::string::npos) << said;
}

// An object that only records a frame made elsewhere has no owner: bind draws nothing
// of it, bindLocked draws it.
TEST(ZvD3DTexture, SharedFramesBindOnlyLocked)
{
    OffscreenTarget t = makeTarget(8, 8);
    const auto redPixels = solid(2, 2, Bgra{0, 0, 255, 255});
    const auto greenPixels = solid(2, 2, Bgra{0, 255, 0, 255});
    const auto red = texture(t.device(), redPixels.data(), 2, 2, ZV_FORMAT_B8G8R8A8_UNORM, false, true);
    const auto green = texture(t.device(), greenPixels.data(), 2, 2);
    ZvD3DTexture frame(0);
    frame.setSharedFrame(red->sharedHandle(), 2, 2, ZV_FORMAT_B8G8R8A8_UNORM, 1234, 7);
    EXPECT_EQ(frame.frameTimestamp(), 1234);
    EXPECT_EQ(frame.frameFlag(), 7);
    ZvD3DData &d = *t.data;
    const auto drawBound = [&] { drawBoundTextures(t, *d.m_PS_General); };
    const float neutral[4] = {1, 0, 1, 1};
    d.m_PS_General->setConstants(0, neutral);
    auto *device = t.device()->device();
    auto *gl = t.device()->context();

    t.begin();
    green->bind(device, gl, 0);
    frame.bind(device, gl, 0);
    drawBound();
    EXPECT_EQ(t.at(t.read(), 4, 4).g, 255);

    t.begin();
    const auto keyed = frame.bindLocked(device, gl, 0);
    ASSERT_TRUE(keyed);
    drawBound();
    keyed->ReleaseSync(0);
    EXPECT_EQ(t.at(t.read(), 4, 4).r, 255);

    ZvD3DTexture nothing(0);
    EXPECT_FALSE(nothing.bindLocked(device, gl, 0));
}

// Luma and chroma go to units 0 and 1 whatever slot is asked for.
TEST(ZvD3DTexture, TwoPlaneTexturesTakeUnitsZeroAndOne)
{
    OffscreenTarget t = makeTarget(8, 8);
    std::vector<uint8_t> nv12(4 * 4 + 2 * 2 * 2, 128);
    std::fill(nv12.begin(), nv12.begin() + 16, 235); // white
    const auto video = texture(t.device(), nv12.data(), 4, 4, ZV_FORMAT_NV12);
    EXPECT_EQ(video->sharedHandle()->planeCount(), 2);
    const auto blackPixels = solid(2, 2, Bgra{0, 0, 0, 255});
    const auto black = texture(t.device(), blackPixels.data(), 2, 2);
    ZvD3DData &d = *t.data;
    const float neutral[4] = {1, 0, 1, 1};
    const int32_t bt601[4] = {0, 0, 0, 0};
    d.m_PS_NV12->setConstants(0, neutral);
    d.m_PS_NV12->setConstants(1, bt601);
    t.begin();
    black->bind(t.device()->device(), t.device()->context(), 0);
    black->bind(t.device()->device(), t.device()->context(), 1);
    video->bind(t.device()->device(), t.device()->context(), 3);
    drawBoundTextures(t, *d.m_PS_NV12);
    const auto p = t.at(t.read(), 4, 4);
    EXPECT_GE(p.r, 254);
    EXPECT_GE(p.g, 254);
    EXPECT_GE(p.b, 254);
}

// A texture outlives the device it was made on and is still drawn by another.
TEST(ZvD3DTexture, OutlivesItsDevice)
{
    OffscreenTarget drawer = makeTarget(8, 8);
    std::shared_ptr<ZvD3DTexture> tex;
    {
        auto maker = std::make_unique<ZvD3DData>();
        maker->initOffscreen();
        const auto pixels = solid(2, 2, Bgra{0, 0, 255, 255});
        tex = texture(maker->m_D3DResource, pixels.data(), 2, 2);
    }
    EXPECT_FALSE(tex->owner());
    drawer.begin();
    const auto keyed = tex->bindLocked(drawer.device()->device(), drawer.device()->context(), 0);
    EXPECT_FALSE(keyed);
    const float neutral[4] = {1, 0, 1, 1};
    drawer.data->m_PS_General->setConstants(0, neutral);
    drawBoundTextures(drawer, *drawer.data->m_PS_General);
    EXPECT_EQ(drawer.at(drawer.read(), 4, 4).r, 255);
}
