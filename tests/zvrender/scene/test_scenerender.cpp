// A scene drawn through real render targets: the editing canvas's frame, the output
// preview clipped to the screens, the output windows' regions, and thumbnails.
#include "support/scene/drawtestsupport.h"

#include "support/testenvironment.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace drawtest;

namespace {

// The channels stand in the order blue, green, red, alpha: kRed has its 230 in third place and
// reads back as 0xffe61e1e from a thumbnail.
const Bgra kBlack{0, 0, 0, 255};
const Bgra kRed{30, 30, 230, 255};
const Bgra kGreen{40, 210, 40, 255};
const Bgra kBlue{220, 60, 20, 255};
const Bgra kYellow{20, 220, 230, 255};
// Zone outlines are counted in this colour and screen frames in white, so no element is painted in
// either.
const Bgra kCyan{255, 255, 0, 255};
const Bgra kWhite{255, 255, 255, 255};

// Gives each test a new project set as the current one. Elements are filled with a single colour,
// so a count of pixels measures how much of a zone can be seen, and most expected values are plain
// areas.
class SceneRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLibrary();
        project = std::make_shared<ZvScheme>();
        setCurScheme(project);
    }
    void TearDown() override
    {
        // Both references to the project, the current one and the fixture's, are dropped before
        // the library is reset.
        setCurScheme(nullptr);
        project.reset();
        resetLibrary();
    }

    // A published screen whose area and output rectangles are given separately.
    std::shared_ptr<ZvScreenStencil> addScreen(const ZVRectangle &area, const ZVRectangle &output,
                                               const std::wstring &name)
    {
        // The corners run clockwise from the top left, so the width is corner 1 minus corner 0 and
        // the height is corner 3 minus corner 0.
        auto screen = std::make_shared<ZvScreenStencil>(int(area[0].x), int(area[0].y), uint32_t(area[1].x - area[0].x),
                                                        uint32_t(area[3].y - area[0].y), 1, 1);
        // With the link off the output rectangle can differ from the area in place and size, for
        // example an area of 150 x 200 with an output of 150 x 160.
        screen->setOutputLinked(false);
        screen->setOutputX(int(output[0].x));
        screen->setOutputY(int(output[0].y));
        screen->setOutputWidth(uint32_t(output[1].x - output[0].x));
        screen->setOutputHeight(uint32_t(output[3].y - output[0].y));
        screen->setName(name);
        project->screens.push_back(screen);
        // Published after the push, so that the published list includes the new screen; with
        // several screens the list is published anew for each.
        project->publishScreens();
        return screen;
    }

    std::shared_ptr<ZvDisplay> addDisplay(int x, int y, int w, int h)
    {
        // The constructor takes a position and a size twice; both sets get the same values here.
        auto display = std::make_shared<ZvDisplay>(x, y, w, h, x, y, uint32_t(w), uint32_t(h), L"D", 1, true);
        project->displays.push_back(display);
        project->publishDisplays();
        return display;
    }

    static PaintedPtr painted(Bgra colour, int type = ZV_ELEMENT_IMAGE)
    {
        return std::make_shared<PaintedElement>(type, colour, 100, 100);
    }

    static ZvZonePtr addZone(const std::shared_ptr<ZvScence> &scene, const PaintedPtr &element, int x, int y, int w,
                             int h)
    {
        auto zone = scene->addZone(element, ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 1), 1, scene->getCanvasType(),
                                   false, false, L"");
        // Without this a 100 x 100 element would keep its shape inside a zone such as 400 x 60 and
        // leave part of it unpainted, and the area counts would no longer hold.
        zone->setKeepProportion(false);
        return zone;
    }

    std::shared_ptr<ZvScheme> project;
};

} // namespace

TEST_F(SceneRenderTest, OutputPassDrawsZonesOnlyInsideTheScreens)
{
    // Two screens side by side with a gap; zones over both, over the gap and outside.
    addScreen(box(0, 0, 150, 200), box(20, 20, 150, 160), L"A");
    addScreen(box(150, 0, 150, 200), box(230, 20, 150, 160), L"B");
    const auto scene = project->getRealScence();
    addZone(scene, painted(kRed), 0, 50, 400, 60);    // across both screens and the gap
    addZone(scene, painted(kGreen), 250, 100, 60, 60); // inside B
    addZone(scene, painted(kBlue), 300, 190, 90, 10);  // below both
    auto hidden = addZone(scene, painted(kYellow), 40, 140, 40, 20);
    hidden->hide();

    Target target = makeTarget(400, 200);
    const auto canvas = pixelCanvas(400, 200);
    target.begin();
    scene->render(canvas, target.data, overlayTextures(target));
    target.end();
    const Picture picture = readPicture(target);
    savePicture(picture, "scene", "output-pass-two-screens");

    // Outside the screens nothing but the clear colour.
    const int inside = 150 * 160 * 2;
    EXPECT_EQ(picture.count(kBlack), 400 * 200 - inside);
    // The red zone runs through these 60 columns from x 0 to 400, so it would show here if the
    // clipping failed.
    EXPECT_EQ(picture.count(kBlack, 170, 0, 230, 200), 60 * 200) << "the gap stays empty";
    EXPECT_EQ(picture.count(kBlue), 0);
    EXPECT_EQ(picture.count(kYellow), 0) << "hidden zone";
    // Inside: the zones, the rest in the screens' mask colour.
    EXPECT_EQ(picture.count(kRed, 20, 50, 170, 110), 150 * 60);
    // Green covers x 250 to 310 from y 100 down, and red ends at y 110. They overlap in 60 x 10
    // pixels, so red keeps 9000 - 600 = 8400 of its pixels in B.
    EXPECT_EQ(picture.count(kRed, 230, 50, 380, 110), 150 * 60 - 60 * 10) << "green lies over red";
    EXPECT_EQ(picture.count(kGreen), 60 * 60);
    // This point lies in A below the red zone and beside the hidden yellow one, so only the mask
    // can have coloured it.
    const Bgra mask = picture.at(100, 150);
    EXPECT_EQ(mask.r, 24);
    EXPECT_EQ(mask.g, 29);
    EXPECT_EQ(mask.b, 36);
}

TEST_F(SceneRenderTest, EditingFrameDrawsScreensZonesOverlaysAndAppliesTheRules)
{
    // A name short enough to leave the zone's corner, where the digits stand, free.
    addScreen(box(0, 0, 200, 120), box(10, 10, 200, 120), L"M");
    const auto scene = project->getRealScence();
    const auto element = painted(kRed, ZV_ELEMENT_VIDEO);
    element->frameRate = 25;
    auto zone = addZone(scene, element, 50, 40, 100, 60);
    // Together with the play state and the finished flag set below, this end mode leads
    // renderFrame to post the stop.
    zone->setModeEnd(0);
    scene->setSelectedZone(zone);
    const auto hiddenElement = painted(kGreen);
    addZone(scene, hiddenElement, 160, 100, 30, 30)->hide();

    Target target = makeTarget(300, 200);
    const auto canvas = pixelCanvas(300, 200);
    const ZvOverlayTextures icons = overlayTextures(target);

    // The element ended: the first frame posts one stop, later frames none.
    element->flush();
    // Drops the calls left from adding and selecting the zone, so that only what the frames post
    // is compared.
    element->clearCalls();
    element->setPlayState(12, 0);
    element->finished[0] = true;
    // Three frames run before the queue is flushed, so a stop posted again by the second or third
    // would appear in the list as well.
    for (int frame = 0; frame < 3; ++frame) {
        target.begin();
        scene->renderFrame(canvas, target.data, icons, true);
        target.end();
    }
    element->flush();
    EXPECT_EQ(element->calls(), std::vector<std::string>({"stop 0 rewind"}));
    EXPECT_EQ(element->beginPlays, 3) << "begins its play once a frame";

    const Picture picture = readPicture(target);
    savePicture(picture, "scene", "editing-frame");
    // The box measures 96 x 56 = 5376 pixels. The digits take up to 38 x 30 = 1140 of them and the
    // label some more, so 3500 leaves a margin.
    EXPECT_GT(picture.count(kRed, 52, 42, 148, 98), 3500) << "the zone's content under the digits and label";
    EXPECT_EQ(picture.count(kGreen), 0) << "hidden zone";
    // A strip 80 wide around the zone's top edge at y 40; more than 70 cyan pixels means the line
    // runs almost unbroken.
    EXPECT_GT(picture.count(kCyan, 60, 38, 140, 42), 70) << "outline of the zone";
    EXPECT_GT(picture.count(iconColour()), 0) << "rotate icon of the selected zone";
    // Frame rate 25 in 20 x 32 cells at corner 3 (the outline runs over their edges).
    EXPECT_GT(picture.count(digitColour(2), 50, 68, 70, 100), 18 * 30);
    EXPECT_GT(picture.count(digitColour(5), 70, 68, 90, 100), 18 * 30);
    EXPECT_GT(picture.count(kWhite, 20, 8, 200, 12), 150) << "the screen's frame";
    // The screen's area outside the zone: 30 % grey over black.
    const Bgra fill = picture.at(20, 120);
    EXPECT_GT(fill.r, 0);
    EXPECT_LT(fill.r, 20);
    // The screen's right edge is at x 210, so this strip from 250 on is clear of its frame too.
    EXPECT_EQ(picture.count(kBlack, 250, 0, 300, 200), 50 * 200) << "outside the screen nothing";

    // Without frame rates the digits go.
    target.begin();
    scene->renderFrame(canvas, target.data, icons, false);
    target.end();
    EXPECT_EQ(readPicture(target).count(digitColour(2)), 0);
}

// The editing frame draws the zones' outlines together: the same pixels as each zone's own
// outline, for axis-aligned and turned zones and more zones than one draw holds.
TEST_F(SceneRenderTest, EditingFrameOutlinesMatchEachZonesOwnOutline)
{
    const auto scene = project->getRealScence();
    // Black elements look like the cleared background, so the cyan outlines are the part that can
    // be compared.
    const auto black = painted(kBlack);
    for (int i = 0; i < 80; ++i) {
        // Ten zones to a row, 37 apart, with rows 30 apart. The last, i = 79, is 25 x 21 at (343,
        // 218) and still fits the 400 x 260 target. Every third zone is turned, i = 3 by 21 + 5 =
        // 26 degrees, so turned and straight outlines alternate in the list.
        auto zone = addZone(scene, black, 10 + (i % 10) * 37, 8 + (i / 10) * 30, 23 + i % 7, 17 + i % 5);
        if (i % 3 == 0) zone->setAngle(i * 7 % 90 + 5);
    }
    const ZvScence::ZoneList zones = scene->getDrawList();
    ASSERT_EQ(zones.size(), 80u);

    Target target = makeTarget(400, 260);
    const auto canvas = pixelCanvas(400, 260);
    const Picture together = drawn(target, [&] { scene->renderFrame(canvas, target.data, {}, false); });
    const Picture oneByOne = drawn(target, [&] {
        for (const ZvZonePtr &zone : zones) zone->drawOutline(canvas, target.data);
    });
    savePicture(together, "scene", "outlines-together");
    // The smallest zone is 23 x 17 with edges of 80 pixels in all; 60 a zone allows for overlaps.
    // Without this check two pictures with no outlines at all would pass as equal.
    ASSERT_GT(together.count(kCyan), 80 * 60);
    EXPECT_EQ(together.count(kCyan), oneByOne.count(kCyan));
    // Counts the pixels that are cyan in just one of the pictures. Equal totals alone would not
    // notice outlines that had moved.
    int differing = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 400; ++x)
            differing += (together.at(x, y) == kCyan) != (oneByOne.at(x, y) == kCyan);
    EXPECT_EQ(differing, 0);
}

// What a later zone draws over the outlines (the selected zone's rotate icon) still lies over
// the outlines of the zones before it and under those of the zones after it.
TEST_F(SceneRenderTest, EditingFrameKeepsOutlinesAndIconsInZoneOrder)
{
    const auto scene = project->getRealScence();
    addZone(scene, painted(kRed), 50, 40, 100, 60); // bottom edge at y 100, under the icon
    // Its top edge is centred at (100, 120), and the rotate icon is expected 30 above that, at
    // (100, 90). Being second of three, it has one zone to cover and one to be covered by.
    auto selected = addZone(scene, painted(kBlue), 60, 120, 80, 40);
    addZone(scene, painted(kGreen), 20, 85, 160, 10); // top edge at y 85, over the icon
    scene->setSelectedZone(selected);
    ASSERT_TRUE(selected->selected);

    Target target = makeTarget(300, 200);
    const auto canvas = pixelCanvas(300, 200);
    const ZvOverlayTextures icons = overlayTextures(target);
    const Picture picture = drawn(target, [&] { scene->renderFrame(canvas, target.data, icons, false); });
    savePicture(picture, "scene", "outlines-and-icon-order");

    // The icon: 24 x 24 around (100, 90).
    EXPECT_GT(picture.count(kCyan, 60, 97, 86, 103), 20) << "the first zone's bottom edge beside the icon";
    // The box lies one pixel or so inside the icon, which spans x 88 to 112 and y 78 to 102, so
    // the icon's own edges do not count. All 22 x 6 pixels have to be icon, none of them outline.
    EXPECT_EQ(picture.count(kCyan, 89, 96, 111, 102), 0) << "the icon covers the first zone's bottom edge";
    EXPECT_EQ(picture.count(iconColour(), 89, 96, 111, 102), 22 * 6);
    // The line at y 85 crosses the icon for the full 22 columns, so at least that many cyan pixels
    // must remain on top.
    EXPECT_GE(picture.count(kCyan, 89, 83, 111, 88), 22) << "the last zone's top edge runs over the icon";
    EXPECT_GT(picture.count(kCyan, 70, 118, 130, 122), 50) << "the selected zone's own outline";
}

TEST_F(SceneRenderTest, RateDigitsKeepClearOfTheScreensNames)
{
    // A small screen filled by one zone, and a zone whose corner lies at a screen's centre:
    // the zone's corner cells and the centred name met in both.
    struct Case
    {
        const char *what;
        ZVRectangle screen;
        int x, y, w, h; // the zone
    };
    // In the second case the screen's centre is (140, 90) and the zone's bottom left corner (130,
    // 95), so digits in that corner and a name at the centre compete for one place. In the first
    // the whole screen is just 120 x 60.
    const Case cases[] = {
        {"small-screen", box(10, 10, 120, 60), 10, 10, 120, 60},
        {"corner-at-centre", box(10, 10, 260, 160), 130, 20, 120, 75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once for the whole test, so the loop calls it itself to start
        // each case with a new project that holds only its own screen.
        SetUp();
        addScreen(c.screen, c.screen, L"Screen3");
        const auto scene = project->getRealScence();
        const auto element = painted(kRed, ZV_ELEMENT_VIDEO);
        // Two different digits, 2 and 5, so tens and units can be found separately by their
        // colours.
        element->frameRate = 25;
        addZone(scene, element, c.x, c.y, c.w, c.h);

        Target target = makeTarget(300, 200);
        const auto canvas = pixelCanvas(300, 200);
        const ZvOverlayTextures icons = overlayTextures(target);
        target.begin();
        scene->renderFrame(canvas, target.data, icons, true);
        target.end();
        const Picture picture = readPicture(target);
        savePicture(picture, "scene", QStringLiteral("rate-and-name-") + QLatin1String(c.what));

        // The name's ink: near-white pixels inside the screen's white frame.
        int nx0 = picture.width, ny0 = picture.height, nx1 = -1, ny1 = -1;
        for (int y = int(c.screen[0].y) + 3; y < int(c.screen[2].y) - 3; ++y)
            for (int x = int(c.screen[0].x) + 3; x < int(c.screen[2].x) - 3; ++x) {
                // All three channels must exceed 150, which leaves out the red content with its
                // green and blue of 30.
                const Bgra p = picture.at(x, y);
                if (p.r > 150 && p.g > 150 && p.b > 150) {
                    // Grows the box around the pixels found. The upper bounds are exclusive, hence
                    // the + 1, and the starting values are inverted so that the first pixel sets
                    // all four sides.
                    nx0 = std::min(nx0, x);
                    ny0 = std::min(ny0, y);
                    nx1 = std::max(nx1, x + 1);
                    ny1 = std::max(ny1, y + 1);
                }
            }
        // If no pixel qualified, nx1 is still -1 and nx0 the picture's width, so a missing name
        // fails here instead of passing as clear of the digits.
        ASSERT_GT(nx1, nx0) << "the name is drawn";

        int dx0, dy0, dx1, dy1, ux0, uy0, ux1, uy1;
        ASSERT_TRUE(picture.bounds(digitColour(2), dx0, dy0, dx1, dy1)) << "the tens digit is drawn";
        ASSERT_TRUE(picture.bounds(digitColour(5), ux0, uy0, ux1, uy1)) << "the units digit is drawn";
        // A cell has 20 x 32 = 640 pixels; more than 540 in the digit's colour means that the name
        // or another overlay has not covered much of it.
        EXPECT_GT(picture.count(digitColour(2)), 18 * 30) << "the tens digit whole";
        EXPECT_GT(picture.count(digitColour(5)), 18 * 30) << "the units digit whole";
        // Joins the boxes of the two digits into one, which is then compared with the name's box.
        dx0 = std::min(dx0, ux0);
        dy0 = std::min(dy0, uy0);
        dx1 = std::max(dx1, ux1);
        dy1 = std::max(dy1, uy1);
        // Two boxes are apart when one ends at or before the start of the other on either axis;
        // boxes that only touch count as apart.
        const bool apart = dx1 <= nx0 || nx1 <= dx0 || dy1 <= ny0 || ny1 <= dy0;
        EXPECT_TRUE(apart) << "digits " << dx0 << "," << dy0 << "-" << dx1 << "," << dy1 << " name " << nx0 << ","
                           << ny0 << "-" << nx1 << "," << ny1;
        // The zone's outline may cover the digits' last row.
        EXPECT_NEAR(dy1, c.y + c.h, 1) << "the digits stand on the zone's bottom edge";
        // Balances the SetUp in the loop. After the last case the framework runs TearDown again,
        // so it must work with the project already gone. If an ASSERT leaves the loop early, the
        // framework's call does the tidying.
        TearDown();
    }
}

TEST_F(SceneRenderTest, DisplaysDrawTheirRegionsThroughTheScreensMaps)
{
    // Display 1 shows screen S1 at its own scale and S2 at half scale; display 2 shows S3.
    const auto d1 = addDisplay(0, 0, 400, 300);
    const auto d2 = addDisplay(400, 0, 400, 300);
    addScreen(box(0, 0, 200, 300), box(0, 0, 200, 300), L"S1");
    // The output of 380 x 600 shrinks into an area of 190 x 300, so x on the display is 200 + (x -
    // 1000) / 2.
    addScreen(box(200, 0, 190, 300), box(1000, 0, 380, 600), L"S2");
    // The area starts at (450, 50) on the desktop, which is (50, 50) on display 2, whose own
    // origin is x 400.
    addScreen(box(450, 50, 300, 200), box(2000, 0, 300, 200), L"S3");
    // Called once the displays and screens are all there, as the regions checked next are made
    // from both.
    project->mapScreensToDisplays();
    ASSERT_EQ(d1->regions.size(), 2u);
    ASSERT_EQ(d2->regions.size(), 1u);

    const auto scene = project->getRealScence();
    addZone(scene, painted(kGreen), 1000, 0, 380, 600); // fills S2
    addZone(scene, painted(kRed), 100, 100, 100, 100);  // in S1
    addZone(scene, painted(kBlue), 2100, 100, 400, 50); // runs out of S3
    // Added last, so it lies over the green zone. In S1 it covers x 150 to 200; in S2 its stretch
    // from 1000 to 1150 lands on display columns 200 to 275, at 10 rows instead of 20.
    addZone(scene, painted(kYellow), 150, 0, 1000, 20); // in S1 and S2
    const ZvScence::ZoneList zones = scene->getDrawList();

    const ZvOverlayTextures none;
    Target first = makeTarget(400, 300);
    const auto canvas1 = std::make_shared<ZvCanvas>();
    first.begin();
    // Both displays get the same full list of zones; what appears on one is decided by its regions
    // alone.
    d1->renderRegions(canvas1, first.data, zones, none);
    first.end();
    const Picture p1 = readPicture(first);
    savePicture(p1, "scene", "display-1-regions");
    EXPECT_EQ(p1.count(kRed), 100 * 100);
    EXPECT_EQ(p1.count(kRed, 100, 100, 200, 200), 100 * 100);
    EXPECT_EQ(p1.count(kYellow, 150, 0, 200, 20), 50 * 20) << "yellow in S1, cut at the region's edge";
    EXPECT_EQ(p1.count(kYellow, 200, 0, 275, 10), 75 * 10) << "yellow in S2 at half size";
    EXPECT_EQ(p1.count(kYellow), 50 * 20 + 75 * 10);
    // S2 fills 190 x 300 = 57000 pixels, and yellow takes 750 of them.
    EXPECT_EQ(p1.count(kGreen), 190 * 300 - 75 * 10) << "S2 filled at half size";
    // 120000 - 10000 - 1000 - 57000 = 52000. The 10 columns right of S2, x 390 to 400, are part of
    // this.
    EXPECT_EQ(p1.count(kBlack), 400 * 300 - 100 * 100 - 50 * 20 - 190 * 300) << "nothing outside the regions";
    EXPECT_EQ(p1.count(kBlue), 0);

    Target second = makeTarget(400, 300);
    const auto canvas2 = std::make_shared<ZvCanvas>();
    second.begin();
    d2->renderRegions(canvas2, second.data, zones, none);
    second.end();
    const Picture p2 = readPicture(second);
    savePicture(p2, "scene", "display-2-regions");
    // Blue runs from 2100 to 2500 but S3's output ends at 2300, so 200 columns remain. On the
    // display they start at 50 + 100 = 150, and the rows at 50 + 100 = 150.
    EXPECT_EQ(p2.count(kBlue), 200 * 50);
    EXPECT_EQ(p2.count(kBlue, 150, 150, 350, 200), 200 * 50) << "only inside the region's box";
    EXPECT_EQ(p2.count(kBlack), 400 * 300 - 200 * 50);
}

TEST_F(SceneRenderTest, ThumbnailSizeFollowsTheZonesBox)
{
    struct Case {
        std::vector<std::array<int, 4>> zones;
        int width, height;
    };
    // Expected sizes follow the box around all zones. No zones give 1000 x 1000; the second case
    // spans 4000 x 1000 and is divided by 3, cut to whole pixels; the third keeps its 1600 x 1600
    // although it starts at -100; the last spans x 10 to 500 and y 20 to 220, gaps included.
    const Case cases[] = {
        {{}, 1000, 1000},
        {{{0, 0, 4000, 500}, {1000, 500, 100, 500}}, 1333, 333},
        {{{-100, -100, 1600, 1600}}, 1600, 1600},
        {{{10, 20, 300, 200}, {400, 20, 100, 100}}, 490, 200},
    };
    testenv::TempDir tmp;
    // Much smaller than the thumbnails expected, which shows that their size does not depend on
    // this target.
    Target target = makeTarget(16, 16);
    int n = 0;
    for (const Case &c : cases) {
        auto scene = std::make_shared<ZvScence>();
        for (const auto &z : c.zones) addZone(scene, painted(kGreen), z[0], z[1], z[2], z[3]);
        // n is raised here, so the number printed by a failing check below is one more than the
        // case's index.
        const std::wstring path = tmp.widePath(QString("scene%1.png").arg(n++));
        ASSERT_TRUE(scene->makeThumbnail(std::make_shared<ZvCanvas>(), path, target.data));
        const QImage image(QString::fromStdWString(path));
        EXPECT_EQ(image.width(), c.width) << n;
        EXPECT_EQ(image.height(), c.height) << n;
        EXPECT_EQ(scene->getThumbnail(), path);
    }
}

TEST_F(SceneRenderTest, ThumbnailShowsTheZonesAndKeepsTheOldFileWhenWritingFails)
{
    testenv::TempDir tmp;
    Target target = makeTarget(16, 16);
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(1);
    const auto element = painted(kRed);
    auto zone = addZone(scene, element, 100, 100, 200, 100);
    // The hidden zone also widens the box: both zones together span x 100 to 400 and y 100 to 300,
    // giving the 300 x 200 picture.
    addZone(scene, painted(kBlue), 300, 200, 100, 100)->hide(); // thumbnails show hidden zones
    zone->canvasType = 7;                                         // drawn with the scene's canvas type

    const std::wstring png = tmp.widePath("thumb.png");
    ASSERT_TRUE(scene->makeThumbnail(std::make_shared<ZvCanvas>(), png, target.data));
    // The stray 7 is overwritten with the scene's type and not put back after drawing, and the
    // element was asked for canvas index 1 as well.
    EXPECT_EQ(zone->canvasType, 1);
    EXPECT_EQ(element->lastIndex, 1);
    QImage picture(QString::fromStdWString(png));
    ASSERT_EQ(picture.size(), QSize(300, 200));
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // Thumbnail pixels are offset by the box's corner at (100, 100), so (10, 10) is scene point
    // (110, 110). The value is kRed as alpha, red, green, blue: 230 is e6 and 30 is 1e.
    EXPECT_EQ(picture.pixel(10, 10), 0xffe61e1eu) << "red zone at the top left";
    EXPECT_EQ(picture.pixel(250, 150), 0xff143cdcu) << "hidden blue zone at the bottom right";
    // Scene point (350, 150), right of the red zone and above the blue one.
    EXPECT_EQ(picture.pixel(250, 50), 0xff000000u) << "no zone: black";

    // ".jpg" names hold JPEG data.
    const std::wstring jpg = tmp.widePath("thumb.jpg");
    ASSERT_TRUE(scene->makeThumbnail(std::make_shared<ZvCanvas>(), jpg, target.data));
    // JPEG data starts with the bytes ff d8 ff, so this checks the content and not just the file's
    // name.
    EXPECT_TRUE(testenv::readFile(QString::fromStdWString(jpg)).startsWith("\xff\xd8\xff"));

    // A path that cannot be written: false, the recorded thumbnail stays.
    const std::wstring bad = tmp.widePath("missing-folder/thumb.jpg");
    EXPECT_FALSE(scene->makeThumbnail(std::make_shared<ZvCanvas>(), bad, target.data));
    // The path is recorded only after a successful write, so the scene still points to the JPEG
    // made before.
    EXPECT_EQ(scene->getThumbnail(), jpg);
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(bad)));
}
