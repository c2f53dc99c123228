// A Word element in a real scene under Mesa: its pages reach the zone through the page
// worker and the texture thread, and the scene's passes turn them at the element's
// interval, counting each pass as 16 ms.
#include "officetestsupport.h"

#include "../zonescene.h"

#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/elements/zveffect.h"
#include "zvrender/elements/zvexcelthread.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/elements/zvwordelement.h"
#include "zvrender/elements/zvwordthread.h"
#include "zvrender/gpu/zvtexturemanager.h"

using namespace drawtest;
using namespace officetest;

namespace {

bool shows(const Bgra &pixel, QRgb colour)
{
    const auto near = [](int a, int e) { return std::abs(a - e) < 40; };
    return near(pixel.r, qRed(colour)) && near(pixel.g, qGreen(colour)) && near(pixel.b, qBlue(colour));
}

class WordSceneTest : public OfficeFixture, protected ZoneScene
{
protected:
    void SetUp() override
    {
        OfficeFixture::SetUp();
        resetLibrary();
        ZvTextureManager::instance().start();
        ASSERT_TRUE(ZvTextureManager::instance().isRunning());
    }
    void TearDown() override
    {
        scene.reset();
        element.reset();
        workbook.reset();
        resetLibrary();
        OfficeFixture::TearDown();
    }

    std::shared_ptr<ZvWordElement> element;
    std::shared_ptr<ZvExcelElement> workbook;
};

TEST_F(WordSceneTest, PassesTurnToTheSecondPageAfterTheInterval)
{
    setMode("pages");
    qputenv("VELAMOR_FAKE_OFFICE_PAGES", "3");
    element = std::make_shared<ZvWordElement>(document("letter.docx"), ZV_ELEMENT_WORD);
    element->init();
    element->setOutputWidth(160);
    element->setOutputHeight(90);
    element->setFrameInterval(1);
    element->makeThumbnail();
    ASSERT_EQ(element->getPageCount(), 3);

    show(element);
    EXPECT_FALSE(shows(pass().at(80, 50), pageColour(0))) << "stopped: the zone stays empty";
    // Held while the first page arrives, so that no pass counts before the test's own.
    element->play(0);
    element->pause(0);
    ASSERT_TRUE(passUntil([](const Picture &p) { return shows(p.at(80, 50), pageColour(0)); }))
        << "the first page shows";
    ASSERT_EQ(element->thread(0)->pageClock(), 0);
    element->play(0);
    // 62 passes count 992 ms: the first page stays; the 63rd (1008 ms) turns.
    for (int i = 0; i < 62; ++i) pass();
    EXPECT_EQ(element->getCurrentPage(0), 1);
    pass();
    EXPECT_EQ(element->getCurrentPage(0), 2);
    element->pause(0);
    ASSERT_TRUE(passUntil([](const Picture &p) { return shows(p.at(80, 50), pageColour(1)); }))
        << "the second page reaches the zone";
    const Picture picture = pass();
    EXPECT_EQ(picture.count(picture.at(80, 50), 22, 12, 138, 88), 116 * 76) << "the page fills the zone";

    // Inverted colours show from the next page loaded: green becomes magenta.
    element->setColorReverse(true);
    element->gotoPage(1, 0);
    element->gotoPage(2, 0);
    ASSERT_TRUE(passUntil([](const Picture &p) { return shows(p.at(80, 50), qRgb(255, 0, 255)); }));

    // A new output size loads the shown page again at that size.
    element->setOutputWidth(90);
    element->setOutputHeight(160);
    ASSERT_TRUE(testenv::waitUntil([&] {
        const auto front = element->thread(0)->frontTexture();
        return front && front->width() == 90 && front->height() == 160;
    }));

    // Stopped, the page leaves the zone.
    element->stop(0, true, false);
    EXPECT_FALSE(shows(pass().at(80, 50), qRgb(255, 0, 255)));
}

TEST_F(WordSceneTest, AnExcelPageShowsBothStripPicturesItCovers)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "45,45");
    qputenv("VELAMOR_FAKE_OFFICE_SIZE", "64x45");
    workbook = std::make_shared<ZvExcelElement>(document("sheet.xlsx"));
    workbook->init();
    workbook->makeThumbnail();
    ASSERT_EQ(workbook->getPageCount(), 1) << "64 x 90: one page of both pictures";
    show(workbook);
    workbook->play(0);
    // The zone (20, 10, 120 x 80) shows the page's top half from picture 0, the rest from 1.
    ASSERT_TRUE(passUntil([](const Picture &p) {
        return shows(p.at(80, 25), pageColour(0)) && shows(p.at(80, 75), pageColour(1));
    }));
    workbook->setColorReverse(true);
    workbook->gotoPage(1, 0);
    ASSERT_TRUE(passUntil([](const Picture &p) {
        return shows(p.at(80, 25), qRgb(0, 255, 255)) && shows(p.at(80, 75), qRgb(255, 0, 255));
    })) << "inverted from the next composed page";
}

TEST_F(WordSceneTest, ScrollingStartsOnceBothPagesOfAJumpAreOut)
{
    qputenv("VELAMOR_FAKE_OFFICE_STRIP", "45,45,45");
    qputenv("VELAMOR_FAKE_OFFICE_SIZE", "64x45");
    workbook = std::make_shared<ZvExcelElement>(document("rolling.xlsx"));
    workbook->init();
    workbook->makeThumbnail();
    workbook->setOutputHeight(45);
    workbook->setFlippingEffect(1);
    ASSERT_EQ(workbook->getPageCount(), 3);
    show(workbook);
    workbook->play(0);
    const auto t = workbook->thread(0);
    ASSERT_TRUE(passUntil([&](const Picture &) { return !workbook->pageChanged(0); }))
        << "the effect takes the two pages once both are published";
    EXPECT_GE(t->shownCount(), 2);
    const auto effect = workbook->currentEffect(0);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->currentTexture(), nullptr) << "it moves between the two pages";
    EXPECT_EQ(t->nextPage(), 2) << "and the worker composes one page further";
}

} // namespace
