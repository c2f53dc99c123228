// Animated image elements drawn through a real scene: zones on an off-screen target
// under Mesa, the scene's passes driving the element's frame clock, pixels read back.
#include "support/imaging/imagetestsupport.h"
#include "support/manualclock.h"
#include "support/testenvironment.h"
#include "zonescene.h"

#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvimagethread.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace drawtest;
using namespace imagetest;

namespace {

// Red, green and blue for 250 ms each (4 frames a second, the rate every frame takes):
// frame i shows while the elapsed time (mod 750) is above the end of frame i - 1 and not
// above its own end.
const std::vector<std::array<int, 3>> kColours = {{{255, 0, 0}}, {{0, 255, 0}}, {{0, 0, 255}}};
const std::vector<int> kHundredths = {25, 25, 25};
const std::vector<int> kEnds = {250, 500, 750};

int frameAt(int elapsedMs)
{
    const int t = (elapsedMs % kEnds.back() + kEnds.back()) % kEnds.back();
    for (size_t i = 0; i < kEnds.size(); ++i)
        if (t <= kEnds[i]) return int(i);
    return 0;
}

// The frame whose colour the pixel shows, or -1.
int frameOfColour(Bgra pixel)
{
    for (size_t i = 0; i < kColours.size(); ++i) {
        const auto near = [](int a, int e) { return std::abs(a - e) < 40; };
        if (near(pixel.r, kColours[i][0]) && near(pixel.g, kColours[i][1]) && near(pixel.b, kColours[i][2]))
            return int(i);
    }
    return -1;
}

class ImageSceneTest : public testing::Test, protected ZoneScene
{
protected:
    void SetUp() override
    {
        resetLibrary();
        ZvTextureManager::instance().start();
        ASSERT_TRUE(ZvTextureManager::instance().isRunning());
        gif = dir.filePath("timed.gif");
        ASSERT_TRUE(makeTimedGif(gif, kColours, kHundredths, 64, 48));
        element = std::make_shared<ZvImageElement>(gif.toStdWString(), 64, 48, 3);
        element->init();
    }
    void TearDown() override
    {
        scene.reset();
        element.reset();
        resetLibrary();
    }

    ZvZonePtr addZone(int x, int y, int w, int h) { return show(element, x, y, w, h); }

    // Passes until the pixel at (x, y) shows the frame.
    bool passUntil(int frame, int x, int y)
    {
        return ZoneScene::passUntil([&](const Picture &p) { return frameOfColour(p.at(x, y)) == frame; });
    }

    testenv::TempDir dir;
    QString gif;
    std::shared_ptr<ZvImageElement> element;
};

} // namespace

TEST_F(ImageSceneTest, ZoneShowsTheFrameOfTheChosenTimes)
{
    addZone(20, 10, 120, 80);
    // Placed in a zone the element is prepared (an event of its own), and shows its first
    // frame once its worker has made it; stopped, it shows nothing, whatever its worker
    // made before.
    ASSERT_TRUE(testenv::waitUntil([&] { return element->getPlayState(0) == 11; }, 20000));
    element->stop(0, true, false);
    ASSERT_EQ(element->getPlayState(0), 10);
    EXPECT_EQ(frameOfColour(pass().at(80, 50)), -1) << "stopped: the zone stays empty";
    element->play(0);
    ASSERT_TRUE(passUntil(0, 80, 50));
    ASSERT_EQ(element->thread(0)->cycleLength(), 750);

    // Held still, each chosen time shows its frame, and only inside the zone.
    element->pause(0);
    for (int ms : {450, 100, 1000, 499, 501, 750 + 420, 5 * 750 + 749}) {
        element->seek(0, ms);
        EXPECT_TRUE(passUntil(frameAt(ms), 80, 50)) << "at " << ms << " ms";
        const Picture picture = pass();
        const Bgra inside = picture.at(80, 50);
        EXPECT_EQ(picture.count(inside, 22, 12, 138, 88), 116 * 76) << "at " << ms << " ms";
        EXPECT_EQ(picture.count(inside, 150, 0, 200, 100), 0) << "outside the zone";
        EXPECT_EQ(element->getPosition(0), ms) << "paused, the passes leave the time alone";
    }

    // Playing, each pass shows the frame of its time once the texture thread has handed
    // it over. The test moves the worker's clock, so that a slow machine sees the same times.
    const auto clock = std::make_shared<ManualClock>();
    element->thread(0)->setClock(clock);
    element->seek(0, 0);
    ASSERT_TRUE(passUntil(0, 80, 50));
    element->play(0);
    std::vector<int> order;
    int mismatches = 0, samples = 0;
    for (int step = 0; step * 50 < 2 * 750 + 200; ++step) {
        clock->advance(std::chrono::milliseconds(50));
        pass(); // counts the step; the passes that follow count nothing
        const int position = element->getPosition(0);
        if (!passUntil(frameAt(position), 80, 50)) {
            ++mismatches;
            ADD_FAILURE() << "at " << position << " ms frame " << frameOfColour(pass().at(80, 50)) << " is shown";
        }
        EXPECT_EQ(element->getPosition(0), position) << "the time stands while the clock does";
        const int shown = frameOfColour(pass().at(80, 50));
        ASSERT_NE(shown, -1);
        ++samples;
        if (order.empty() || order.back() != shown) order.push_back(shown);
    }
    EXPECT_GT(samples, 10);
    EXPECT_EQ(mismatches, 0);
    // Red, green, blue, twice, each once per cycle.
    ASSERT_GE(order.size(), 5u);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 3) << i;
}

TEST_F(ImageSceneTest, TwoZonesOfOneElementAdvanceItOncePerPass)
{
    addZone(0, 0, 90, 100);
    addZone(110, 0, 90, 100);
    element->play(0);
    ASSERT_TRUE(passUntil(0, 45, 50));
    const auto thread = element->thread(0);

    // Within one cycle, from its start. The wall time of the passes is bracketed:
    // one timer starts before the seek, the other after it.
    QElapsedTimer sinceBeforeSeek;
    sinceBeforeSeek.start();
    element->seek(0, 0);
    QElapsedTimer wall;
    wall.start();
    qint64 beforeLastPass = 0, afterLastPass = 0;
    const int startRequested = thread->requestedCount();
    int frameChanges = 0, exactEnds = 0, lastWanted = 0, splitPasses = 0;
    while (wall.elapsed() < 700) {
        beforeLastPass = wall.elapsed();
        const Picture picture = pass();
        afterLastPass = sinceBeforeSeek.elapsed();
        EXPECT_TRUE(element->playSettings(0)->started.load()) << "the pass marks the element";
        const int position = element->getPosition(0);
        const int wanted = frameAt(position);
        if (wanted != lastWanted) ++frameChanges;
        // Reaching a frame's end exactly asks for the frame of that time, the same one.
        if (std::find(kEnds.begin(), kEnds.end(), position) != kEnds.end()) ++exactEnds;
        lastWanted = wanted;
        // Both zones show one picture, the same texture drawn twice, unless the texture
        // thread published the next frame between the two draws.
        if (!(picture.at(45, 50) == picture.at(155, 50))) ++splitPasses;
        QThread::msleep(20);
    }
    const int advanced = element->getPosition(0);
    // The clock follows the wall clock, not twice it, and each frame change asks for one
    // new picture.
    EXPECT_TRUE(cycleTimeWithin(advanced, beforeLastPass, afterLastPass, 750))
        << advanced << " ms after " << beforeLastPass << " to " << afterLastPass << " ms";
    EXPECT_GE(frameChanges, 2);
    const int requests = thread->requestedCount() - startRequested;
    EXPECT_GE(requests, frameChanges);
    EXPECT_LE(requests, frameChanges + exactEnds);
    EXPECT_LE(splitPasses, requests);
}
