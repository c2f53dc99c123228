// What a zone draws, read back from real render targets.
#include "support/scene/drawtestsupport.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvzone.h"

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

const Bgra kBlack{0, 0, 0, 255};
const Bgra kContent{40, 160, 220, 255};
const Bgra kCyan{255, 255, 0, 255};
const Bgra kYellow{0, 255, 255, 255};

class ZoneDrawTest : public ::testing::Test
{
protected:
    // The reset runs on both sides of each test, so a test neither starts from library state left
    // by an earlier one nor leaves its own behind.
    void SetUp() override { resetLibrary(); }
    void TearDown() override { resetLibrary(); }

    // A zone of the real-time canvas (or the given canvas type) showing a painted element.
    static std::shared_ptr<ZvZone> zoneOf(const PaintedPtr &element, int x, int y, int w, int h, int canvasType = 0)
    {
        // Width and height are cast to unsigned, so callers must pass values that are not
        // negative. The canvas type given here is the one the draws later turn into the index the
        // element sees.
        auto zone = std::make_shared<ZvZone>(x, y, uint32_t(w), uint32_t(h), 1, canvasType, L"");
        zone->setElement(element);
        // Zones on canvas types 2 and above are given their own play settings here; types 0 and 1
        // go without. The index test uses 2 and 5 to cover this branch.
        if (canvasType >= 2) zone->setOwnPlaySettings(std::make_shared<ZvElementBase>());
        return zone;
    }

    // The element paints everything it is given in kContent, so counting that colour measures the
    // area the zone handed over. The crop tests pass the Excel type together with the crops flag.
    static PaintedPtr painted(int width = 1920, int height = 1080, int type = ZV_ELEMENT_IMAGE)
    {
        return std::make_shared<PaintedElement>(type, kContent, width, height);
    }
};

} // namespace

TEST_F(ZoneDrawTest, KeptProportionsLeaveFreeBandsAroundTheFittedPicture)
{
    struct Case {
        int elementW, elementH;
        int x0, y0, x1, y1; // painted pixels
    };
    // For 1920 x 1080 the width limits the fit: 1000 * 1080 / 1920 = 562.5, cut to 562, and (1000
    // - 562) / 2 = 219 leaves rows 219 to 781. The portrait case is the same sum with the axes
    // swapped. The right and bottom bounds are exclusive.
    const Case cases[] = {
        {1920, 1080, 0, 219, 1000, 781}, // 1000 x 562, 219 free above and below
        {1080, 1920, 219, 0, 781, 1000}, // 562 x 1000
        {0, 1080, 0, 0, 1000, 1000},     // no size yet: the whole zone
    };
    Target target = makeTarget(1000, 1000);
    const auto canvas = pixelCanvas(1000, 1000);
    for (const Case &c : cases) {
        const auto element = painted(c.elementW, c.elementH);
        const auto zone = zoneOf(element, 0, 0, 1000, 1000);
        zone->setKeepProportion(true);
        const Picture picture = drawn(target, [&] { EXPECT_TRUE(zone->drawContent(canvas, target.data)); });
        EXPECT_EQ(boundsOf(picture, kContent), std::vector<int>({c.x0, c.y0, c.x1, c.y1}))
            << c.elementW << "x" << c.elementH;
        // The bounds alone would also match a picture with holes or only an outline. Comparing the
        // count with the full area, 1000 * 562 for the first case, proves that every pixel inside
        // is painted.
        EXPECT_EQ(picture.count(kContent), (c.x1 - c.x0) * (c.y1 - c.y0)) << "the fitted area is filled";
        if (c.elementW == 1920) savePicture(picture, "scene", "zone-fitted-1000x562");
    }
}

TEST_F(ZoneDrawTest, CropMarginsInsetTheStretchedContentAndTheBackgroundGetsTheZone)
{
    struct Case {
        int top, bottom, left, right;
        int x0, y0, x1, y1;
    };
    // In the first case the 400 x 200 zone loses 30 on the left and 40 on the right, leaving x 30
    // to 360, and 10 at the top and 20 at the bottom, leaving y 10 to 180. In the second the left
    // margin of 500 is held at 200 while the right margin still takes its 40.
    const Case cases[] = {
        {10, 20, 30, 40, 30, 10, 360, 180},
        {0, 0, 500, 40, 200, 0, 360, 200}, // a left margin beyond half the width stops at 200
    };
    Target target = makeTarget(400, 200);
    const auto canvas = pixelCanvas(400, 200);
    for (const Case &c : cases) {
        const auto element = painted(400, 200, ZV_ELEMENT_EXCEL);
        // The margins are stored in the order top, bottom, left, right, which is also the order of
        // the case fields.
        element->crops = true;
        element->margins[0] = c.top;
        element->margins[1] = c.bottom;
        element->margins[2] = c.left;
        element->margins[3] = c.right;
        const auto zone = zoneOf(element, 0, 0, 400, 200);
        const Picture picture = drawn(target, [&] { EXPECT_TRUE(zone->drawContent(canvas, target.data)); });
        EXPECT_EQ(boundsOf(picture, kContent), std::vector<int>({c.x0, c.y0, c.x1, c.y1})) << c.left;

        // The uncropped quad for the element's background: the zone's own corners, in
        // strip order 0, 1, 3, 2.
        std::vector<float> background;
        // This reads the position buffer as the draw left it. The expected values are the same for
        // both cases because the margins must not reach this quad.
        target.data->m_VB_Position->getVertices(background);
        // Four vertices of four floats (x, y, z, w) are needed. The assertion ends the test before
        // begin() + 16 could run past a shorter buffer.
        ASSERT_GE(background.size(), 16u);
        const std::vector<float> expected = {-1, 1, 0, 1, 1, 1, 0, 1, -1, -1, 0, 1, 1, -1, 0, 1};
        EXPECT_EQ(std::vector<float>(background.begin(), background.begin() + 16), expected);
    }
}

TEST_F(ZoneDrawTest, HiddenZonesAndMissingMediaDrawOnlyWhereThePartAllows)
{
    Target target = makeTarget(200, 100);
    const auto canvas = pixelCanvas(200, 100);

    const auto element = painted(200, 100);
    const auto hidden = zoneOf(element, 0, 0, 200, 100);
    hidden->hide();
    target.begin();
    EXPECT_FALSE(hidden->drawContent(canvas, target.data));
    EXPECT_FALSE(hidden->drawContentInQuad(canvas, target.data, hidden->rectSnapshot().corners));
    target.end();
    // The draw counter proves that the element was never asked. An empty picture alone could also
    // come from an element that was asked and painted nothing visible.
    EXPECT_EQ(element->draws, 0);
    EXPECT_EQ(readPicture(target).count(kContent), 0);

    // The output and thumbnail draws do not look at the zone's visibility.
    for (int pass = 0; pass < 2; ++pass) {
        target.begin();
        if (pass == 0) hidden->drawContentForOutput(canvas, target.data);
        else hidden->drawContentPlain(canvas, target.data);
        target.end();
        EXPECT_EQ(readPicture(target).count(kContent), 200 * 100) << pass;
    }

    // Missing media: the quad is written, the element is not asked to draw.
    const auto missing = painted(200, 100);
    // The zone covers x 50 to 150 of a canvas 200 wide. In view coordinates that is 50 / 100 - 1 =
    // -0.5 and 150 / 100 - 1 = 0.5, the two values checked below.
    const auto zone = zoneOf(missing, 50, 0, 100, 100);
    zone->mediaAvailable = false;
    target.begin();
    EXPECT_FALSE(zone->drawContent(canvas, target.data));
    target.end();
    EXPECT_EQ(missing->draws, 0);
    std::vector<float> quad;
    target.data->m_VB_Texture->getVertices(quad);
    // Corner 1 starts at index 6, so a vertex takes six floats here and four of them make 24.
    ASSERT_GE(quad.size(), 24u);
    EXPECT_FLOAT_EQ(quad[0], -0.5f) << "corner 0 at x 50";
    EXPECT_FLOAT_EQ(quad[6], 0.5f) << "corner 1 at x 150";
}

TEST_F(ZoneDrawTest, CanvasIndexAndMarginsPerKindOfDraw)
{
    Target target = makeTarget(100, 100);
    const auto canvas = pixelCanvas(100, 100);
    struct Case {
        int canvasType;
        int outputIndex;
    };
    // Output and thumbnail draws pass index 1 for canvas type 1 and index 0 for the other types
    // tried. The draw into a given quad passes the canvas type unchanged, so type 5 arrives as 5
    // there and as 0 in the other two.
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{5, 0}}) {
        const auto element = painted(100, 100, ZV_ELEMENT_EXCEL);
        element->crops = true;
        // A left margin of 25 in a zone 100 wide leaves 75 columns, so the pixel count alone tells
        // whether a draw applied the margins.
        element->margins[2] = 25; // left
        const auto zone = zoneOf(element, 0, 0, 100, 100, c.canvasType);

        target.begin();
        zone->drawContentForOutput(canvas, target.data);
        target.end();
        EXPECT_EQ(element->lastIndex, c.outputIndex) << c.canvasType;
        EXPECT_EQ(readPicture(target).count(kContent), 75 * 100) << "output keeps the margins";

        target.begin();
        zone->drawContentPlain(canvas, target.data);
        target.end();
        EXPECT_EQ(element->lastIndex, c.outputIndex) << c.canvasType;
        EXPECT_EQ(readPicture(target).count(kContent), 100 * 100) << "thumbnails show the whole element";

        target.begin();
        // The box is given as x, y, width and height. It differs from the zone's own rectangle, so
        // the count of 20 * 30 can only come from the quad passed in.
        EXPECT_TRUE(zone->drawContentInQuad(canvas, target.data, box(10, 10, 20, 30)));
        target.end();
        EXPECT_EQ(element->lastIndex, c.canvasType);
        EXPECT_EQ(readPicture(target).count(kContent), 20 * 30) << "the given quad, without margins";
    }
}

TEST_F(ZoneDrawTest, FrameRateDigitsStandInTheBottomLeftCorner)
{
    struct Case {
        int rate;
        int tens, units; // -1: nothing drawn
    };
    // A rate of 7 is padded to "07", 150 is held at 99, and 0 draws no digits at all.
    const Case cases[] = {{7, 0, 7}, {150, 9, 9}, {42, 4, 2}, {0, -1, -1}};
    Target target = makeTarget(300, 300);
    const auto canvas = pixelCanvas(300, 300);
    const ZvOverlayTextures overlays = overlayTextures(target);
    for (const Case &c : cases) {
        const auto element = painted();
        element->frameRate = c.rate;
        const auto zone = zoneOf(element, 20, 20, 200, 200);
        target.begin();
        zone->drawFrameRate(canvas, target.data, overlays);
        target.end();
        const Picture picture = readPicture(target);
        if (c.tens < 0) {
            // countOther counts the pixels that differ from the given colour, so zero against
            // black means that nothing was drawn anywhere on the target.
            EXPECT_EQ(picture.countOther(kBlack, 0, 0, 300, 300), 0) << c.rate;
            continue;
        }
        // 32 units tall above corner 3 (20, 220), 20 units wide each.
        const int tensPixels = picture.count(digitColour(c.tens), 20, 188, 40, 220);
        const int unitsPixels = picture.count(digitColour(c.units), 40, 188, 60, 220);
        if (c.tens == c.units) {
            EXPECT_EQ(tensPixels + unitsPixels, 2 * 20 * 32) << c.rate;
        } else {
            EXPECT_EQ(tensPixels, 20 * 32) << c.rate;
            EXPECT_EQ(unitsPixels, 20 * 32) << c.rate;
        }
        // Two cells of 20 x 32 make 1280 pixels. A total over the whole target catches a third
        // digit or a stray background that the two cell counts would miss.
        EXPECT_EQ(picture.countOther(kBlack, 0, 0, 300, 300), 2 * 20 * 32) << "nothing else drawn, rate " << c.rate;
        if (c.rate == 42) savePicture(picture, "scene", "zone-frame-rate-42");
    }

    // Hidden zones and empty lists draw nothing.
    const auto element = painted();
    // The rate is above zero so that it cannot be the reason for an empty picture. The first draw
    // has a visible zone but no textures, the second has the textures but a hidden zone, and the
    // one check at the end covers both.
    element->frameRate = 30;
    const auto zone = zoneOf(element, 20, 20, 200, 200);
    target.begin();
    zone->drawFrameRate(canvas, target.data, {});
    zone->hide();
    zone->drawFrameRate(canvas, target.data, overlays);
    target.end();
    EXPECT_EQ(readPicture(target).countOther(kBlack, 0, 0, 300, 300), 0);
}

TEST_F(ZoneDrawTest, PageNumberBoxAndCellsOnTheBottomEdge)
{
    Target target = makeTarget(300, 200);
    const auto canvas = pixelCanvas(300, 200);
    const ZvOverlayTextures overlays = overlayTextures(target);

    const auto element = painted(300, 200, ZV_ELEMENT_PDF);
    element->pages = 12;
    element->currentPage = 3;
    // The text is "3/12". At size 32 a digit is 20 wide and the slash 14, so the cells take 3 * 20
    // + 14 = 74. With 10 free on each side the box is 94 wide and 32 + 20 = 52 high.
    element->pageNumberSize = 32;
    const auto zone = zoneOf(element, 0, 0, 300, 200);
    target.begin();
    zone->drawPageNumber(canvas, target.data, overlays, false);
    target.end();
    const Picture picture = readPicture(target);
    savePicture(picture, "scene", "zone-page-number-3-of-12");

    // The box: 94 x 52 standing on the bottom edge at corner 3, grey at 30 % over black.
    const Bgra grey = picture.at(90, 150);
    EXPECT_GT(grey.r, 10);
    EXPECT_LT(grey.r, 40);
    // The box has 94 * 52 = 4888 pixels and the cells cover 74 * 32 = 2368 of them, so 2520 must
    // keep exactly the sampled grey.
    EXPECT_EQ(picture.count(grey, 0, 148, 94, 200), 94 * 52 - (20 * 3 + 14) * 32);
    EXPECT_EQ(picture.countOther(kBlack, 0, 0, 300, 148), 0) << "nothing above the box";
    EXPECT_EQ(picture.countOther(kBlack, 94, 0, 300, 200), 0) << "nothing right of the box";

    // Cells 10 to 42 above the bottom edge: "3" 10-30, "/" 30-44, "1" 44-64, "2" 64-84.
    EXPECT_EQ(picture.count(digitColour(3), 10, 158, 30, 190), 20 * 32);
    EXPECT_EQ(picture.count(slashColour(), 30, 158, 44, 190), 14 * 32);
    EXPECT_EQ(picture.count(digitColour(1), 44, 158, 64, 190), 20 * 32);
    EXPECT_EQ(picture.count(digitColour(2), 64, 158, 84, 190), 20 * 32);

    // A character without a texture (a minus sign) leaves its cell empty but moves on.
    element->currentPage = -1;
    target.begin();
    zone->drawPageNumber(canvas, target.data, overlays, false);
    target.end();
    const Picture minus = readPicture(target);
    EXPECT_EQ(minus.count(digitColour(1), 30, 158, 50, 190), 20 * 32) << "'1' after the undrawn '-'";
    // The reference colour is taken from inside the cell itself, so the check demands one uniform
    // colour over all of it.
    EXPECT_EQ(minus.countOther(minus.at(12, 170), 10, 158, 30, 190), 0) << "the '-' cell shows only the box";
}

TEST_F(ZoneDrawTest, HandlesAndRotateIconOnlyForTheSelectedZoneOutlineAlways)
{
    Target target = makeTarget(300, 200);
    const auto canvas = pixelCanvas(300, 200);
    const ZvOverlayTextures overlays = overlayTextures(target);
    // The zone spans x 50 to 250 and y 60 to 160. Corner 0 is therefore (50, 60) and corner 2 is
    // (250, 160), and the search windows below reach 10 pixels to each side of them.
    const auto zone = zoneOf(painted(), 50, 60, 200, 100);

    target.begin();
    zone->drawHandles(canvas, target.data);
    zone->drawRotateIcon(canvas, target.data, overlays[0]);
    target.end();
    EXPECT_EQ(readPicture(target).countOther(kBlack, 0, 0, 300, 200), 0) << "not selected";

    zone->selected = true;
    target.begin();
    zone->drawHandles(canvas, target.data);
    zone->drawRotateIcon(canvas, target.data, overlays[0]);
    target.end();
    const Picture selected = readPicture(target);
    savePicture(selected, "scene", "zone-handles-selected");
    EXPECT_GT(selected.count(kCyan, 40, 50, 60, 70), 0) << "handle at corner 0";
    EXPECT_GT(selected.count(kCyan, 240, 150, 260, 170), 0) << "handle at corner 2";
    EXPECT_EQ(selected.count(kCyan, 70, 80, 230, 140), 0) << "the middle stays free";
    int x0, y0, x1, y1;
    // The four bounds have no initial values, so the test must stop here if the icon colour is not
    // found, before they are read.
    ASSERT_TRUE(selected.bounds(iconColour(), x0, y0, x1, y1));
    EXPECT_LT(y1, 60) << "the rotate icon stands above the top edge";
    EXPECT_NEAR((x0 + x1) / 2.0, 150, 2) << "centred over it";

    // Selection is switched off again to show that the outline, unlike the handles and the icon,
    // does not depend on it.
    zone->selected = false;
    target.begin();
    zone->drawOutline(canvas, target.data);
    target.end();
    const Picture outline = readPicture(target);
    // The window is 100 pixels long and four rows high around y 60. Asking for more than 90 leaves
    // some room for how the line is rasterised while still demanding a nearly unbroken edge.
    EXPECT_GT(outline.count(kCyan, 100, 58, 200, 62), 90) << "top edge";
    EXPECT_GT(outline.count(kCyan, 248, 80, 252, 140), 50) << "right edge";
    EXPECT_EQ(outline.count(kCyan, 55, 65, 245, 155), 0) << "inside";
}

TEST_F(ZoneDrawTest, SnapGuidesFollowTheActiveRecords)
{
    Target target = makeTarget(300, 200);
    const auto canvas = pixelCanvas(300, 200);
    const auto zone = zoneOf(painted(), 50, 60, 200, 100);
    const ZVRectangle noGiven{};

    target.begin();
    zone->drawSnapGuides(canvas, false, noGiven, target.data);
    target.end();
    EXPECT_EQ(readPicture(target).countOther(kBlack, 0, 0, 300, 200), 0) << "no alignment, no lines";

    {
        // The records are written under the zone's rectangle lock, and the block ends the lock
        // before the zone is drawn again.
        auto lock = zone->lockRect();
        // Corner 0 lines up with x 120 of a neighbour at y 10 (vertical guide from the
        // corner's height), corner 2 with y 180 at x 280 (horizontal guide).
        zone->rect.snapRecords[0].alignXDistance = 2;
        zone->rect.snapRecords[0].alignXPoint = {120, 10};
        zone->rect.snapRecords[2].alignYDistance = 1;
        zone->rect.snapRecords[2].alignYPoint = {280, 180};
    }
    target.begin();
    zone->drawSnapGuides(canvas, false, noGiven, target.data);
    target.end();
    const Picture lines = readPicture(target);
    savePicture(lines, "scene", "zone-snap-guides");
    // The guide is 50 pixels long, from y 60 to y 10, and the one below is 30 long, from x 250 to
    // x 280. Both limits are five short of that to allow for the line ends.
    EXPECT_GE(lines.count(kYellow, 118, 10, 123, 60), 45) << "from (120, 60) up to (120, 10)";
    EXPECT_GE(lines.count(kYellow, 250, 178, 280, 183), 25) << "from (250, 180) across to (280, 180)";
    // Corner 0 itself is at x 50, but its guide runs at the neighbour's x of 120, so nothing may
    // appear left of 100.
    EXPECT_EQ(lines.count(kYellow, 0, 0, 100, 200), 0);

    // Given points (a multiple selection's bounds) replace the zone's corners.
    ZvD3DBuffer &shape = *target.data->m_VB_Lines;
    const ZVRectangle given = box(0, 100, 300, 50);
    // The records set above are still active: two guides of two end points each make four
    // vertices.
    EXPECT_EQ(zone->buildSnapGuideVertices(*canvas, true, given, shape), 4);
    std::vector<float> vertices;
    shape.getVertices(vertices);
    // Index 1 is the y of the first vertex. It must come from the given box, whose corner 0 is at
    // y 100, and not from the zone, whose corner is at y 60.
    EXPECT_FLOAT_EQ(vertices[1], float(canvas->mapYToView(100))) << "the guide starts at the given corner's y";
}
