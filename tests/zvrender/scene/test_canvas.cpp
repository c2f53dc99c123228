/*
 * Checks the canvas's view state: how zoom, view position, viewport and canvas size decide
 * scrolling, fitting, the mapping to device coordinates and the stored XML. Zoom counts canvas
 * units per viewport pixel, so a larger zoom shows more of the area, which spans 100000 by 50000
 * units from an origin of -4000. Scroll positions count pages of 64 units from that origin. The
 * tests often write public fields directly, so a scroll range stays stale until updateScrollRanges
 * or another method recomputes it.
 */
#include "scenetestsupport.h"

#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using scenetest::parseXml;
using scenetest::quad;

namespace {

// Corners run from (x, y) along the x axis and round, so index 2 lies diagonally opposite index 0.
// The mapping tests read these two to get both extents.
ZVRectangle box(double x, double y, double w, double h)
{
    return quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h});
}

} // namespace

TEST(Canvas, NewCanvasAndMissingAttributesDiffer)
{
    // A constructed canvas starts at the corner of the area with rate 1. One loaded without
    // attributes starts at view 0 with rate 0, which stands for an unset rate, though its canvas
    // origin still falls back to -4000.
    const ZvCanvas fresh;
    EXPECT_EQ(fresh.viewX, -4000);
    EXPECT_EQ(fresh.viewY, -4000);
    EXPECT_EQ(fresh.zoom, 1);
    EXPECT_EQ(fresh.rate, 1.0);
    EXPECT_EQ(fresh.canvasWidth, 4000.0);
    ASSERT_TRUE(fresh.getScene());
    EXPECT_TRUE(fresh.getScene()->getDrawList().empty());

    const auto loaded = ZvCanvas::load(parseXml("<canvas/>").get_child(L"canvas"));
    EXPECT_EQ(loaded->viewX, 0);
    EXPECT_EQ(loaded->viewY, 0);
    EXPECT_EQ(loaded->rate, 0.0) << "no \"rate\": unset";
    EXPECT_EQ(loaded->canvasOriginX, -4000);
    EXPECT_TRUE(loaded->getGlobalDisplayStatus());
    ASSERT_TRUE(loaded->getScene());
}

TEST(Canvas, ZoomStepsStopAtTheirLimits)
{
    ZvCanvas c;
    c.setViewportWidth(1000);
    c.zoom = 32;
    c.updateScrollRanges();
    const int range = c.getScrollRangeX();
    // With this width the range would be (100000 - 32 * 10) / 64 + 1 = 1558 instead of 1063, and
    // setViewportWidth leaves it as it was. The unchanged range after zoomOut thus shows that the
    // refused step skipped the recomputation.
    c.setViewportWidth(10);
    c.zoomOut();
    EXPECT_EQ(c.zoom, 32);
    EXPECT_EQ(c.getScrollRangeX(), range) << "no recomputation at the limit";
    c.zoom = 1;
    c.zoomIn();
    EXPECT_EQ(c.zoom, 1);
    EXPECT_EQ(c.getScrollRangeX(), range);
    c.zoomOut();
    EXPECT_EQ(c.zoom, 2);
    EXPECT_NE(c.getScrollRangeX(), range);
}

TEST(Canvas, ScrollRangesAndPositions)
{
    ZvCanvas c;
    c.setViewportWidth(1001);
    c.zoom = 4;
    c.viewX = -448;
    // The span beyond the viewport is 100000 - 4 * 1001 = 95996 units: 1499 pages of 64 with 60
    // left over. The rest counts as a page of its own, so the range is 1500.
    c.updateScrollRanges();
    EXPECT_EQ(c.getScrollRangeX(), 1500);
    EXPECT_EQ(c.remainderX, 60);
    EXPECT_EQ(c.getScrollPosX(), 56) << "3552 / 64 leaves a remainder";

    // The last position ends on the remainder and not on a full page, because 1500 * 64 = 96000
    // would pass the span of 95996 by four units.
    c.setScrollPosX(1500);
    const int spanX = 100000 - 4 * 1001;
    EXPECT_EQ(c.viewX, spanX - 4000);
    double x = 1e9, y = 0;
    c.clampView(x, y, 4);
    EXPECT_EQ(x, spanX - 4000) << "the largest view clampView allows";

    // Ten pages from the origin give -4000 + 640 = -3360.
    c.setScrollPosX(10);
    EXPECT_EQ(c.viewX, -3360);
    c.setScrollPosX(5000);
    EXPECT_EQ(c.viewX, -3360) << "beyond the range the view stays";
    EXPECT_EQ(c.getScrollPosX(), 5000);

    // The new height reaches the vertical range without a call to updateScrollRanges: 47200 / 64
    // is 737 whole pages, plus 1 for the rest.
    c.setViewportHeight(700);
    EXPECT_EQ(c.getScrollRangeY(), (50000 - 4 * 700) / 64 + 1);
}

TEST(Canvas, ScrollingByStepsIsClampedToTheArea)
{
    ZvCanvas c;
    c.setViewportWidth(1000);
    c.setViewportHeight(500);
    c.zoom = 2;
    c.viewX = 0;
    c.viewY = 0;
    // One step is one viewport pixel, so ten steps at zoom 2 move the view by 20 units.
    c.scrollHorizontally(10);
    EXPECT_EQ(c.viewX, -20) << "positive steps move towards smaller coordinates";
    c.scrollHorizontally(100000);
    EXPECT_EQ(c.viewX, -4000);
    c.scrollVertically(-100000);
    EXPECT_EQ(c.viewY, -4000 + 50000 - 2 * 500);
}

TEST(Canvas, ZoomToFitCases)
{
    struct Case {
        int originX;
        double x, y, w, h;
        int zoom, viewX, viewY;
        const char *what;
    };
    // A box with a size takes the smallest whole zoom that holds it: 1920 / 1000 and 1080 / 600
    // both round up to 2. Its position is then cut down to a page of 64, and as 0 lies 62.5 pages
    // from -4000, the view goes to page 62 at -32. Empty boxes get a fixed view that depends on
    // the origin.
    const Case cases[] = {
        {-4000, 0, 0, 0, 0, 4, -448, -448, "empty box, negative origin"},
        {0, 0, 0, 0, 0, 8, 0, 0, "empty box, origin 0"},
        {-4000, 0, 0, 1920, 1080, 2, -32, -32, "1920 x 1080 into 1000 x 600"},
        {-4000, 0, 0, 10, 10, 1, -32, -32, "small box at zoom 1"},
    };
    for (const Case &k : cases) {
        ZvCanvas c;
        c.setCanvasOrigin(k.originX, k.originX);
        c.setViewportWidth(1000);
        c.setViewportHeight(600);
        // zoomToFit writes the clamped position back into its first two arguments, so they must be
        // variables and not the const fields of the case.
        double x = k.x, y = k.y;
        c.zoomToFit(x, y, k.w, k.h);
        EXPECT_EQ(c.zoom, k.zoom) << k.what;
        EXPECT_EQ(c.viewX, k.viewX) << k.what;
        EXPECT_EQ(c.viewY, k.viewY) << k.what;
    }

    ZvCanvas big;
    big.setViewportWidth(1000);
    big.setViewportHeight(600);
    double x = 90000, y = 0;
    // 60000 / 1000 asks for zoom 60 and gets the limit of 32. The clamped x of 64000 is 1062.5
    // pages from the origin, so viewX, once snapped, cannot equal x.
    big.zoomToFit(x, y, 60000, 30000);
    EXPECT_EQ(big.zoom, 32);
    EXPECT_EQ(x, -4000 + 100000 - 32000) << "clamped";
    EXPECT_EQ((big.viewX + 4000) % 64, 0) << "snapped to a page";

    ZvCanvas rect;
    rect.setViewportWidth(1000);
    rect.setViewportHeight(600);
    rect.zoomToRect(ZvAreaRect(0, 0, 1920, 1080, 1));
    EXPECT_EQ(rect.zoom, 2);
    EXPECT_EQ(rect.viewX, -32);
}

TEST(Canvas, ResetsOfTheView)
{
    ZvCanvas c;
    c.resetDefaultView();
    EXPECT_EQ(c.zoom, 4);
    EXPECT_EQ(c.viewX, -448);
    EXPECT_EQ(c.viewY, -448);
    // The scroll position follows the view: 4000 / 64 is 62 whole pages, and the half page left
    // over makes it 63.
    c.resetViewPosition();
    EXPECT_EQ(c.viewX, 0);
    EXPECT_EQ(c.getScrollPosX(), 4000 / 64 + 1);
    // The setter reports a change, so the same width given again returns false.
    EXPECT_TRUE(c.setViewportWidth(5));
    EXPECT_FALSE(c.setViewportWidth(5));
    c.setOrigin(12.9f, -3.7f);
    EXPECT_EQ(c.originX, 12);
    EXPECT_EQ(c.originY, -3);
}

TEST(CanvasMapping, PlaneToDeviceNumbers)
{
    ZvCanvas c;
    c.viewX = -448;
    c.zoom = 4;
    // At zoom 4 a surface 1000 wide shows 4000 units, so device -1 is at -448 and the middle, 0,
    // at -448 + 2000 = 1552.
    c.setCanvasSize(1000, 800);
    EXPECT_DOUBLE_EQ(c.mapXToView(-448), -1.0);
    EXPECT_DOUBLE_EQ(c.mapXToView(1552), 0.0);

    ZvCanvas v;
    v.viewY = 0;
    v.zoom = 1;
    v.setCanvasSize(1000, 800);
    // The surface is 200 pixels higher than the viewport, and this difference shifts the picture
    // down: y 0 maps to 1 - 2 * 200 / 800 = 0.5.
    v.viewportHeight = 600;
    EXPECT_DOUBLE_EQ(v.mapYToView(0), 0.5);

    // Corners pass the transform in single precision and are cut to whole units.
    v.viewX = 0;
    // Equal heights remove that shift. The corner at 0.9 is cut to 0 and lands exactly on the
    // edge, while (500, 400) is the middle of the surface.
    v.viewportHeight = 800;
    const ZVRectangle mapped = v.mapPointsToView(box(0.9, 0, 500, 400));
    EXPECT_DOUBLE_EQ(mapped[0].x, -1.0);
    EXPECT_DOUBLE_EQ(mapped[0].y, 1.0);
    EXPECT_DOUBLE_EQ(mapped[2].x, 0.0);
    EXPECT_DOUBLE_EQ(mapped[2].y, 0.0);
}

TEST(CanvasMapping, RegionTransformMovesPointsBeforeTheView)
{
    ZvCanvas c;
    c.viewX = 0;
    c.viewY = 0;
    c.setCanvasSize(1000, 1000);
    c.viewportHeight = 1000;
    // The three point pairs describe one mapping: subtract 100, then halve. Corner (300, 300)
    // becomes (100, 100), a tenth of the surface, which is 0.2 of the device range of 2.
    const ZvPoint source[3] = {{100, 100}, {300, 100}, {300, 300}};
    const ZvPoint target[3] = {{0, 0}, {100, 0}, {100, 100}};
    c.transform = ZvDisplay::ComputeAffineTransform(source, target);
    const ZVRectangle mapped = c.mapPointsToView(box(100, 100, 200, 200));
    EXPECT_DOUBLE_EQ(mapped[0].x, -1.0);
    EXPECT_DOUBLE_EQ(mapped[2].x, -0.8);
    EXPECT_DOUBLE_EQ(mapped[2].y, 0.8);
}

TEST(CanvasMapping, OutputAspectFitsTheSurface)
{
    ZvCanvas c;
    c.viewX = 0;
    c.viewY = 0;
    c.setCanvasSize(1000, 1000);
    c.viewportHeight = 1000;
    // The width limits the fit, leaving 1000 * 1080 / 1920 = 562.5 for the height. The rate is
    // output units per surface pixel, 1920 / 1000, whereas rateInit is the aspect ratio of the
    // output.
    c.setOutputAspect(1920, 1080);
    EXPECT_EQ(c.initWidth, 1000);
    EXPECT_NEAR(c.initHeight, 562.5, 1e-3);
    EXPECT_NEAR(c.rate, 1.92, 1e-5);
    EXPECT_EQ(c.rateInit, static_cast<double>(1920.0f / 1080.0f));

    // Output (0, 0) lands on surface (0, 218): letter-boxed, centred.
    const ZVRectangle mapped = c.mapOutputQuadToView(box(0, 0, 1920, 1080));
    // The band above the picture is (1000 - 562.5) / 2 = 218.75, cut to 218. The far edge has a
    // tolerance because cutting to whole units can cost it a pixel.
    EXPECT_DOUBLE_EQ(mapped[0].x, -1.0);
    EXPECT_DOUBLE_EQ(mapped[0].y, 1.0 - 218.0 / 500.0);
    EXPECT_NEAR(mapped[2].x, 1.0, 0.005);

    ZvCanvas tall;
    tall.setCanvasSize(1000, 1000);
    tall.setOutputAspect(1080, 1920);
    EXPECT_EQ(tall.initHeight, 1000);
    EXPECT_NEAR(tall.initWidth, 562.5, 1e-3);

    // Zero sizes are ignored.
    ZvCanvas zero;
    zero.setOutputAspect(0, 1080);
    EXPECT_EQ(zero.initWidth, 0);
    EXPECT_EQ(zero.rate, 1.0);
}

TEST(CanvasMapping, UnsetRateMapsNothingUntilAnAspectIsSet)
{
    auto c = ZvCanvas::load(parseXml("<canvas initWidth=\"1000\" viewX=\"0\" viewY=\"0\"/>").get_child(L"canvas"));
    c->setCanvasSize(1000, 1000);
    EXPECT_FALSE(c->hasOutputAspect());
    const ZVRectangle none = c->mapOutputQuadToView(box(0, 0, 100, 100));
    for (const ZvPoint &p : none.corners) EXPECT_EQ(p, (ZvPoint{0, 0}));
    // The same sizes as stored still recompute a missing rate.
    c->setOutputAspect(1000, 1000);
    EXPECT_TRUE(c->hasOutputAspect());
    EXPECT_EQ(c->rate, 1.0);
}

TEST(CanvasXml, InitWidthIsWrittenTwiceAndKeepsTheHeight)
{
    ZvCanvas c;
    c.initWidth = 1920;
    c.initHeight = 1080;
    // This value lies between the neighbouring floats 1.91999996 and 1.92000008 and is saved as
    // the nearer one.
    c.rate = 1.92000006;
    boost::property_tree::wptree node;
    c.save(node);
    const auto &attrs = node.get_child(L"<xmlattr>");
    EXPECT_EQ(attrs.count(L"initWidth"), 1u);
    // The height is what the initWidth attribute holds, and load gives it to both fields, so the
    // 1920 does not come back.
    EXPECT_EQ(attrs.get<std::wstring>(L"initWidth"), L"1080");
    EXPECT_EQ(attrs.get<std::wstring>(L"rate"), L"1.92000008") << "single precision, nine digits";
    std::vector<std::wstring> order;
    for (const auto &a : attrs) order.push_back(a.first);
    const std::vector<std::wstring> expected = {L"viewX", L"viewY", L"scale", L"initWidth", L"rate", L"rateInit",
                                                L"originX", L"originY", L"globalDisplayStatus", L"canvasOriginX",
                                                L"canvasOriginY"};
    EXPECT_EQ(order, expected);
    ASSERT_TRUE(node.get_child_optional(L"scence"));

    const auto back = ZvCanvas::load(node);
    EXPECT_EQ(back->initWidth, 1080);
    EXPECT_EQ(back->initHeight, 1080);
}

TEST(CanvasXml, HostileValuesTakeDefaults)
{
    const auto tree = parseXml(
        "<canvas scale=\"0\" rate=\"inf\" viewX=\"x\" globalDisplayStatus=\"0\"><scence name=\"s\"/></canvas>");
    // A scale of 0 gives 1 and 500 gives 32, the same limits the zoom steps keep. An infinite rate
    // reads as unset, and a viewX that is no number gives 0, as a missing one does.
    const auto c = ZvCanvas::load(tree.get_child(L"canvas"));
    EXPECT_EQ(c->zoom, 1) << "zoom is 1 to 32";
    EXPECT_EQ(c->rate, 0.0);
    EXPECT_EQ(c->viewX, 0);
    EXPECT_FALSE(c->getGlobalDisplayStatus());
    EXPECT_EQ(c->getScene()->getName(), L"s");

    const auto huge = ZvCanvas::load(parseXml("<canvas scale=\"500\"/>").get_child(L"canvas"));
    EXPECT_EQ(huge->zoom, 32);
}
