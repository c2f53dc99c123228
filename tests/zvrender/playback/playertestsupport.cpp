/*
 * Gives the player tests an off-screen place to draw and a way to check the picture. makeCanvas
 * builds the device, its render target and a quad over the whole target; drawAndReadCentre then
 * runs one frame on that device around the test's draw call and copies the target back to memory.
 * The canvas has to exist before anything is drawn, and its size fixes both the viewport and the
 * read-back buffer.
 */
#include "playertestsupport.h"

#include "support/testenvironment.h"

#include "zvrender/elements/zvvideoelement.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace playertest {

Canvas makeCanvas(int width, int height)
{
    // Keep Mesa's driver loaded until the process ends, so that the leak check at exit can
    // name (and the suppressions recognise) what the driver still holds.
    for (const char *driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(driver, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    Canvas c;
    c.width = width;
    c.height = height;
    c.data = std::make_unique<ZvD3DData>();
    c.data->initOffscreen();
    const std::shared_ptr<ZvD3DResource> device = c.data->m_D3DResource;
    c.target = std::make_shared<ZvD3DTexture>(0);
    c.target->init(device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    device->setRenderTargetTexture(c.target);
    device->createDepthStencil(uint32_t(width), uint32_t(height));
    device->createStates();
    device->setViewport(0, 0, uint32_t(width), uint32_t(height));
    c.quad = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    c.quad->create(device, nullptr, 24, 4);
    ZVRectangle whole;
    // Corners run clockwise from the top left, with y pointing up, and -1 to 1 spans the whole
    // target.
    whole[0] = {-1, 1};
    whole[1] = {1, 1};
    whole[2] = {1, -1};
    whole[3] = {-1, -1};
    c.quad->setTexturedQuad(whole);
    return c;
}

uint32_t Canvas::drawAndReadCentre(const std::function<bool()> &draw, bool *drawn)
{
    const std::shared_ptr<ZvD3DResource> device = data->m_D3DResource;
    device->makeCurrent();
    device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
    const bool result = draw();
    // Callers that only want the pixel pass no drawn pointer.
    if (drawn) *drawn = result;
    device->endFrame(0);
    // Four bytes a pixel, rows without padding; the frame has ended before it is read.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    target->readPixels(pixels.data());
    // For a 64 x 48 canvas this is row 24, column 32: (24 * 64 + 32) * 4 = byte 6272.
    const uint8_t *p = pixels.data() + (size_t(height / 2) * width + width / 2) * 4;
    // Blue lands in the lowest byte, whatever the machine's byte order: opaque red, bytes 0, 0,
    // 255, 255, gives 0xFFFF0000.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::shared_ptr<ZvVideoElement> videoElement(const std::wstring &path, int width, int height, int totalMs)
{
    auto element = std::make_shared<ZvVideoElement>(path, width, height, 5);
    element->setTotalTime(totalMs);
    return element;
}

bool waitFor(const std::function<bool()> &pred, double seconds)
{
    // Whole milliseconds, the fraction cut off: 0.25 s becomes 250.
    return testenv::waitUntil(pred, int(seconds * 1000));
}

} // namespace playertest

