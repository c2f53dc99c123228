// The Excel element: its conversion and reuse, the page list of its strip, its page
// worker's turns and jumps, and its saved form.
#include "officetestsupport.h"

#include "support/manualclock.h"

#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/elements/zvexcelthread.h"

#include <boost/property_tree/ptree.hpp>

using namespace officetest;

namespace {

// Runs an Excel element against the office fixture's fake converter, with no scene around it. Each
// test puts the strip's picture extents into the environment before makeThumbnail(), because that
// call starts the converter. The pictures then become output pages, whose number depends on the
// output size, and a page worker composes them at its own pace. The helpers play the scene's part
// and wait for the worker, so tests compare running totals of composed pages instead of sleeping.
class ExcelElementTest : public OfficeFixture
{
protected:
    std::shared_ptr<ZvExcelElement> workbook(const QString &name = QStringLiteral("book.xlsx"),
                                             const QByteArray &content = "cells")
    {
        auto element = std::make_shared<ZvExcelElement>(document(name, content));
        element->init();
        return element;
    }
    // Takes the place of `count` render passes. `started` is cleared before each beginPlay(), so
    // that the call counts as a new pass; the turn test reckons 16 ms for each.
    static void passes(const std::shared_ptr<ZvExcelElement> &element, int count, int index = 0)
    {
        for (int i = 0; i < count; ++i) {
            element->playSettings(index)->started.store(false);
            element->beginPlay(index);
        }
    }
    // Once the worker has looked after a wake-up and gone back to sleep, it has done all
    // it will do.
    static bool settled(const std::shared_ptr<ZvExcelThread> &t)
    {
        // Read before wake(): taken afterwards, the count could already include the look being
        // waited for, and the wait would run out.
        const int looks = t->idleLookCount();
        t->wake();
        return testenv::waitUntil([&] { return t->idleLookCount() > looks; });
    }
    // Waits until the worker has composed `count` pages in all.
    static bool composed(const std::shared_ptr<ZvExcelThread> &t, int count)
    {
        // The wait also ends on a total above `count`, and the second comparison then refuses it.
        // Callers pass running totals, so a surplus page that arrives after this check still shows
        // in the next one.
        return testenv::waitUntil([&] { return t->postedCount() >= count; }) && t->postedCount() == count;
    }
};

TEST_F(ExcelElementTest, ConversionCutsTheStripIntoPages)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "100,100,100");
    const auto element = workbook();
    element->makeThumbnail();
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(runs()[0].section(' ', 2), "zvexcel ms 0");
    EXPECT_EQ(element->thumb(), programDir() + L"../source/excel.png");
    // pages() counts the converted pictures, getPageCount() the output pages cut from them: 300
    // rows in pages of 300 make one.
    EXPECT_EQ(element->pages(), 3);
    EXPECT_EQ(element->getWidth(), 64);
    EXPECT_EQ(element->getHeight(), 300);
    EXPECT_EQ(element->getOutputWidth(), 64);
    EXPECT_EQ(element->getOutputHeight(), 300);
    EXPECT_EQ(element->getPageCount(), 1);
    EXPECT_EQ(element->pageSizes(), (ExcelStrip::Sizes{{64, 100}, {64, 100}, {64, 100}}));
    EXPECT_TRUE(element->thread(0)->isReady());

    element->setOutputHeight(150);
    EXPECT_EQ(element->getPageCount(), 2);
    ExcelStrip::Page page;
    ASSERT_TRUE(element->composePage(1, page));
    // Page 1 covers strip rows 150 to 299. Its rows 0 to 49 are rows 50 to 99 of picture 1, and
    // from row 50 on it shows picture 2.
    const auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t *>(page.pixels.get())[y * page.width + x]; };
    EXPECT_EQ(at(0, 0), pageColour(1)) << "page 1 starts half-way down the second picture";
    EXPECT_EQ(at(0, 49), pageColour(1));
    EXPECT_EQ(at(0, 50), pageColour(2));
    element->setOutputHeight(0);
    EXPECT_EQ(element->getOutputHeight(), 150) << "a side of 0 is refused";

    // Listed again nothing runs; the digest is taken every time, so an edited workbook
    // goes to a folder of its own.
    element->makeThumbnail();
    EXPECT_EQ(runs().size(), 1);
    const std::wstring folder = element->pageFolder();
    settingsInstance().setExcelSplitDirection(1);
    ASSERT_TRUE(testenv::writeFile(QString::fromStdWString(element->getPath()), "edited cells"));
    element->makeThumbnail();
    ASSERT_EQ(runs().size(), 2);
    EXPECT_EQ(runs()[1].section(' ', 2), "zvexcel ms 1");
    EXPECT_NE(element->pageFolder(), folder);
    EXPECT_EQ(element->getScrollDirection(), 1);
    EXPECT_EQ(element->getWidth(), 300) << "by columns the strip's extent is its width";
    EXPECT_EQ(element->getPageCount(), 1);
}

TEST_F(ExcelElementTest, AConvertedPageIsAtMost4096OnEitherSide)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "30,30");
    // This reply gives the size the element reports, whatever the strip's extents are. Only an
    // output side above 4096 is cut, so 10000 becomes 4096 and 3000 stays.
    qputenv("VELAMOR_FAKE_OFFICE_REPLY", "2,10000,3000");
    const auto element = workbook();
    element->makeThumbnail();
    EXPECT_EQ(element->getWidth(), 10000);
    EXPECT_EQ(element->getHeight(), 3000);
    EXPECT_EQ(element->getOutputWidth(), 4096);
    EXPECT_EQ(element->getOutputHeight(), 3000);
    EXPECT_EQ(element->getPageCount(), 1);
}

TEST_F(ExcelElementTest, AMissingStripPictureLeavesNoPages)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "40,40");
    const auto element = workbook();
    element->makeThumbnail();
    ASSERT_EQ(element->getPageCount(), 1);
    ASSERT_TRUE(QFile::remove(QString::fromStdWString(OfficeConversion::pageFile(element->pageFolder(), 1))));
    // Rebuilds the list with no conversion in between. Picture 0 is still there, but one missing
    // picture empties the whole list instead of shortening it.
    element->buildPageList();
    EXPECT_EQ(element->getPageCount(), 0);
    EXPECT_TRUE(element->pageSizes().empty());
    ExcelStrip::Page page;
    EXPECT_FALSE(element->composePage(0, page));

    setMode("empty");
    const auto blank = workbook(QStringLiteral("blank.xlsx"), "nothing");
    blank->makeThumbnail();
    EXPECT_TRUE(blank->thumb().empty()) << "no pictures: a failed conversion";
    EXPECT_FALSE(blank->thread(0)->isReady());
}

TEST_F(ExcelElementTest, TurnModeComposesOnTurnsAndJumps)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "30,30,30");
    const auto element = workbook();
    element->makeThumbnail();
    element->setOutputHeight(30);
    ASSERT_EQ(element->getPageCount(), 3);
    const auto t = element->thread(0);
    element->play(0);
    ASSERT_TRUE(composed(t, 1)) << "the first page";
    // The default interval lies between 187 and 188 passes: 2992 ms leave page 1 up, one pass more
    // makes 3008 ms and turns.
    passes(element, 187);
    EXPECT_EQ(element->getCurrentPage(0), 1) << "187 x 16 = 2992 ms";
    passes(element, 1);
    EXPECT_EQ(element->getCurrentPage(0), 2);
    ASSERT_TRUE(composed(t, 2));

    element->gotoPage(2, 0);
    ASSERT_TRUE(composed(t, 3)) << "a jump composes the shown page again";
    EXPECT_TRUE(element->pageChanged(0));

    element->setLoop(false);
    element->gotoPage(3, 0);
    ASSERT_TRUE(composed(t, 4));
    element->nextPage(0);
    EXPECT_EQ(element->getCurrentPage(0), 3) << "no wrap without loop in turn mode";
    // Loop stays off, so the wrap from page 3 to 1 below is due to scroll mode alone.
    element->setFlippingEffect(1);
    element->gotoPage(3, 0);
    element->nextPage(0);
    EXPECT_EQ(element->getCurrentPage(0), 1) << "scrolling wraps";

    element->stop(0, true, false);
    // The worker takes the stop in its own time. A page still under way could otherwise raise the
    // total after `before` is read and pass for the one the new play brings.
    ASSERT_TRUE(testenv::waitUntil([&] { return !t->isCounting(); }));
    const int before = t->postedCount();
    element->play(0);
    EXPECT_EQ(element->getCurrentPage(0), 1);
    EXPECT_TRUE(testenv::waitUntil([&] { return t->postedCount() > before; })) << "a play after a stop composes again";

    t->setPageCount(0);
    // The first wake-up lets work left over from the play finish, so the total read next is
    // steady; the second must then add nothing.
    ASSERT_TRUE(settled(t));
    const int now = t->postedCount();
    ASSERT_TRUE(settled(t));
    EXPECT_EQ(t->postedCount(), now) << "no pages: nothing composed";
}

TEST_F(ExcelElementTest, ScrollModeComposesTheRequestedPageAndTheNext)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "30,30,30,30");
    const auto element = workbook();
    element->makeThumbnail();
    element->setOutputHeight(30);
    element->setFlippingEffect(1);
    ASSERT_EQ(element->getPageCount(), 4);
    ASSERT_NE(element->currentEffect(0), nullptr) << "the scroll effect of a vertical split";
    const auto t = element->thread(0);
    element->prepare(0);
    ASSERT_TRUE(composed(t, 2)) << "the jump of the new page count composes two pages";
    // gotoPage() counts from 1 and the worker from 0, so page 3 is the worker's page 2. A jump
    // composes two pages here, which takes the total from 2 to 4.
    element->gotoPage(3, 0);
    ASSERT_TRUE(composed(t, 4));
    EXPECT_EQ(t->getCurrentPage(), 2);
    EXPECT_EQ(t->nextPage(), 3) << "one page ahead";
    t->requestNext();
    ASSERT_TRUE(composed(t, 5));
    EXPECT_EQ(t->nextPage(), 0);
}

TEST_F(ExcelElementTest, PlayDurationStopsTimeAndTurns)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "30,30,30");
    const auto element = workbook();
    element->makeThumbnail();
    element->setOutputHeight(30);
    element->setFrameInterval(0);
    element->setPlayMode(1, 0);
    element->setPlayDuration(0, 5000);
    const auto clock = std::make_shared<ManualClock>();
    // Set before play(), so that the whole play time is measured on this clock. It moves only by
    // advance(), not with the passes.
    element->thread(0)->setClock(clock);
    element->play(0);
    clock->advance(std::chrono::milliseconds(5000));
    passes(element, 1);
    EXPECT_TRUE(element->isFinished(0));
    const int page = element->getCurrentPage(0);
    clock->advance(std::chrono::milliseconds(1000));
    passes(element, 3);
    EXPECT_EQ(element->getCurrentPage(0), page);
    EXPECT_EQ(element->getPosition(0), 5000);
}

TEST_F(ExcelElementTest, SavedAndReadAgainKeepsEverySetting)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "30,30");
    const auto element = workbook();
    element->makeThumbnail();
    element->setBackColor(0xFF000000);
    element->setMargin(2, 12);
    element->setScrollSpeed(4);
    element->setDistanceBtwHT(9);
    boost::property_tree::wptree node;
    element->save(node);
    // 0xFF000000 as an unsigned number; signed it would read -16777216.
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.backColor"), L"4278190080");
    auto read = std::make_shared<ZvExcelElement>(node);
    read->init();
    boost::property_tree::wptree again;
    read->save(again);
    // Comparing whole trees covers the changed settings at once: one that was saved but not read
    // back would differ here.
    EXPECT_EQ(again, node);

    boost::property_tree::wptree bare;
    auto defaults = std::make_shared<ZvExcelElement>(bare);
    EXPECT_EQ(defaults->getOutputWidth(), 2560);
    EXPECT_EQ(defaults->getOutputHeight(), 1440);
    EXPECT_EQ(defaults->backColor(), 0xFFFFFFFFu);
}

} // namespace
