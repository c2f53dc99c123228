// The vertical blank: its stand-in timer, and presents that wait for it on a window
// whose driver offers none (software rendering under Xvfb).
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvvblanktimer.h"

#include <QWindow>
#include <QtTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace std::chrono;

// Checks the timer's arithmetic on fixed times first, then the pacing of real presents in a shown
// window. Ticks are counted from one shared epoch, so the expected ones are exact. The presents
// run on the wall clock, where a loaded machine can add delay, so they are tested against a lower
// bound.
TEST(VBlankTimer, TicksOnOneGridAtTheRefreshRate)
{
    ZvVBlankTimer timer(50.0);
    EXPECT_EQ(timer.period(), milliseconds(20));
    const auto origin = ZvVBlankTimer::epoch();
    EXPECT_EQ(timer.nextTick(origin), origin + milliseconds(20)) << "strictly after";
    EXPECT_EQ(timer.nextTick(origin + milliseconds(19)), origin + milliseconds(20));
    // At 41 ms two periods of 20 ms have passed, so the next tick is the third, at 60 ms.
    EXPECT_EQ(timer.nextTick(origin + milliseconds(41)), origin + milliseconds(60));
    ZvVBlankTimer other(50.0);
    EXPECT_EQ(other.nextTick(origin + milliseconds(41)), timer.nextTick(origin + milliseconds(41)))
        << "every window sees the same blanks";

    // Rates out of range fall back to 60 Hz. NaN is in the list because every ordered comparison
    // with it is false, so a careless range check would let it through.
    for (double bad : {0.0, -60.0, 5000.0, std::nan("")}) {
        timer.setRefreshRate(bad);
        EXPECT_EQ(timer.refreshRate(), 60.0) << bad;
    }
    timer.setRefreshRate(144.0);
    const double periodMs = duration<double, std::milli>(timer.period()).count();
    // 1000 / 144 is about 6.944 ms and not a whole number of nanoseconds; the tolerance of 1e-6 ms
    // is one nanosecond.
    EXPECT_NEAR(periodMs, 1000.0 / 144, 1e-6);
}

TEST(VBlankTimer, PresentsThatWaitForTheBlankComeAtMostOncePerTick)
{
    QWindow window;
    window.resize(32, 24);
    ZvD3DData data;
    ASSERT_TRUE(data.initWindow(&window, 32, 24));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto device = data.m_D3DResource;
    device->setRefreshRate(100.0);
    EXPECT_FALSE(device->hasVBlank()) << "Xvfb has no vertical blank; the timer stands in";

    // Each present waits for a tick of its own, so ten take at least nine periods.
    const auto start = steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        device->beginFrame(0x000000, 3);
        device->endFrame(1);
    }
    EXPECT_GE(steady_clock::now() - start, milliseconds(90));

    const auto waited = steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        device->beginFrame(0x000000, 3);
        device->presentAfterVBlank();
    }
    // The first wait may end almost at once if a tick is near, so five presents guarantee four
    // full periods of 10 ms.
    EXPECT_GE(steady_clock::now() - waited, milliseconds(40));
}
