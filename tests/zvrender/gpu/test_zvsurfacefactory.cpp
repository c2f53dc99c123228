// Surfaces are made on the GUI thread for devices made on other threads; a GUI thread
// that does not answer makes the device fail instead of hanging its caller; a surface
// given back while the application goes is still destroyed.
#include "support/gpu/rendertestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/gpu/zvsurfacefactory.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <cstdio>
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

// The child run of the exit test: a thread holds a surface the GUI thread made for it
// and gives it back only once the application's exit routines have begun.
constexpr const char *kExitChildVariable = "VELAMOR_SURFACE_EXIT_CHILD";
std::thread *s_holder = nullptr;
std::atomic<bool> s_giveBack{false};

// Registered before the factory exists, so it runs after the factory's exit routine.
void giveBackWhileTheApplicationGoes()
{
    s_giveBack = true;
    s_holder->join();
    delete s_holder;
    s_holder = nullptr;
    std::fprintf(stderr, "surface given back while the application went\n");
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

// A worker that gives its surface back while the application object goes (its exit
// routines under way, no event served any more) must not leave it to the leak check. The
// application's end is the test, so it runs in a child copy of this program.
TEST(ZvSurfaceFactory, ASurfaceGivenBackWhileTheApplicationGoesIsDestroyed)
{
    if (qEnvironmentVariableIntValue(kExitChildVariable) == 1) {
        qAddPostRoutine(&giveBackWhileTheApplicationGoes);
        std::atomic<bool> made{false};
        s_holder = new std::thread([&made] {
            std::shared_ptr<QOffscreenSurface> surface = ZvSurfaceFactory::instance().createOffscreenSurface(60000);
            made = bool(surface);
            while (!s_giveBack) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        ASSERT_TRUE(testenv::waitServing([&] { return made.load(); }, 60000));
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kExitChildVariable, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ZvSurfaceFactory.ASurfaceGivenBackWhileTheApplicationGoesIsDestroyed"});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QByteArray said = child.readAllStandardOutput() + child.readAllStandardError();
    EXPECT_TRUE(said.contains("surface given back while the application went")) << said.right(4000).toStdString();
    EXPECT_FALSE(said.contains("LeakSanitizer")) << said.right(4000).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << said.right(4000).toStdString();
}
