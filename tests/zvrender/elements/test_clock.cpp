// Clocks: the attribute record and its file form, the worker that draws one picture per
// local second (driven here by an injected local time), the play clock and its end rule
// through a real scene.
#include "support/manualclock.h"
#include "support/manualwallclock.h"
#include "support/testenvironment.h"
#include "liveelementtest.h"
#include "textproportions.h"
#include "support/scene/drawtestsupport.h"

#include "zvrender/elements/clocktext.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/elements/zvtimethread.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace pt = boost::property_tree;
using namespace drawtest;

namespace {

using testenv::threadCpuMs;
using testenv::waitUntil;

// Wakes the worker and waits until it has looked, found nothing new and slept on.
bool wakeAndWaitForIdle(ElementThread &thread)
{
    const int looks = thread.idleLookCount();
    thread.wake();
    return waitUntil([&] { return thread.idleLookCount() > looks; });
}

// The wall clock of the tests: 2026-12-15 09:05:03 local time, moved by hand.
std::shared_ptr<ManualWallClock> testWallClock(int microsecond = 0)
{
    return std::make_shared<ManualWallClock>(ManualWallClock::localUs(2026, 12, 15, 9, 5, 3, microsecond));
}

// A clock that shows only the time, in a font every machine has.
std::shared_ptr<ZvTimeElement> timeOnlyClock(const std::shared_ptr<ManualWallClock> &wall)
{
    auto clock = std::make_shared<ZvTimeElement>(400, 400);
    clock->init();
    TimeElementAttri r;
    r.m_nFont = L"DejaVu Sans";
    r.m_IsDisplay_0 = r.m_IsDisplay_1 = r.m_IsDisplay_3 = false;
    r.m_bBold = r.m_bItalic = r.m_bUnderline = false;
    r.m_nFontColor = 0xFFFF0000;
    clock->pushAttri(r);
    for (int i = 0; i < 2; ++i)
        if (wall) clock->thread(i)->setWallClock(wall);
    return clock;
}

using ClockTest = LiveElementTest<liveClockCount>;

} // namespace

TEST(ClockRecord, NewBareAndSavedClocks)
{
    auto clock = std::make_shared<ZvTimeElement>(400, 400);
    const TimeElementAttri &n = clock->currentAttri();
    EXPECT_TRUE(n.m_IsDisplay_0 && n.m_IsDisplay_1 && n.m_IsDisplay_2 && n.m_IsDisplay_3 && n.m_IsDisplay_5);
    EXPECT_TRUE(n.m_bBold && n.m_bItalic && n.m_bUnderline);
    EXPECT_EQ(n.m_nFontColor, 0xFFFFFFFFu);
    EXPECT_EQ(n.m_nBackGroundColor, 0u);
    EXPECT_EQ(n.m_nFont, L"宋体");
    EXPECT_EQ(n.m_nFontSize, 40);

    pt::wptree bareNode;
    bareNode.put(L"<xmlattr>.name", L"bare");
    auto bare = std::make_shared<ZvTimeElement>(bareNode);
    const TimeElementAttri &b = bare->currentAttri();
    EXPECT_TRUE(b.m_IsDisplay_0 && b.m_IsDisplay_2 && b.m_IsDisplay_5);
    EXPECT_FALSE(b.m_IsDisplay_1 || b.m_IsDisplay_3 || b.m_IsDisplay_4);
    EXPECT_FALSE(b.m_bBold || b.m_bItalic || b.m_bUnderline);
    EXPECT_EQ(b.m_nFontColor, 0x00FFFFFFu);
    EXPECT_EQ(bare->getWidth(), 0);

    TimeElementAttri r;
    r.m_nFont = L"Noto Sans CJK SC";
    r.m_nFontSize = 52;
    r.m_IsDisplay_0 = false;
    r.m_IsDisplay_3 = false;
    r.m_IsDisplay_4 = true;
    r.m_IsDisplay_5 = false;
    r.m_FixText = L"Giờ <địa phương> & \"UTC\"";
    r.m_DayFmt = 12;
    r.m_bItalic = false;
    r.m_positiveTE = 1;
    r.m_date = -2;
    r.m_hours = 5;
    r.m_minutes = -30;
    r.m_seconds = 59;
    r.m_nBackGroundColor = 0x80102030;
    r.m_nFontColor = 0xFFFFFF00;
    clock->pushAttri(r);
    clock->setName(L"Lobby clock");
    pt::wptree node;
    clock->save(node);
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.isdrawBK"), L"true");
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.strName"), L"Lobby clock");
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.m_nFontColor"), L"4294967040");
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.m_bItalic"), L"false");
    node.put(L"<xmlattr>.strName", L"ignored");
    node.put(L"<xmlattr>.isdrawBK", L"false");
    auto back = std::make_shared<ZvTimeElement>(node);
    const TimeElementAttri &a = back->currentAttri();
    EXPECT_EQ(a.m_nFont, r.m_nFont);
    EXPECT_EQ(a.m_nFontSize, 52);
    EXPECT_EQ(a.m_IsDisplay_0, false);
    EXPECT_EQ(a.m_IsDisplay_1, true);
    EXPECT_EQ(a.m_IsDisplay_2, true);
    EXPECT_EQ(a.m_IsDisplay_3, false);
    EXPECT_EQ(a.m_IsDisplay_4, true);
    EXPECT_EQ(a.m_IsDisplay_5, false);
    EXPECT_EQ(a.m_FixText, r.m_FixText);
    EXPECT_EQ(a.m_DayFmt, 12);
    EXPECT_EQ(a.m_bBold, true);
    EXPECT_EQ(a.m_bItalic, false);
    EXPECT_EQ(a.m_bUnderline, true);
    EXPECT_EQ(a.m_positiveTE, 1);
    EXPECT_EQ(a.m_date, -2);
    EXPECT_EQ(a.m_hours, 5);
    EXPECT_EQ(a.m_minutes, -30);
    EXPECT_EQ(a.m_seconds, 59);
    EXPECT_EQ(a.m_nBackGroundColor, 0x80102030u);
    EXPECT_EQ(a.m_nFontColor, 0xFFFFFF00u);
    EXPECT_EQ(back->getName(), L"Lobby clock") << "the name comes from the common attribute";

    // A copy of a clock whose index is 1 shows what its source shows.
    auto copy = std::make_shared<ZvTimeElement>(clock);
    EXPECT_EQ(copy->currentAttri().m_FixText, r.m_FixText);
}

// The injected wall clock drives the worker: one picture per second of it, whatever the
// machine's clock does, and the text changes exactly at the second boundary.
TEST_F(ClockTest, OnePicturePerLocalSecond)
{
    LanguageScope english(1);
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    const auto thread = clock->thread(0);
    clock->prepare(0);
    EXPECT_EQ(clock->getPlayState(0), 11);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 1; }));
    EXPECT_EQ(thread->lastText(), L" 09:05:03");
    ASSERT_TRUE(waitUntil([&] { return thread->frontTexture() != nullptr; }));
    int width = 0, height = 0;
    TimeElementAttri record;
    clock->copyCurrentAttri(record);
    measureClockText(record, L" 09:05:03", width, height);
    EXPECT_EQ(clock->getWidth(), width);
    EXPECT_EQ(clock->getHeight(), height);
    EXPECT_EQ(thread->frontTexture()->width(), width);

    // Wakes within the same second draw nothing new.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(wakeAndWaitForIdle(*thread));
    EXPECT_EQ(thread->renderedCount(), 1);

    // Three seconds: three pictures, paused or stopped alike.
    const wchar_t *const expected[] = {L" 09:05:04", L" 09:05:05", L" 09:05:06"};
    for (int second = 0; second < 3; ++second) {
        if (second == 1) clock->pause(0);
        if (second == 2) clock->stop(0, false, false);
        wall->advance(std::chrono::seconds(1));
        ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == second + 2; })) << second;
        EXPECT_EQ(thread->lastText(), expected[second]);
        ASSERT_TRUE(waitUntil([&] { return thread->postedCount() == second + 2; }));
    }
    ASSERT_TRUE(wakeAndWaitForIdle(*thread));
    EXPECT_EQ(thread->renderedCount(), 4) << "no second picture for one second";

    // A new look shows from the next second on, not at once.
    TimeElementAttri bigger;
    clock->copyCurrentAttri(bigger);
    bigger.m_FixText = L"Now:";
    clock->pushAttri(bigger);
    ASSERT_TRUE(wakeAndWaitForIdle(*thread));
    EXPECT_EQ(thread->lastText(), L" 09:05:06");
    wall->advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 5; }));
    EXPECT_EQ(thread->lastText(), L"Now: 09:05:07");
    EXPECT_GT(clock->getWidth(), width);
}

// Stepped across the turns of the seconds, the clock sleeps until the start of the next
// second on the clock it shows, and each picture shows the second it is made in, at its
// start: never the second before, never two in one second, none skipped while the
// clock runs on.
TEST_F(ClockTest, EachPictureShowsTheSecondItIsMadeInFromItsStart)
{
    LanguageScope english(1);
    auto wall = testWallClock(600000); // 09:05:03.600
    auto clock = timeOnlyClock(wall);
    const auto thread = clock->thread(0);
    const auto at = [](int second, int microsecond = 0) {
        return ManualWallClock::localUs(2026, 12, 15, 9, 5, second, microsecond);
    };
    clock->prepare(0);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 1; }));
    EXPECT_EQ(thread->lastText(), L" 09:05:03");
    ASSERT_TRUE(waitUntil([&] { return wall->deadlines() == std::vector<int64_t>{at(4)}; }))
        << "asleep until 09:05:04.000 on the clock it shows";

    const struct
    {
        int64_t toUs;
        int pictures;
        const wchar_t *text;
        int64_t nextUs;
    } steps[] = {
        {at(3, 999999), 1, L" 09:05:03", at(4)}, // a microsecond short of the turn: nothing yet
        {at(4), 2, L" 09:05:04", at(5)},         // the turn itself
        {at(4, 990000), 2, L" 09:05:04", at(5)},
        {at(5, 10000), 3, L" 09:05:05", at(6)}, // a frame past the turn
        {at(7, 500000), 4, L" 09:05:07", at(8)}, // a jump of two seconds: one picture, not three
        {at(4, 500000), 5, L" 09:05:04", at(5)}, // set back: the time it shows now
    };
    for (const auto &step : steps) {
        const int looks = thread->idleLookCount();
        wall->set(step.toUs);
        ASSERT_TRUE(waitUntil([&] {
            return (thread->renderedCount() == step.pictures || thread->idleLookCount() > looks) &&
                   wall->deadlines() == std::vector<int64_t>{step.nextUs};
        })) << "at " << step.toUs << ": " << thread->renderedCount() << " pictures";
        EXPECT_EQ(thread->renderedCount(), step.pictures) << step.toUs;
        EXPECT_EQ(thread->lastText(), step.text) << step.toUs;
    }
}

TEST_F(ClockTest, NothingShownIsTwoFiftySixByOneTwentyEight)
{
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    TimeElementAttri none;
    clock->copyCurrentAttri(none);
    none.m_IsDisplay_2 = false;
    clock->pushAttri(none);
    clock->prepare(0);
    const auto thread = clock->thread(0);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 1; }));
    EXPECT_EQ(clock->getWidth(), 256);
    EXPECT_EQ(clock->getHeight(), 128);
    EXPECT_EQ(thread->postedCount(), 0);
    EXPECT_EQ(thread->frontTexture(), nullptr);
}

TEST_F(ClockTest, PlayClockPausesStopsAndWraps)
{
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    auto manual = std::make_shared<ManualClock>();
    clock->thread(0)->setClock(manual);
    clock->play(0);
    EXPECT_EQ(clock->getPlayState(0), 12);
    EXPECT_TRUE(clock->isPlaying(0));
    ASSERT_TRUE(waitUntil([&] { return clock->thread(0)->frontTexture() != nullptr; }));
    const auto pass = [&] {
        clock->setStarted(false, 0);
        return clock->beginPlay(0);
    };
    clock->seek(0, 7000);
    manual->advance(std::chrono::milliseconds(300));
    pass();
    EXPECT_EQ(clock->getPosition(0), 7300);
    clock->pause(0);
    manual->advance(std::chrono::milliseconds(500));
    pass();
    EXPECT_EQ(clock->getPosition(0), 7300) << "paused: the time stays";
    clock->play(0);
    manual->advance(std::chrono::milliseconds(250));
    pass();
    EXPECT_EQ(clock->getPosition(0), 7550) << "resumed from where it stood";

    // Play mode 0: the count starts again every minute.
    clock->seek(0, 59990);
    manual->advance(std::chrono::milliseconds(10));
    EXPECT_TRUE(pass());
    EXPECT_EQ(clock->getPosition(0), 0);

    clock->stop(0, true, false);
    EXPECT_EQ(clock->getPosition(0), 0);
    EXPECT_EQ(clock->getOpenState(0), 20);
    EXPECT_EQ(clock->getPlayState(0), 10);
}

// The end is a plain query: every caller (the tick, beginPlay, the scene's end check)
// sees it, so the scene runs the end rule and stops the clock.
TEST_F(ClockTest, PlayEndRuleFires)
{
    resetLibrary();
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    auto zone = scene->addZone(clock, ZvAreaRect(0, 0, 300, 80, 1), 1, 0, false, false, L"");
    // The zone prepares its element on the element's dispatcher, which rewinds the clock:
    // a seek of this thread's own is only sure to stand once that is done.
    ASSERT_TRUE(waitUntil([&] { return clock->getPlayState(0) == 11; })) << "the zone's prepare";
    // The zone takes the element's play settings on; set them after.
    clock->playSettings(0)->playMode.store(1);
    clock->playSettings(0)->playDuration.store(10000);
    clock->playSettings(0)->modeEnd.store(0);
    clock->seek(0, 10000);
    EXPECT_TRUE(clock->isFinished(0));
    EXPECT_TRUE(clock->isFinished(0)) << "asking twice does not reset it";
    Target target = makeTarget(300, 80);
    std::shared_ptr<ZvCanvas> canvas = pixelCanvas(300, 80);
    clock->play(0);
    ASSERT_TRUE(waitUntil([&] { return clock->thread(0)->frontTexture() != nullptr; }));
    clock->seek(0, 9990);
    ASSERT_TRUE(waitUntil([&] {
        target.begin();
        scene->renderFrame(canvas, target.data, {}, false);
        target.end();
        return clock->getPlayState(0) == 10;
    })) << "the stop of the end rule: state " << clock->getPlayState(0) << " at " << clock->getPosition(0)
        << " finished " << clock->isFinished(0) << " handled " << clock->playSettings(0)->endHandled.load()
        << " mode " << clock->playSettings(0)->playMode.load();
    EXPECT_EQ(clock->getOpenState(0), 20);
    EXPECT_EQ(clock->getPosition(0), 0);
    scene.reset();
    clock.reset();
    resetLibrary();
}

TEST_F(ClockTest, IdleWorkerSleepsAndDestroyingEndsBoth)
{
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    clock->prepare(0);
    clock->prepare(1);
    std::weak_ptr<ZvTimeThread> first = clock->thread(0), second = clock->thread(1);
    // The element holds its workers until it goes.
    ASSERT_TRUE(
        waitUntil([&] { return clock->thread(0)->renderedCount() == 1 && clock->thread(1)->renderedCount() == 1; }));
    const pthread_t handle = clock->thread(0)->nativeHandle();
    const double before = threadCpuMs(handle);
    QThread::msleep(1500);
    const double after = threadCpuMs(handle);
    EXPECT_LT(after - before, 30.0) << "a clock whose second stands still only looks once a second";
    EXPECT_EQ(clock->thread(0)->renderedCount(), 1);

    const int live = liveClockCount.load();
    // A texture upload still queued holds the element until the texture thread is done.
    clock.reset();
    EXPECT_TRUE(waitUntil([&] { return first.expired() && second.expired(); }));
    // The count drops as the element's destructor ends, just after its workers go.
    EXPECT_TRUE(waitUntil([&] { return liveClockCount.load() == live - 1; }));
}

// The real local time: the worker follows the wall clock's seconds.
TEST_F(ClockTest, FollowsTheRealSeconds)
{
    auto clock = timeOnlyClock(nullptr);
    clock->prepare(0);
    const auto thread = clock->thread(0);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() >= 3; }, 30000));
    EXPECT_NE(thread->lastText(), L"");
}

// The editor pushes records while both workers draw: every picture comes from a whole
// record (run under the thread sanitizer too).
TEST_F(ClockTest, EditorPushDuringRendersNeverTears)
{
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    clock->prepare(0);
    clock->prepare(1);
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done.load()) {
            wall->advance(std::chrono::seconds(1));
            QThread::msleep(1);
        }
    });
    TimeElementAttri r;
    for (int i = 0; i < 300; ++i) {
        clock->copyCurrentAttri(r);
        r.m_FixText = std::wstring(size_t(i % 5), L'x');
        r.m_nFontSize = 20 + i % 30;
        clock->pushAttri(r);
        if (i % 3 == 0) clock->swapAttri(), clock->swapAttri();
    }
    done.store(true);
    ticker.join();
    // The next second shows the last record pushed.
    wall->advance(std::chrono::seconds(1));
    EXPECT_TRUE(waitUntil([&] { return clock->thread(0)->lastText().substr(0, 5) == L"xxxx "; }))
        << "last text: " << QString::fromStdWString(clock->thread(0)->lastText()).toStdString();
}

// A clock in a zone of other proportions than its text (a new clock's zone is 1024 x
// 128): the picture keeps the text's proportions, centred, and the glyphs grow as much
// across as down.
TEST_F(ClockTest, TheTextKeepsItsProportionsInAZoneOfOtherOnes)
{
    resetLibrary();
    auto wall = testWallClock();
    auto clock = timeOnlyClock(wall);
    TimeElementAttri record;
    clock->copyCurrentAttri(record);
    record.m_nBackGroundColor = 0xFF0000FF;
    clock->pushAttri(record);
    // The picture of 09:05:03, the wall clock's time.
    const std::wstring text = clockTextAt(record, ClockTime::of(2026, 12, 15, 9, 5, 3));
    int w = 0, h = 0;
    measureClockText(record, text, w, h);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    Picture own{std::vector<uint8_t>(size_t(w) * h * 4), w, h};
    ZvTimeThread::drawPicture(record, text, w, h, own.pixels.data());
    const Picture shown =
        textproportions::showAlone(clock, 200, 150, [&] { return clock->thread(0)->frontTexture() != nullptr; });
    textproportions::expectKeptProportions(own, shown);
    clock.reset();
    resetLibrary();
}
