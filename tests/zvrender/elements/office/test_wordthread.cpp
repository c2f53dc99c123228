// The page workers of the Word, PDF and PowerPoint elements: page turning by passes,
// manual turns, loads on request, play time and the end of play, with pages written
// straight into the page cache and a clock the test moves.
#include "officetestsupport.h"

#include "support/manualclock.h"

#include "zvrender/elements/zvpptelement.h"
#include "zvrender/elements/zvpptthread.h"
#include "zvrender/elements/zvwordelement.h"
#include "zvrender/elements/zvwordthread.h"

using namespace officetest;

namespace {

// Drives the two workers of a document element through the element's own calls and checks the
// current page, the page clock and the counts of requested, produced and posted loads. The cache
// is filled under one digest before the element looks at it, so no conversion has to run. Pages
// turn by counted scene passes, play time follows the manual clock, and loads happen on the worker
// threads. So a test reads the page right after its passes, but waits before it trusts a load
// counter.
const std::wstring kDigest = L"0123456789abcdef0123456789abcdef";

class WordThreadTest : public OfficeFixture
{
protected:
    // An element whose pages are in the cache: listing it finds them and runs nothing.
    template <class Element, class... Type> std::shared_ptr<Element> paged(int pages, Type... type)
    {
        // The pages have to be written before makeThumbnail looks for them, under the digest that
        // setMd5 receives below; otherwise the check that nothing ran would fail.
        writePages(kDigest, pages, 64, 48);
        auto element = std::make_shared<Element>(document("doc.docx"), type...);
        element->init();
        element->settings().setMd5(kDigest);
        element->setFrames(pages);
        element->settings().width.store(64);
        element->settings().height.store(48);
        element->setOutputWidth(32);
        element->setOutputHeight(24);
        element->makeThumbnail();
        EXPECT_TRUE(runs().isEmpty());
        // Both workers get the manual clock before a test can call play, so play time moves by the
        // test's own advances and not by how long the test takes.
        for (int i = 0; i < 2; ++i) element->thread(i)->setClock(clock);
        return element;
    }
    std::shared_ptr<ZvWordElement> word(int pages) { return paged<ZvWordElement>(pages, int(ZV_ELEMENT_WORD)); }
    // Scene passes as the scene makes them: the started flag is cleared before each.
    static void passes(const std::shared_ptr<ZvDocumentElement> &element, int count, int index = 0)
    {
        for (int i = 0; i < count; ++i) {
            // beginPlay counts a pass while this flag is clear. Without the reset the second and
            // later calls would be taken for further zones of the same pass and no page would
            // turn.
            element->playSettings(index)->started.store(false);
            element->beginPlay(index);
        }
    }
    // Waits until the worker has served every load request.
    static bool loadsServed(const std::shared_ptr<ZvWordThread> &t)
    {
        // The comparison is strict, so equal counts still mean waiting. Make the request before
        // calling this, because the requested count is read afresh at each poll.
        return testenv::waitUntil([&] { return t->producedCount() > t->requestedCount(); });
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(WordThreadTest, PagesTurnOnThe188thPassOfThreeSeconds)
{
    const auto element = word(3);
    element->play(0);
    // 12 is the state after play; the tests further down see 11 after prepare, 13 after pause and
    // 10 after stop.
    EXPECT_EQ(element->getPlayState(0), 12);
    passes(element, 187);
    EXPECT_EQ(element->getCurrentPage(0), 1) << "187 x 16 = 2992 ms: not yet";
    passes(element, 1);
    EXPECT_EQ(element->getCurrentPage(0), 2) << "188 x 16 = 3008 ms";
    // The 8 ms beyond the interval (3008 - 3000) are dropped, not carried into the next page.
    EXPECT_EQ(element->thread(0)->pageClock(), 0);

    // A second call in the same pass changes nothing.
    element->setFrameInterval(0);
    // With an interval of 0 one pass is enough for a turn, here from page 2 to page 3.
    passes(element, 1);
    EXPECT_EQ(element->getCurrentPage(0), 3);
    element->beginPlay(0);
    EXPECT_EQ(element->getCurrentPage(0), 3) << "the pass was already counted";
    EXPECT_EQ(element->getCurrentPage(1), 1) << "the other canvas did not play";
}

TEST_F(WordThreadTest, LastPageStaysWithoutLoopAndWrapsWithIt)
{
    const auto element = word(3);
    element->setFrameInterval(0);
    element->setLoop(false);
    element->play(0);
    // Two passes lead from page 1 to page 3; the other three must leave it there.
    passes(element, 5);
    EXPECT_EQ(element->getCurrentPage(0), 3);
    element->nextPage(0);
    EXPECT_EQ(element->getCurrentPage(0), 3) << "no wrap without loop";
    element->setLoop(true);
    passes(element, 1);
    EXPECT_EQ(element->getCurrentPage(0), 1);
    element->previousPage(0);
    EXPECT_EQ(element->getCurrentPage(0), 3) << "with loop the first page's previous is the last";
    element->setLoop(false);
    element->gotoPage(1, 0);
    element->previousPage(0);
    EXPECT_EQ(element->getCurrentPage(0), 1);
    // Pages run from 1 to 3 here. A number outside is ignored, not clamped: clamping 4 would show
    // page 3.
    for (int page : {0, 4, -1}) {
        element->gotoPage(page, 0);
        EXPECT_EQ(element->getCurrentPage(0), 1) << "page " << page << " does not exist";
    }
    element->gotoPage(3, 0);
    EXPECT_EQ(element->getCurrentPage(0), 3);
}

TEST_F(WordThreadTest, PausingKeepsThePageClockAndManualTurnsDoNotResetIt)
{
    const auto element = word(4);
    // The interval is in seconds, so a turn needs 63 passes of 16 ms (1008 ms); the 40 passes
    // below stop at 640 ms.
    element->setFrameInterval(1);
    element->play(0);
    passes(element, 40);
    EXPECT_EQ(element->thread(0)->pageClock(), 640);
    element->pause(0);
    EXPECT_EQ(element->getPlayState(0), 13);
    // If they counted, these 100 passes would add 1600 ms, more than a whole interval.
    passes(element, 100);
    EXPECT_EQ(element->thread(0)->pageClock(), 640) << "paused passes count nothing";
    element->play(0);
    element->nextPage(0);
    EXPECT_EQ(element->getCurrentPage(0), 2);
    // The 640 ms kept from before the pause and 23 x 16 = 368 ms make 1008 ms. Had the pause or
    // the manual turn reset the clock, 368 ms would not turn the page.
    passes(element, 23);
    EXPECT_EQ(element->getCurrentPage(0), 3) << "40 + 23 passes = 1008 ms";

    element->setAutoPlay(false);
    // 200 passes are 3200 ms, time enough for three turns at this interval.
    passes(element, 200);
    EXPECT_EQ(element->getCurrentPage(0), 3) << "without autoPlay only manual turns";
}

TEST_F(WordThreadTest, LoadsOnlyWhatIsAskedFor)
{
    const auto element = word(3);
    const auto t = element->thread(0);
    element->prepare(0);
    EXPECT_EQ(element->getPlayState(0), 11);
    ASSERT_TRUE(testenv::waitUntil([&] { return t->postedCount() == 1; })) << "the first page loads at once";
    ASSERT_TRUE(loadsServed(t));

    // Taken after the first load has settled, so a rise could come from nothing but the next two
    // calls.
    const int requested = t->requestedCount();
    element->gotoPage(1, 0);
    t->setPageCount(3);
    EXPECT_EQ(t->requestedCount(), requested) << "the shown page and the same count load nothing";
    element->gotoPage(2, 0);
    ASSERT_TRUE(loadsServed(t));
    EXPECT_EQ(t->postedCount(), 2);
    element->setOutputWidth(40);
    ASSERT_TRUE(loadsServed(t));
    EXPECT_EQ(t->postedCount(), 3) << "a new output size loads the page again";
    element->setFrames(5);
    ASSERT_TRUE(loadsServed(t));
    EXPECT_EQ(t->postedCount(), 4) << "a new page count loads the page again";

    // A page that is not there, or not a picture, is served without being posted.
    ASSERT_TRUE(testenv::writeFile(QString::fromStdWString(OfficeConversion::pageFile(element->pageFolder(), 3)),
                                   "not a picture"));
    // Three pages were cached, so page 5 has no file, while index 3 above stands for page 4, the
    // one that is not a picture.
    element->gotoPage(4, 0);
    ASSERT_TRUE(loadsServed(t));
    element->gotoPage(5, 0);
    ASSERT_TRUE(loadsServed(t));
    // An output size no texture takes sizes nothing.
    element->setOutputWidth(1 << 20);
    element->gotoPage(1, 0);
    ASSERT_TRUE(loadsServed(t));
    EXPECT_EQ(t->postedCount(), 4);
    // The worker outlives the two unusable pages and the impossible size.
    EXPECT_TRUE(t->isRunning());
}

TEST_F(WordThreadTest, UnreadyPagesShowOnlyTheFirst)
{
    writePages(kDigest, 3, 64, 48);
    // Built by hand instead of with paged, because that helper calls makeThumbnail. Without that
    // call the worker stays unready although the page files are already in the cache.
    auto element = std::make_shared<ZvWordElement>(document("doc.docx"), ZV_ELEMENT_WORD);
    element->init();
    element->settings().setMd5(kDigest);
    element->setFrames(3);
    element->setOutputWidth(32);
    element->setOutputHeight(24);
    const auto t = element->thread(0);
    element->setFrameInterval(0);
    element->play(0);
    ASSERT_TRUE(testenv::waitUntil([&] { return t->postedCount() == 1; }));
    ASSERT_TRUE(loadsServed(t));
    passes(element, 10);
    EXPECT_EQ(element->getCurrentPage(0), 1) << "not ready: no turns";
    element->gotoPage(2, 0);
    // Absence can only be shown by waiting in vain, so this line costs its full 300 ms when the
    // test passes. The request for page 2 is kept and gets served after markReady, with no second
    // gotoPage.
    EXPECT_FALSE(testenv::waitUntil([&] { return t->postedCount() == 2; }, 300)) << "not ready: no loads";
    t->markReady();
    ASSERT_TRUE(testenv::waitUntil([&] { return t->postedCount() == 2; }));
}

TEST_F(WordThreadTest, StopRewindsAndTheNextPlayStartsAtTheFirstPage)
{
    const auto element = word(3);
    element->setFrameInterval(0);
    element->play(0);
    clock->advance(std::chrono::milliseconds(700));
    passes(element, 2);
    EXPECT_EQ(element->getCurrentPage(0), 3);
    EXPECT_EQ(element->getPosition(0), 700);
    element->stop(0, false, false);
    EXPECT_EQ(element->getPlayState(0), 10);
    EXPECT_EQ(element->getOpenState(0), 22);
    // The rewind happens on the worker thread after stop has returned, so the page is awaited
    // before the next play.
    ASSERT_TRUE(testenv::waitUntil([&] { return element->getCurrentPage(0) == 1; })) << "the worker rewinds";
    element->play(0);
    EXPECT_EQ(element->getCurrentPage(0), 1);
    EXPECT_EQ(element->getPosition(0), 0);
    element->stop(0, true, false);
    EXPECT_EQ(element->getOpenState(0), 20);
}

TEST_F(WordThreadTest, PlayDurationEndsThePlay)
{
    const auto element = word(3);
    element->setPlayMode(1, 0);
    element->setPlayDuration(0, 10000);
    element->setFrameInterval(0);
    element->play(0);
    clock->advance(std::chrono::milliseconds(9999));
    passes(element, 1);
    EXPECT_FALSE(element->isFinished(0));
    clock->advance(std::chrono::milliseconds(1));
    passes(element, 1);
    EXPECT_TRUE(element->isFinished(0));
    const int page = element->getCurrentPage(0);
    clock->advance(std::chrono::milliseconds(5000));
    // With looping, five turns over three pages end on a different page. Six would come back to
    // the same one and hide the turning.
    passes(element, 5);
    EXPECT_EQ(element->getCurrentPage(0), page) << "a finished play turns no pages";
    EXPECT_EQ(element->getPosition(0), 10000) << "and counts no time";

    element->setPlayMode(0, 0);
    // Going back to play mode 0 also sets the end mode to 4, and the play that had finished no
    // longer counts as finished.
    EXPECT_EQ(element->playSettings(0)->modeEnd.load(), 4);
    EXPECT_FALSE(element->isFinished(0));
}

TEST_F(WordThreadTest, PresentationTimeRunsOverItsCycle)
{
    const auto element = paged<ZvPPTElement>(2);
    EXPECT_EQ(element->getDuration(0), ZvPPTThread::kUnloadedCycleMs) << "before the first load";
    element->play(0);
    ASSERT_TRUE(testenv::waitUntil([&] { return element->getDuration(0) == 60000; }));
    clock->advance(std::chrono::milliseconds(59999));
    passes(element, 1);
    EXPECT_EQ(element->getPosition(0), 59999);
    clock->advance(std::chrono::milliseconds(1));
    passes(element, 1);
    // 59999 + 1 reaches the cycle of 60000 exactly, and the position is then 0, not 60000.
    EXPECT_EQ(element->getPosition(0), 0) << "an endless play starts its time over";
    element->setPlayMode(1, 0);
    element->setPlayDuration(0, 20000);
    EXPECT_EQ(element->getDuration(0), 20000);
}

TEST_F(WordThreadTest, TheRealTimeCanvasTakesThePageOfThePreCompilationCanvas)
{
    const auto element = word(3);
    element->play(1);
    element->gotoPage(3, 1);
    ASSERT_TRUE(loadsServed(element->thread(1)));
    element->play(0);
    const auto realTime = element->thread(0);
    ASSERT_TRUE(testenv::waitUntil([&] { return realTime->postedCount() >= 1 && realTime->producedCount() > realTime->requestedCount(); }));
    // Read once the worker is idle, so the higher count awaited below has to come from the page
    // that syncPlaySettings brings over from canvas 1.
    const int posted = realTime->postedCount();
    element->syncPlaySettings();
    EXPECT_EQ(element->getCurrentPage(0), 3);
    ASSERT_TRUE(testenv::waitUntil([&] { return realTime->postedCount() > posted; }))
        << "the copied page is loaded, not left for the next turn";
}

} // namespace
