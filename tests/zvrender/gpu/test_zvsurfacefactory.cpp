// Surfaces are made on the GUI thread for devices made on other threads; a GUI thread
// that does not answer makes the device fail instead of hanging its caller.
#include "rendertestsupport.h"

#include "zvrender/gpu/zvsurfacefactory.h"

#include <QCoreApplication>
#include <QOffscreenSurface>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// Runs the GUI thread's events until done is set.
void serveGuiUntil(const std::atomic<bool> &done)
{
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
}

} // namespace

TEST(ZvSurfaceFactory, DevicesAreMadeAndUsedOnWorkerThreads)
{
    std::atomic<bool> done{false};
    uint8_t red = 0;
    std::thread worker([&] {
        {
            ZvD3DData data;
            data.initOffscreen(); // the surface comes from the GUI thread
            const auto device = data.m_D3DResource;
            auto target = std::make_shared<ZvD3DTexture>(0);
            if (device->isCreated() && target->init(device, nullptr, 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM) &&
                device->setRenderTargetTexture(target)) {
                device->createStates();
                device->setViewport(0, 0, 4, 4);
                device->beginFrame(0xFF0000, ZV_ADDRESS_CLAMP);
                std::vector<uint8_t> pixels(4 * 4 * 4);
                if (target->readPixels(pixels.data())) red = pixels[2];
            }
        } // the surface goes back to the GUI thread to be destroyed
        done = true;
    });
    serveGuiUntil(done);
    worker.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(red, 255 * 255 / 256);
}

TEST(ZvSurfaceFactory, ABusyGuiThreadMakesTheCallerGiveUp)
{
    std::shared_ptr<QOffscreenSurface> surface;
    std::thread worker([&] { surface = ZvSurfaceFactory::instance().createOffscreenSurface(200); });
    worker.join(); // the GUI thread does not serve events meanwhile
    EXPECT_FALSE(surface);
    // The late answer is destroyed when the GUI thread gets to it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    auto device = std::make_shared<ZvD3DResource>();
    std::atomic<bool> made{true};
    std::thread creator([&] { made = device->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN); });
    creator.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(made.load());
    EXPECT_FALSE(device->isCreated());
}
