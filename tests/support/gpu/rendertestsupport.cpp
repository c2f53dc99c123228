/*
 * Draws into an off-screen texture and reads it back as bytes, so that tests can check single
 * pixels. makeTarget sets up the device, the texture and the states; after that begin() starts a
 * frame, a draw function binds its buffers and shaders and draws, and read() and at() give the
 * result. The draw functions share the target's one ZvD3DData, so what one call binds or sets is
 * still there for the next.
 */
#include "rendertestsupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Mesa's software driver is unloaded when the last display connection closes, before
// the leak check runs; what it still holds then shows up as leaks of an unknown module.
// Kept loaded, its memory stays reachable (and its own leaks are suppressed by name).
const bool driverPinned = [] {
    // The first path that loads is enough. The handle is not kept, as RTLD_NODELETE holds the
    // library in memory for good. Where neither path exists the tests run all the same.
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return true;
    return false;
}();

} // namespace

namespace rendertest {

void OffscreenTarget::begin(uint32_t colour)
{
    device()->beginFrame(colour, ZV_ADDRESS_CLAMP);
}

std::vector<uint8_t> OffscreenTarget::read() const
{
    // The filler makes pixels that were never written stand out from black.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(target->readPixels(pixels.data()));
    return pixels;
}

Bgra OffscreenTarget::at(const std::vector<uint8_t> &pixels, int x, int y) const
{
    // For width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Nothing checks the range, so
    // x and y must lie inside the target and pixels must come from it.
    const uint8_t *p = pixels.data() + (size_t(y) * width + x) * 4;
    return Bgra{p[0], p[1], p[2], p[3]};
}

OffscreenTarget makeTarget(int width, int height)
{
    OffscreenTarget t;
    t.width = width;
    t.height = height;
    t.data = std::make_unique<ZvD3DData>();
    // Must come before device() is called, which hands out the resource held in data.
    t.data->initOffscreen();
    const auto device = t.device();
    EXPECT_TRUE(device->isCreated());
    t.target = std::make_shared<ZvD3DTexture>(0);
    EXPECT_TRUE(t.target->init(device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    EXPECT_TRUE(device->setRenderTargetTexture(t.target));
    EXPECT_TRUE(device->createDepthStencil(uint32_t(width), uint32_t(height)));
    EXPECT_TRUE(device->createStates());
    device->setViewport(0, 0, uint32_t(width), uint32_t(height));
    return t;
}

ZVRectangle ndcRect(double left, double top, double right, double bottom)
{
    ZVRectangle r;
    r[0] = {left, top};
    r[1] = {right, top};
    r[2] = {right, bottom};
    r[3] = {left, bottom};
    return r;
}

void drawBoundTextures(OffscreenTarget &t, ZvPixelShader &pixelShader, const ZVRectangle &rect)
{
    ZvD3DData &d = *t.data;
    d.m_VB_Texture->setTexturedQuad(rect);
    d.m_VB_Texture->bind(0, 0);
    d.m_VS_General->bind();
    pixelShader.bind();
    d.m_VB_Texture->draw(4, 0);
}

void drawTexture(OffscreenTarget &t, ZvD3DTexture &texture, const ZVRectangle &rect, const PostParams &params,
                 ZvPixelShader *pixelShader)
{
    // The constants go to the shader that draws, so a shader passed in has to read these four
    // values in this order.
    ZvPixelShader *ps = pixelShader ? pixelShader : t.data->m_PS_General.get();
    const float constants[4] = {params.alpha, params.brightness, params.saturation, params.contrast};
    ps->setConstants(0, constants);
    // Bound before the call below, which draws with whatever textures are set.
    texture.bind(t.device()->device(), t.device()->context(), 0);
    drawBoundTextures(t, *ps, rect);
}

void drawColour(OffscreenTarget &t, const ZVRectangle &rect, float r, float g, float b, float a)
{
    ZvD3DData &d = *t.data;
    const float colour[4] = {r, g, b, a};
    d.m_PS_Color->setConstants(0, colour);
    d.m_VB_Position->setQuad(rect);
    d.m_VB_Position->bind(0, 0);
    d.m_VS_Color->bind();
    d.m_PS_Color->bind();
    d.m_VB_Position->draw(4, 0);
}

std::vector<uint8_t> solid(int width, int height, Bgra colour)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.b;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.r;
        pixels[i + 3] = colour.a;
    }
    return pixels;
}

void savePicture(const std::vector<uint8_t> &bgra, int width, int height, const QString &name)
{
    QString root = qEnvironmentVariable("VELAMOR_BUILD_DIR");
    if (root.isEmpty()) root = QDir::currentPath();
    const QString folder = root + "/test-output/render";
    QDir().mkpath(folder);
    // The image uses the caller's bytes without copying them. Format_ARGB32 is B, G, R, A in
    // memory on a little-endian machine.
    QImage image(bgra.data(), width, height, width * 4, QImage::Format_ARGB32);
    // Small pictures are enlarged, pixel for pixel, so that they can be seen.
    const int factor = std::max(1, 256 / std::max(width, height));
    // A 64 x 36 picture gets factor 256 / 64 = 4 and becomes 256 x 144. From a longer side of 129
    // on, the factor is 1.
    if (factor > 1) image = image.scaled(width * factor, height * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    image.save(folder + "/" + name + ".png");
}

} // namespace rendertest
