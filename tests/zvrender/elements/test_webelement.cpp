// The web element's capture path without a browser: a capture window that the test fills
// stands in for the browser window's grabbed pictures.
#include "support/manualclock.h"
#include "support/testenvironment.h"

#include "zvrender/elements/zvcapturewindow.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/elements/zvwebthread.h"
#include "zvrender/elements/zvwindowcaptured3d.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using testenv::waitUntil;

namespace {

QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class WebElementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZvTextureManager::instance().start();
        m_start = startWebViewHook;
        m_erase = eraseWebViewHook;
        startWebViewHook = [this](std::shared_ptr<ZvElement>) { ++starts; };
        eraseWebViewHook = [this](std::shared_ptr<ZvElement>) { ++erases; };
        page = std::make_shared<ZvWebElement>(L"file:///nowhere.html");
        page->init();
        page->thread(0)->setClock(clock);
    }
    void TearDown() override
    {
        page.reset();
        startWebViewHook = m_start;
        eraseWebViewHook = m_erase;
    }

    // One scene pass on the real-time canvas.
    bool pass()
    {
        page->setStarted(false, 0);
        return page->beginPlay(0);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ZvWebElement> page;
    int starts = 0;
    int erases = 0;

private:
    std::function<void(std::shared_ptr<ZvElement>)> m_start, m_erase;
};

TEST_F(WebElementTest, CapturesAtMostOncePer16Ms)
{
    auto window = std::make_shared<ZvCaptureWindow>();
    page->setCaptureWindow(0, window);
    page->play(0);
    EXPECT_EQ(starts, 1) << "playing asks the user interface for the browser window";
    const auto thread = page->thread(0);

    ASSERT_TRUE(window->publish(solid(32, 16, qRgb(0, 200, 0))));
    pass();
    pass();
    // A request the thread has not served yet is served with the newest picture.
    ASSERT_TRUE(waitUntil([&] { return thread->captureCount() == 1; }));
    clock->advance(8ms);
    ASSERT_TRUE(window->publish(solid(32, 16, qRgb(0, 0, 200))));
    pass();
    clock->advance(7ms);
    pass();
    EXPECT_EQ(thread->requestCount(), 1) << "passes within 16 ms of a capture take nothing";
    clock->advance(1ms);
    pass();
    EXPECT_EQ(thread->requestCount(), 2);
    clock->advance(40ms);
    pass();
    EXPECT_EQ(thread->requestCount(), 2) << "nothing new was published";
    ASSERT_TRUE(waitUntil([&] { return thread->captureCount() == 2; }));
    EXPECT_EQ(thread->tickCount(), 6);
}

TEST_F(WebElementTest, ThreadSleepsWhileThereIsNoWindow)
{
    page->play(0);
    const auto thread = page->thread(0);
    ASSERT_TRUE(waitUntil([&] { return thread->idleLookCount() > 0; })) << "the thread reached its wait";
    // The worker is launched before play clears its halt, so it may look once more for
    // that on its own time: a wake-up of the test's, answered, leaves nothing pending.
    const int settling = thread->idleLookCount();
    thread->wake();
    ASSERT_TRUE(waitUntil([&] { return thread->idleLookCount() > settling; })) << "the thread answered a wake-up";
    const int looks = thread->idleLookCount();
    const double cpuBefore = testenv::threadCpuMs(thread->nativeHandle());
    for (int i = 0; i < 3000; ++i) {
        clock->advance(16ms);
        pass();
    }
    // A window that is closed counts as none.
    auto closed = std::make_shared<ZvCaptureWindow>();
    closed->publish(solid(8, 8, qRgb(1, 2, 3)));
    closed->close();
    page->setCaptureWindow(0, closed);
    for (int i = 0; i < 100; ++i) {
        clock->advance(16ms);
        pass();
    }
    // A pass that woke the thread would make thousands of looks; a condition variable may
    // still wake a sleeper now and then of itself (glibc's can, after a run of wake-ups).
    EXPECT_LE(thread->idleLookCount() - looks, 2) << "no pass woke the thread";
    EXPECT_EQ(thread->requestCount(), 0);
    EXPECT_EQ(thread->captureCount(), 0);
    const double cpuAfter = testenv::threadCpuMs(thread->nativeHandle());
    ASSERT_GE(cpuBefore, 0.0);
    EXPECT_LT(cpuAfter - cpuBefore, 50.0) << "the thread slept through 3100 passes";
}

TEST_F(WebElementTest, SizeChangeMakesNewTexture)
{
    auto window = std::make_shared<ZvCaptureWindow>();
    page->setCaptureWindow(0, window);
    page->play(0);
    const auto thread = page->thread(0);
    window->publish(solid(64, 32, qRgb(255, 0, 0)));
    pass();
    ASSERT_TRUE(waitUntil([&] { return thread->frontTexture() != nullptr; }));
    const auto first = thread->frontTexture();
    EXPECT_EQ(first->width(), 64);
    EXPECT_EQ(first->height(), 32);
    window->publish(solid(40, 20, qRgb(0, 0, 255)));
    clock->advance(16ms);
    pass();
    ASSERT_TRUE(waitUntil([&] {
        const auto front = thread->frontTexture();
        return front && front->width() == 40;
    }));
    EXPECT_EQ(thread->frontTexture()->height(), 20);
    EXPECT_NE(thread->frontTexture(), first);
}

// A window that goes while the threads hold it: captures fail, nothing crashes, and the
// thread carries on with the next window.
TEST_F(WebElementTest, ClosedWindowIsRefused)
{
    ZvWindowCaptureD3D capturer;
    auto window = std::make_shared<ZvCaptureWindow>();
    struct Case
    {
        const char *what;
        std::shared_ptr<ZvCaptureWindow> window;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no window", nullptr, [] {}},
        {"no picture yet", window, [] {}},
        {"hidden", window, [&] { window->publish(solid(4, 4, 0)); window->setVisible(false); }},
        {"minimised", window, [&] { window->setVisible(true); window->setMinimised(true); }},
        {"closed", window, [&] { window->setMinimised(false); window->close(); }},
    };
    uint64_t calls = 0;
    for (const Case &c : cases) {
        c.prepare();
        const auto result = capturer.captureWindow(c.window);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.width, 0) << c.what;
        EXPECT_EQ(result.picture.bytes, nullptr) << c.what;
        EXPECT_EQ(result.captureNumber, ++calls) << c.what;
        EXPECT_EQ(capturer.failureCount(), calls) << c.what;
    }
    EXPECT_FALSE(window->publish(solid(4, 4, 0))) << "a closed window takes no more pictures";

    auto fresh = std::make_shared<ZvCaptureWindow>();
    fresh->publish(solid(6, 3, qRgb(9, 8, 7)));
    const auto result = capturer.captureWindow(fresh);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.width, 6);
    EXPECT_EQ(result.height, 3);
    const uint8_t *bgra = result.picture.bytes.get();
    EXPECT_EQ(int(bgra[0]), 7);
    EXPECT_EQ(int(bgra[1]), 8);
    EXPECT_EQ(int(bgra[2]), 9);
}

// Captures go into three slot buffers in turn, made once per size: the texture thread
// reads one while the next is written, and a picture still held is never written over.
TEST_F(WebElementTest, CapturesTakeThreeSlotsInTurn)
{
    ZvWindowCaptureD3D capturer;
    auto window = std::make_shared<ZvCaptureWindow>();
    int shade = 0;
    // The browser grabs a new picture before every capture.
    const auto capture = [&](int width = 8) {
        ++shade;
        EXPECT_TRUE(window->publish(solid(width, 4, qRgb(shade, 2 * shade, 3 * shade))));
        return capturer.captureWindow(window);
    };
    const auto blueOf = [](const ZvWindowCaptureD3D::CaptureResult &r) { return int(r.picture.bytes.get()[0]); };

    auto held = capture(); // kept, as a queued upload keeps it
    std::vector<const uint8_t *> released;
    for (int i = 0; i < 2; ++i) released.push_back(capture().picture.bytes.get());
    const auto again = capture();
    EXPECT_EQ(held.slot, 0);
    EXPECT_EQ(again.slot, 0);
    EXPECT_NE(again.picture.bytes.get(), held.picture.bytes.get()) << "a held picture gets no new contents";
    EXPECT_EQ(blueOf(held), 3);
    EXPECT_EQ(blueOf(again), 12);

    // Slots 1 and 2, let go, are written again in place.
    const auto second = capture();
    const auto third = capture();
    EXPECT_EQ(second.slot, 1);
    EXPECT_EQ(third.slot, 2);
    EXPECT_EQ(second.picture.bytes.get(), released[0]);
    EXPECT_EQ(third.picture.bytes.get(), released[1]);
    EXPECT_EQ(blueOf(second), 15);

    // A window grown wider gets a slot of its new size at the next capture.
    const auto wider = capture(12);
    EXPECT_EQ(wider.slot, 0);
    EXPECT_EQ(wider.width, 12);
    EXPECT_EQ(wider.picture.width, 12);
    EXPECT_EQ(blueOf(wider), 21);
    EXPECT_EQ(capturer.captureCount(), 7u);
    EXPECT_EQ(capturer.failureCount(), 0u);
}

TEST_F(WebElementTest, WindowWithdrawnWhileCapturing)
{
    page->play(0);
    const auto thread = page->thread(0);
    for (int round = 0; round < 20; ++round) {
        auto window = std::make_shared<ZvCaptureWindow>();
        page->setCaptureWindow(0, window);
        window->publish(solid(16 + round, 16, qRgb(round, 0, 0)));
        clock->advance(16ms);
        pass();
        window->close();
        page->setCaptureWindow(0, nullptr);
        window.reset();
    }
    ASSERT_TRUE(waitUntil([&] { return thread->idleLookCount() > 0 && !thread->isHalted(); }));
    EXPECT_LE(thread->captureCount(), 20);
}

TEST_F(WebElementTest, PlayModesAndStops)
{
    // Without an end the elapsed time starts again every 6 s.
    page->play(0);
    EXPECT_EQ(page->getDuration(0), 6000);
    clock->advance(5990ms);
    pass();
    EXPECT_EQ(page->getPosition(0), 5990);
    clock->advance(10ms);
    EXPECT_TRUE(pass());
    EXPECT_EQ(page->getPosition(0), 0);
    EXPECT_FALSE(page->isFinished(0));

    // By duration: finished once 10 s were counted; paused time does not count.
    page->setPlayMode(1, 0);
    page->setPlayDuration(0, 10000);
    EXPECT_EQ(page->getDuration(0), 10000);
    clock->advance(6000ms);
    pass();
    page->pause(0);
    clock->advance(60000ms);
    pass();
    EXPECT_FALSE(page->isFinished(0));
    page->play(0);
    clock->advance(4000ms);
    EXPECT_FALSE(pass());
    EXPECT_TRUE(page->isFinished(0));

    // The rules: no play count, no stop at the last frame; an end other than a loop
    // ends play without end.
    const int mode = page->playSettings(0)->playMode.load();
    page->setPlayMode(2, 0);
    EXPECT_EQ(page->playSettings(0)->playMode.load(), mode);
    const int end = page->playSettings(0)->modeEnd.load();
    page->setModeEnd(1, 0);
    EXPECT_EQ(page->playSettings(0)->modeEnd.load(), end);
    page->setPlayMode(0, 0);
    page->setModeEnd(3, 0);
    EXPECT_EQ(page->playSettings(0)->playMode.load(), 1);

    // Only a stop that unloads closes the browser window.
    page->stop(0, true, false);
    page->close(0);
    EXPECT_EQ(erases, 0);
    page->stop(0, true, true);
    EXPECT_EQ(erases, 1);
    EXPECT_EQ(page->getPlayState(0), 10);
}

} // namespace
