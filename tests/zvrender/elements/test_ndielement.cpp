// The NDI element against a sender of our NDI layer on loopback: its pictures in a zone,
// a source that goes for longer than the data time-out and comes back, a source that
// lies (a Python script), and a paused element whose source never sent anything.
#include "liveelementtest.h"
#include "zonescene.h"

#include "support/elementevents.h"
#include "support/manualclock.h"
#include "support/ndiloopback.h"

#include "zvrender/element/zvelementbase.h"
#include "zvrender/elements/zvndielement.h"
#include "zvrender/elements/zvndireceiver.h"
#include "zvrender/elements/zvndithread.h"
#include "platform/ndi/ndiruntime.h"

#include <QProcess>
#include <QTest>

#include <chrono>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace pt = boost::property_tree;
using namespace drawtest;

namespace {

const Bgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

// The zone at (20, 10), 120 x 80, shows the four quadrants of the pattern.
bool showsQuadrants(const Picture &p)
{
    return p.at(50, 30) == kRed && p.at(110, 30) == kGreen && p.at(50, 70) == kBlue && p.at(110, 70) == kWhite;
}

class NdiElementTest : public LiveElementTest<liveNdiCount>
{
protected:
    void SetUp() override
    {
        testenv::useOwnNdiDiscoveryPort();
        LiveElementTest<liveNdiCount>::SetUp();
    }

    static std::shared_ptr<ZvNDIElement> element(const std::string &name, const std::string &url)
    {
        auto made = std::make_shared<ZvNDIElement>(std::wstring(L"ndi"), 640, 360, 1);
        made->init();
        made->setSource(name, url);
        return made;
    }

    // Waits until the worker has taken `more` pictures beyond what it had.
    static bool receivesMore(ZoneScene &view, const std::shared_ptr<ZvNDIThread> &worker, int more)
    {
        const int from = worker->receivedCount();
        return view.passUntil([&](const Picture &) { return worker->receivedCount() >= from + more; }, 30000, 20);
    }
};

TEST_F(NdiElementTest, AZoneShowsTheSendersPicturesAsTheyCome)
{
    testenv::NdiTestSender sender(testenv::uniqueName("zone"));
    ASSERT_TRUE(sender.sender());
    ZoneScene view;
    auto ndi = element(sender.sender()->sourceName(), sender.sender()->url());
    view.show(ndi);
    ndi->play(0);
    ASSERT_TRUE(view.passUntil(showsQuadrants)) << "the pattern never reached the zone";
    const auto worker = ndi->thread(0);
    EXPECT_EQ(worker->status(), ZvNDIThread::StatusConnected);
    EXPECT_TRUE(receivesMore(view, worker, 45));
    EXPECT_GT(ndi->getFrameRate(0), 0);
    const NdiReceiveStatistics stats = worker->statistics();
    EXPECT_TRUE(stats.connected);
    EXPECT_EQ(stats.sourceName, sender.sender()->sourceName());
    EXPECT_GT(stats.lastVideoTimestamp, 0);
    // The element's size stays what was probed when it was made.
    EXPECT_EQ(ndi->getWidth(), 640);
    ndi->stop(0, true, false);
}

TEST_F(NdiElementTest, ASourceThatGoesPastTheTimeOutAndComesBackIsShownAgainAtFullRate)
{
    const std::string name = testenv::uniqueName("returning");
    auto sender = std::make_unique<testenv::NdiTestSender>(name, 64, 36);
    const std::string sourceName = sender->sender()->sourceName();
    ZoneScene view;
    auto ndi = element(sourceName, sender->sender()->url());
    view.show(ndi);
    ndi->play(0);
    ASSERT_TRUE(view.passUntil(showsQuadrants));
    const auto worker = ndi->thread(0);

    sender.reset();
    // Past the data time-out (5 s without a picture).
    const auto silentFor = [&] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - worker->statistics().lastVideoTimeNs;
    };
    ASSERT_TRUE(view.passUntil([&](const Picture &) { return silentFor() > 6000000000LL; }, 60000, 50));
    // The zone keeps the last picture.
    EXPECT_TRUE(showsQuadrants(view.pass()));

    // Back, on another port: found under its name, and every picture is taken again.
    testenv::NdiTestSender back(name, 64, 36);
    EXPECT_TRUE(receivesMore(view, worker, 60));
    EXPECT_TRUE(view.passUntil([&](const Picture &) { return worker->isConnected(); }));
    EXPECT_EQ(worker->status(), ZvNDIThread::StatusConnected);
    ndi->stop(0, true, false);
}

TEST_F(NdiElementTest, ASourceThatLiesIsDroppedAndTheZoneShowsItsGoodPictures)
{
    QProcess hostile;
    const std::string url = testenv::startHostileSource(hostile, VELAMOR_NDI_TEST_DIR);
    ASSERT_FALSE(url.empty());

    ZoneScene view;
    auto ndi = element("hostile", url);
    view.show(ndi);
    ndi->play(0);
    EXPECT_TRUE(view.passUntil(showsQuadrants, 60000)) << "no good picture after the lies";
    EXPECT_TRUE(receivesMore(view, ndi->thread(0), 10));
    ndi->stop(0, true, false);
    hostile.kill();
    hostile.waitForFinished();
}

TEST_F(NdiElementTest, APausedElementWithoutAPictureWaitsInsteadOfSpinning)
{
    ZoneScene view;
    // Nobody serves this address and nobody announces the name.
    auto ndi = element(testenv::uniqueName("silent"), "127.0.0.1:9");
    view.show(ndi);
    // The zone's prepare, applied late, would restart the worker after the pause below.
    ASSERT_TRUE(testenv::flushElementEvents(*ndi));
    ndi->play(0);
    const auto worker = ndi->thread(0);
    ASSERT_TRUE(testenv::waitUntil([&] { return worker->isConnected(); }));
    ndi->pause(0);
    ASSERT_TRUE(testenv::waitUntil([&] { return worker->haltedPassCount() >= 1; }));
    const int passes = worker->haltedPassCount();
    QTest::qWait(300);
    EXPECT_EQ(worker->haltedPassCount(), passes);
    EXPECT_FALSE(worker->frontTexture());
    // Nothing shown but the loading picture, which the test tree does not hold.
    ndi->play(0);
    EXPECT_FALSE(worker->isHalted());
    ndi->stop(0, true, false);
}

TEST_F(NdiElementTest, ASourceWithoutANameIsNeverConnected)
{
    auto ndi = element("", "");
    ndi->prepare(0);
    const auto worker = ndi->thread(0);
    QTest::qWait(200);
    EXPECT_FALSE(worker->isConnected());
    EXPECT_NE(worker->status(), ZvNDIThread::StatusConnected);
}

// A source that stays away: the loss is said when the data time-out is first seen and
// again about every 5 s while it lasts, and anew after the source came back and went.
TEST_F(NdiElementTest, ALostSourceIsSaidAboutEveryFiveSeconds)
{
    auto time = std::make_shared<ManualClock>();
    ZvNDIReceiver receiver;
    receiver.setClock(time);
    // Nobody serves this address: no picture ever comes.
    ASSERT_TRUE(receiver.connect("", "127.0.0.1:9", NdiReceiveSettings()));
    const struct
    {
        int atMs; // since the last picture
        bool connected;
        int lines;
    } looks[] = {{4900, true, 0}, {5100, false, 1}, {7000, false, 1}, {10200, false, 2},
                 {12000, false, 2}, {15300, false, 3}};
    int sinceMs = 0;
    testing::internal::CaptureStdout();
    std::vector<std::pair<bool, int>> seen;
    const auto lines = [](const std::string &text) {
        int n = 0;
        for (size_t at = text.find("NDI连接超时"); at != std::string::npos; at = text.find("NDI连接超时", at + 1)) ++n;
        return n;
    };
    std::string said;
    for (const auto &look : looks) {
        time->advance(std::chrono::milliseconds(look.atMs - sinceMs));
        sinceMs = look.atMs;
        const bool connected = receiver.checkConnection();
        said += testing::internal::GetCapturedStdout();
        seen.emplace_back(connected, lines(said));
        testing::internal::CaptureStdout();
    }
    // Back for a moment, then gone again: said once more after another 5 s.
    receiver.touch();
    const bool back = receiver.checkConnection();
    time->advance(std::chrono::milliseconds(5100));
    const bool goneAgain = receiver.checkConnection();
    said += testing::internal::GetCapturedStdout();
    for (size_t i = 0; i < std::size(looks); ++i) {
        EXPECT_EQ(seen[i].first, looks[i].connected) << looks[i].atMs;
        EXPECT_EQ(seen[i].second, looks[i].lines) << looks[i].atMs;
    }
    EXPECT_TRUE(back);
    EXPECT_FALSE(goneAgain);
    EXPECT_EQ(lines(said), 4) << said;
}

TEST_F(NdiElementTest, TheXmlKeepsTheSourceAndTheThumbnailIsTheNdiPicture)
{
    auto ndi = element("host (Screen1)", "127.0.0.1:5961");
    ndi->setSize(1920, 1080);
    pt::wptree node;
    ndi->save(node);
    EXPECT_EQ(node.get<std::wstring>(L"NDISource.name"), L"host (Screen1)");
    EXPECT_EQ(node.get<std::wstring>(L"NDISource.url"), L"127.0.0.1:5961");
    auto reread = std::make_shared<ZvNDIElement>(node);
    reread->init();
    EXPECT_EQ(reread->sourceName(), "host (Screen1)");
    EXPECT_EQ(reread->getWidth(), 1920);
    EXPECT_EQ(reread->getHeight(), 1080);
    ndi->makeThumbnail();
    EXPECT_TRUE(QString::fromStdWString(ndi->thumb()).endsWith("../source/NDINetScreen.png"));
    EXPECT_TRUE(QString::fromStdWString(ndi->previewThumb()).endsWith("../source/loading.png"));
    EXPECT_EQ(ndi->getDuration(0), ZvNDIThread::kCycleMs);
}

} // namespace
