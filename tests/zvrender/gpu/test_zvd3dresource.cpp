// The device: creation, clearing, viewports, samplers, stencil clipping, window mode.
#include "support/gpu/rendertestsupport.h"

#include "zvrender/gpu/zvd3dresource.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

const Bgra kRed{0, 0, 255, 255};
const Bgra kBlack{0, 0, 0, 255};

bool same(Bgra a, Bgra b)
{
    return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a;
}

} // namespace

TEST(ZvD3DResource, SecondCreateDeviceChangesNothing)
{
    ZvD3DData data;
    data.initOffscreen();
    const auto device = data.m_D3DResource;
    ASSERT_TRUE(device->isCreated());
    QOpenGLContext *context = device->device();
    EXPECT_TRUE(device->createDevice(nullptr, 10, 10, ZV_DEVICE_WINDOW));
    EXPECT_EQ(device->device(), context);
    EXPECT_EQ(device->mode(), ZV_DEVICE_OFFSCREEN);
    EXPECT_EQ(device->width(), 0u);
}

TEST(ZvD3DResource, ClearColourDividesBy256)
{
    OffscreenTarget t = makeTarget(8, 8);
    t.begin(0xFFFFFF);
    const auto white = t.at(t.read(), 3, 3);
    // 255 / 256 of full scale, not 1.0.
    EXPECT_EQ(white.r, 254);
    EXPECT_EQ(white.g, 254);
    EXPECT_EQ(white.b, 254);
    EXPECT_EQ(white.a, 255);
    t.begin(0x400080);
    const auto mixed = t.at(t.read(), 0, 0);
    EXPECT_EQ(mixed.r, 64);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_EQ(mixed.b, 128);
}

TEST(ZvD3DResource, ViewportCountsFromTheTop)
{
    OffscreenTarget t = makeTarget(16, 16);
    t.begin();
    t.device()->setViewport(0, 0, 16, 4);
    drawColour(t, ndcRect(-1, 1, 1, -1), 1, 0, 0, 1);
    t.device()->setViewport(12, 12, 4, 4);
    drawColour(t, ndcRect(-1, 1, 1, -1), 0, 1, 0, 1);
    const auto pixels = t.read();
    savePicture(pixels, 16, 16, "viewport-top-band-and-bottom-right");
    EXPECT_TRUE(same(t.at(pixels, 8, 0), kRed));
    EXPECT_TRUE(same(t.at(pixels, 8, 3), kRed));
    EXPECT_TRUE(same(t.at(pixels, 8, 4), kBlack));
    EXPECT_EQ(t.at(pixels, 14, 14).g, 255);
    EXPECT_TRUE(same(t.at(pixels, 14, 10), kBlack));
    const ZvViewport &vp = t.device()->viewport();
    EXPECT_EQ(vp.x, 12);
    EXPECT_EQ(vp.maxDepth, 1);
}

// Screens write the mask, zones are drawn only where it is set: the order of the
// scene renderer, with quads of both windings.
TEST(ZvD3DResource, StencilClipsZonesToScreensInEitherWinding)
{
    struct Case
    {
        const char *name;
        ZVRectangle zone;
    };
    ZVRectangle mirrored = ndcRect(-1, 1, 1, -1);
    std::swap(mirrored[0], mirrored[1]);
    std::swap(mirrored[2], mirrored[3]);
    const Case cases[] = {{"clockwise", ndcRect(-1, 1, 1, -1)}, {"counter-clockwise", mirrored}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenTarget t = makeTarget(16, 16);
        const auto device = t.device();
        t.begin();
        device->bindRenderTarget();
        device->setStencilMode(ZV_COMPARISON_ALWAYS, 1);
        drawColour(t, ndcRect(-1, 1, 0, -1), 0, 0, 1, 1); // the screen: left half
        device->setStencilMode(ZV_COMPARISON_EQUAL, 1);
        drawColour(t, c.zone, 1, 0, 0, 1);
        const auto pixels = t.read();
        savePicture(pixels, 16, 16, QString("stencil-") + c.name);
        EXPECT_TRUE(same(t.at(pixels, 2, 8), kRed));
        EXPECT_TRUE(same(t.at(pixels, 13, 8), kBlack)); // outside the screen: nothing drawn
    }
}

// A frame's mask is gone in the next frame, though that frame clears the stencil only
// when it binds it; a second bind in one frame keeps the mask.
TEST(ZvD3DResource, StencilMaskLastsOneFrame)
{
    OffscreenTarget t = makeTarget(16, 16);
    const auto device = t.device();
    t.begin();
    device->bindRenderTarget();
    device->setStencilMode(ZV_COMPARISON_ALWAYS, 1);
    drawColour(t, ndcRect(-1, 1, 0, -1), 0, 0, 1, 1); // mask: left half
    device->bindRenderTarget();
    device->setStencilMode(ZV_COMPARISON_EQUAL, 1);
    drawColour(t, ndcRect(-1, 1, 1, -1), 1, 0, 0, 1);
    auto pixels = t.read();
    EXPECT_TRUE(same(t.at(pixels, 2, 8), kRed));
    EXPECT_TRUE(same(t.at(pixels, 13, 8), kBlack));

    t.begin();
    device->bindRenderTarget();
    device->setStencilMode(ZV_COMPARISON_EQUAL, 0); // the cleared value
    drawColour(t, ndcRect(-1, 1, 1, -1), 0, 1, 0, 1);
    pixels = t.read();
    EXPECT_EQ(t.at(pixels, 2, 8).g, 255);
    EXPECT_EQ(t.at(pixels, 13, 8).g, 255);
    device->setStencilMode(ZV_COMPARISON_ALWAYS, 0);
}

TEST(ZvD3DResource, StencilClippingNeedsBindRenderTarget)
{
    OffscreenTarget t = makeTarget(16, 16);
    const auto device = t.device();
    t.begin(); // binds the target without its depth-stencil buffer
    device->setStencilMode(ZV_COMPARISON_ALWAYS, 1);
    drawColour(t, ndcRect(-1, 1, 0, -1), 0, 0, 1, 1);
    device->setStencilMode(ZV_COMPARISON_EQUAL, 1);
    drawColour(t, ndcRect(-1, 1, 1, -1), 1, 0, 0, 1);
    const auto pixels = t.read();
    EXPECT_TRUE(same(t.at(pixels, 13, 8), kRed)); // not clipped
}

TEST(ZvD3DResource, UnknownStencilAndSamplerCodesChangeNothing)
{
    OffscreenTarget t = makeTarget(16, 16);
    const auto device = t.device();
    t.begin();
    device->bindRenderTarget();
    device->setStencilMode(ZV_COMPARISON_ALWAYS, 1);
    drawColour(t, ndcRect(-1, 1, 0, -1), 0, 0, 1, 1);
    device->setStencilMode(ZV_COMPARISON_EQUAL, 1);
    device->setStencilMode(5, 1); // not a code of the table: the equal test stays
    drawColour(t, ndcRect(-1, 1, 1, -1), 1, 0, 0, 1);
    auto pixels = t.read();
    EXPECT_TRUE(same(t.at(pixels, 13, 8), kBlack));

    // Wrap addressing repeats a picture whose coordinates are scaled by two; mode 2 keeps it.
    OffscreenTarget w = makeTarget(16, 16);
    ZvD3DData &d = *w.data;
    std::vector<uint8_t> picture = solid(2, 1, kRed);
    picture[4] = 255, picture[5] = 0, picture[6] = 0; // right texel blue
    auto texture = std::make_shared<ZvD3DTexture>(0);
    ASSERT_TRUE(texture->init(w.device(), picture.data(), 2, 1, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    w.device()->beginFrame(0, ZV_ADDRESS_WRAP);
    w.device()->setSampler(2);
    const float scale2[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    d.m_VS_TexMatrix->setConstants(10, scale2);
    const float neutral[4] = {1, 0, 1, 1};
    d.m_PS_General->setConstants(0, neutral);
    d.m_VB_Texture->setTexturedQuad(ndcRect(-1, 1, 1, -1));
    d.m_VB_Texture->bind(0, 0);
    d.m_VS_TexMatrix->bind();
    d.m_PS_General->bind();
    texture->bind(w.device()->device(), w.device()->context(), 0);
    d.m_VB_Texture->draw(0, 0);
    pixels = w.read();
    savePicture(pixels, 16, 16, "sampler-wrap");
    // u runs 0..2: the left and the right half of the target each show red then blue.
    EXPECT_GT(w.at(pixels, 1, 0).r, 200);
    EXPECT_GT(w.at(pixels, 6, 0).b, 200);
    EXPECT_GT(w.at(pixels, 9, 0).r, 200);
    EXPECT_GT(w.at(pixels, 14, 0).b, 200);
}

TEST(ZvD3DResource, DeviceOnlyCannotResizeOrPresent)
{
    OffscreenTarget t = makeTarget(8, 8);
    EXPECT_FALSE(t.device()->resize(16, 16));
    EXPECT_FALSE(t.device()->setRenderTargetTexture(nullptr)); // no window to fall back to
    t.device()->present(0);
    t.device()->presentAfterVBlank();
}

TEST(ZvD3DResource, WindowModeDrawsUprightAndResizeKeepsTheViewport)
{
    QWindow window;
    window.resize(64, 48);
    ZvD3DData data;
    ASSERT_TRUE(data.initWindow(&window, 64, 48));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto device = data.m_D3DResource;

    EXPECT_TRUE(device->resize(64, 48));
    EXPECT_EQ(device->viewport().width, 64);
    EXPECT_EQ(device->width(), 64u);

    device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
    device->setViewport(0, 0, 64, 12); // the top quarter
    const float red[4] = {1, 0, 0, 1};
    data.m_PS_Color->setConstants(0, red);
    data.m_VB_Position->setQuad(ndcRect(-1, 1, 1, -1));
    data.m_VB_Position->bind(0, 0);
    data.m_VS_Color->bind();
    data.m_PS_Color->bind();
    data.m_VB_Position->draw(4, 0);
    // The window's framebuffer counts rows from the bottom.
    QOpenGLFunctions_3_3_Core *gl = device->context();
    uint8_t top[4] = {}, bottom[4] = {};
    gl->glReadPixels(32, 47, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
    gl->glReadPixels(32, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(bottom[0], 0);
    device->endFrame(0);

    window.resize(128, 96);
    EXPECT_TRUE(device->resize(128, 96));
    EXPECT_EQ(device->viewport().width, 64); // the caller sets the viewport after a resize
    EXPECT_EQ(device->width(), 64u);
    device->beginFrame(0x102030, ZV_ADDRESS_CLAMP);
    device->endFrame(0);
}
