/*
 * Exercises the areas built around ZvAreaRect: screens with an area and an output rectangle,
 * displays, and the geometry of snap guides and labels. For each screen that overlaps or touches a
 * display, buildRegion adds a region with a transform from the screen's output rectangle to
 * coordinates local to the display. The region tests set up both rectangles first and then send
 * points through that transform. The signal hook and the workspace folders are global state, so
 * tests that depend on them set them up before the calls they observe.
 */
#include "scenetestsupport.h"

#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/scene/areageometry.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include "support/testenvironment.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <vector>

using scenetest::parseXml;
using scenetest::quad;
using scenetest::sortedCorners;

namespace {

// Lists the corners clockwise from the top-left, the slot order of an unturned ZvAreaRect.
ZVRectangle box(double x, double y, double w, double h)
{
    return quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h});
}

// The output starts linked and equal to the area, so tests that need a different output rectangle
// must change it themselves.
std::shared_ptr<ZvScreenStencil> screenAt(int x, int y, uint32_t w, uint32_t h)
{
    return std::make_shared<ZvScreenStencil>(x, y, w, h, 1, 1);
}

// The fourth component is 1 so that the translation takes effect. The result passes through float,
// so exact comparison suits only values that float can hold.
ZvPoint apply(const Mat4 &m, const ZvPoint &p)
{
    const Vec4f v = transformMatrix4(m, {static_cast<float>(p.x), static_cast<float>(p.y), 0, 1});
    return {v.x, v.y};
}

// Captures the zone-signal codes for the length of a test.
struct ZoneSignals
{
    // Kept in the order of the calls, so back() is the latest signal.
    std::vector<int> codes;
    ZoneSignals()
    {
        // The hook holds the address of this object, so the object must stay where it is and must
        // not be copied while the hook is set.
        zoneSignalHook = [this](int code) { codes.push_back(code); };
    }
    // Without this a later signal would write into a destroyed vector. The hook is emptied, not
    // put back to an earlier one, so two of these must not overlap.
    ~ZoneSignals() { zoneSignalHook = nullptr; }
};

} // namespace

TEST(ScreenStencil, NodeWithoutRectanglesUsesItsOwnAttributes)
{
    const auto tree = parseXml("<screen x=\"10\" y=\"20\" width=\"300\" height=\"200\" name=\"A\" guid=\"g\"/>");
    // With no rectangle children, the node's own attributes fill both the area and the output: 10
    // + 300 = 310 and 20 + 200 = 220.
    const ZvScreenStencil s(tree.get_child(L"screen"));
    EXPECT_EQ(s.rect.corners[0], (ZvPoint{10, 20}));
    EXPECT_EQ(s.outputRect.corners[2], (ZvPoint{310, 220}));
    EXPECT_EQ(s.rect.scale, 1) << "scale 1 when missing";
    EXPECT_EQ(s.outputRect.scale, 1);
    EXPECT_EQ(s.getName(), L"A");
    EXPECT_EQ(s.guid, L"g");
    EXPECT_TRUE(s.getShowName());
    EXPECT_EQ(s.kind, ZvAreaBase::kScreen);
}

TEST(ScreenStencil, NamesAndGuidsOnReading)
{
    // A missing attribute and an empty one differ: without a name or guid the screen gets the
    // default name and a new guid of 36 characters, while empty strings are kept as they are.
    struct Case { const char *xml; std::wstring name; bool freshGuid; std::wstring guid; };
    const Case cases[] = {
        {"<screen/>", L"Unknow", true, L""},
        {"<screen name=\"\" guid=\"\"/>", L"", false, L""},
        {"<screen name=\"左\" guid=\"keep\" showName=\"0\"/>", L"左", false, L"keep"},
    };
    for (const Case &c : cases) {
        const ZvScreenStencil s(parseXml(c.xml).get_child(L"screen"));
        EXPECT_EQ(s.getName(), c.name) << c.xml;
        if (c.freshGuid)
            EXPECT_EQ(s.guid.size(), 36u) << c.xml;
        else
            EXPECT_EQ(s.guid, c.guid) << c.xml;
    }
    EXPECT_FALSE(ZvScreenStencil(parseXml("<screen showName=\"0\"/>").get_child(L"screen")).getShowName());
}

TEST(ScreenStencil, ClonesGetNewGuidsAndFreshState)
{
    auto source = screenAt(0, 0, 100, 50);
    source->setName(L"Main");
    source->guid = L"source";
    source->color = 0xff0000;
    source->outputLinked = false;
    source->delayFrame = 3;
    source->setOutputX(500);
    // Name, delay, output position and corners are carried over, whereas colour and the output
    // link return to their initial values. Two clones of one source also need different guids.
    const auto a = ZvScreenStencil::clone(source);
    const auto b = ZvScreenStencil::clone(source);
    EXPECT_NE(a->guid, b->guid);
    EXPECT_NE(a->guid, L"source");
    EXPECT_EQ(a->getName(), L"Main");
    EXPECT_EQ(b->getName(), L"Main");
    EXPECT_EQ(a->color, 0u);
    EXPECT_TRUE(a->isOutputLinked());
    EXPECT_EQ(a->getDelayFrame(), 3);
    // The clone is linked again, yet its output stays at 500: linking alone does not pull the
    // output to the area.
    EXPECT_EQ(a->getOutputX(), 500);
    EXPECT_EQ(a->rect.corners, source->rect.corners);
}

TEST(ScreenStencil, RenamingDropsLabelTextures)
{
    auto s = screenAt(0, 0, 100, 50);
    s->setName(L"One");
    s->areaLabelTexture = std::make_shared<ZvD3DTexture>(0);
    s->outputLabelTexture = std::make_shared<ZvD3DTexture>(0);
    // Setting the same name again must keep the textures; only a real change drops them, since
    // they show the old text.
    s->setName(L"One");
    EXPECT_TRUE(s->areaLabelTexture);
    EXPECT_TRUE(s->outputLabelTexture);
    s->setName(L"Two");
    EXPECT_FALSE(s->areaLabelTexture);
    EXPECT_FALSE(s->outputLabelTexture);
}

TEST(ScreenStencil, LinkedOutputFollowsTheArea)
{
    ZoneSignals hooks;
    auto linked = screenAt(0, 0, 100, 50);
    // Gives the output a size of its own, so the check below can show that following the area
    // copies corners and centre but not the width.
    linked->setOutputWidth(200);
    linked->setX(40);
    EXPECT_EQ(linked->getOutputX(), 40);
    // This changes the area rectangle directly, past the screen, so the output catches up only
    // with the updateCenter call after it.
    linked->rect.resizeAlongY(10, 9);
    linked->updateCenter();
    EXPECT_EQ(linked->outputRect.corners, linked->rect.corners);
    EXPECT_EQ(linked->outputRect.centerY, linked->rect.centerY);
    EXPECT_EQ(linked->getOutputWidth(), 200u) << "the size is not copied";
    EXPECT_EQ(hooks.codes, std::vector<int>{7});

    auto unlinked = screenAt(0, 0, 100, 50);
    unlinked->setOutputLinked(false);
    unlinked->setX(40);
    EXPECT_EQ(unlinked->getOutputX(), 0) << "the output rectangle stays";
    unlinked->setOutputAngle(90);
    EXPECT_EQ(unlinked->outputRect.angle, 90);
    EXPECT_EQ(hooks.codes.back(), 7);
}

TEST(AreaBase, DisplayCentreSignalsSix)
{
    ZoneSignals hooks;
    ZvDisplay d(0, 0, 1920, 1080, 0, 0, 192, 108, L"D", 1, true);
    // A display reports its centre with code 6, where the screen in the test above reported 7.
    d.updateCenter();
    EXPECT_EQ(hooks.codes, std::vector<int>{6});
}

TEST(AreaGeometry, SnapGuidesOnlyForActiveRecords)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    EXPECT_TRUE(snapGuidePoints(r, nullptr).empty()) << "all distances 2e9";
    r.snapRecords[1].alignXDistance = 3;
    // An x alignment gives a vertical line from the height of the record's own corner to the
    // aligned point: corner 1 lies at y = 0, so it runs from (103, 0) to (103, 400). A y alignment
    // likewise starts at the corner's x.
    r.snapRecords[1].alignXPoint = {103, 400};
    r.snapRecords[2].alignYDistance = 5;
    r.snapRecords[2].alignYPoint = {-20, 55};
    r.snapRecords[3].alignYDistance = 1e9; // at the limit: no alignment
    const std::vector<ZvPoint> lines = snapGuidePoints(r, nullptr);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (ZvPoint{103, 0}));
    EXPECT_EQ(lines[1], (ZvPoint{103, 400}));
    EXPECT_EQ(lines[2], (ZvPoint{100, 55}));
    EXPECT_EQ(lines[3], (ZvPoint{-20, 55}));

    const ZVRectangle given = box(1000, 1000, 10, 10);
    // Corner 1 of the given box is (1010, 1000), so the line starts at y = 1000 while x still
    // comes from the record.
    EXPECT_EQ(snapGuidePoints(r, &given)[0], (ZvPoint{103, 1000})) << "from the given points";

    for (ZvSnapRecord &s : r.snapRecords) {
        s.alignXDistance = 0;
        s.alignYDistance = 0;
    }
    // Distance 0 is an active alignment too: 4 records x 2 axes x 2 points = 16.
    EXPECT_EQ(snapGuidePoints(r, nullptr).size(), 16u);
}

TEST(AreaGeometry, CentredLabelKeepsTheOrientationOfTheRectangle)
{
    // The label is 21 x 2 = 42 wide and 10 x 2 = 20 high around the centre (50, 25), so it spans
    // 29 to 71 and 15 to 35.
    const ZVRectangle label = centeredLabelQuad(box(0, 0, 100, 50), 21, 10, 2, 0);
    EXPECT_EQ(label[0], (ZvPoint{29, 15}));
    EXPECT_EQ(label[2], (ZvPoint{71, 35}));

    ZvAreaRect turned(0, 0, 100, 50, 1);
    turned.rotateTo(90);
    const ZVRectangle l = centeredLabelQuad(turned.corners, 20, 10, 1, 90);
    // Point 0 lies nearest to the rectangle's corner 0 (its top-right after the turn).
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(pointDistance(l[0], turned.corners[0]), pointDistance(l[i], turned.corners[0]));
    // Turned by 90 degrees, the 20 x 10 label covers 10 x 20 around the same centre.
    EXPECT_EQ(sortedCorners(l), sortedCorners(box(45, 15, 10, 20)));
}

TEST(Display, ReadingDefaults)
{
    const ZvDisplay d(parseXml("<monitor/>").get_child(L"monitor"));
    EXPECT_EQ(d.getName(), L"Unknow");
    EXPECT_TRUE(d.isLocal());
    EXPECT_EQ(d.guid.size(), 36u);
    EXPECT_EQ(d.getDeviceId(), L"");
    EXPECT_EQ(d.kind, ZvAreaBase::kDisplay);

    // An empty guid is kept, as for screens; only a missing one is replaced.
    const ZvDisplay e(parseXml("<monitor local=\"0\" guid=\"\" x=\"5\" width=\"10\" height=\"10\" angle=\"90\"/>")
                          .get_child(L"monitor"));
    EXPECT_FALSE(e.isLocal());
    EXPECT_EQ(e.guid, L"");
    EXPECT_EQ(e.rect.angle, 90) << "the older form turns the rectangle";
}

TEST(Display, SaveAndReadBackMatchesGoldenFile)
{
    // The first four numbers are the real position and size, the next four the rectangle, here at
    // a tenth of it.
    ZvDisplay d(1920, 0, 1280, 720, 192, 0, 128, 72, L"Display2", 1, false);
    // A fixed guid is needed because the saved file is compared byte for byte with the golden one.
    d.guid = L"0d4c9a3e-51b7-4f0e-9e55-2a6f1c7b8d90";
    d.setDeviceId(L"HDMI-1|Maker|Model|123");
    boost::property_tree::wptree tree;
    boost::property_tree::wptree &monitors = tree.add_child(L"monitors", {});
    d.save(monitors.add_child(L"monitor", {}));
    testenv::TempDir dir;
    ASSERT_TRUE(writeXmlUtf8(dir.widePath("monitors.xml"), tree));
    const QString golden = scenetest::dataFile("monitors.xml");
    EXPECT_EQ(testenv::readFile(dir.filePath("monitors.xml")), testenv::readFile(golden));

    boost::property_tree::wptree read;
    ASSERT_TRUE(readXmlUtf8(golden.toStdWString(), read));
    const ZvDisplay back(read.get_child(L"monitors.monitor"));
    EXPECT_EQ(back.getRealX(), 1920);
    EXPECT_EQ(back.getRealW(), 1280);
    EXPECT_EQ(back.getRealH(), 720);
    EXPECT_EQ(back.getName(), L"Display2");
    EXPECT_EQ(back.guid, d.guid);
    EXPECT_EQ(back.getDeviceId(), d.getDeviceId());
    EXPECT_FALSE(back.isLocal());
    EXPECT_EQ(back.rect.corners, d.rect.corners);

    const auto copy = ZvDisplay::clone(std::make_shared<ZvDisplay>(read.get_child(L"monitors.monitor")));
    EXPECT_NE(copy->guid, d.guid);
    EXPECT_EQ(copy->getDeviceId(), d.getDeviceId());
    EXPECT_EQ(copy->rect.corners, d.rect.corners);
    EXPECT_TRUE(copy->regions.empty());
}

TEST(DisplayRegions, IdentityRegionForAMatchingScreen)
{
    ZvDisplay d(0, 0, 1920, 1080, 0, 0, 1920, 1080, L"D", 1, true);
    auto screen = screenAt(100, 50, 800, 600);
    // Output and area are equal and the display's rectangle starts at the origin, so nothing is
    // scaled or shifted.
    ASSERT_TRUE(d.buildRegion(screen));
    ASSERT_EQ(d.regions.size(), 1u);
    const DisplayRegion &r = d.regions[0];
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 50);
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    const Mat4 id = Mat4::identity();
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(r.transform.col[c].x, id.col[c].x);
        EXPECT_FLOAT_EQ(r.transform.col[c].y, id.col[c].y);
        EXPECT_FLOAT_EQ(r.transform.col[c].w, id.col[c].w);
    }
    EXPECT_EQ(r.screen, screen);
}

TEST(DisplayRegions, OverlapAndTouchDecideWhetherAScreenMaps)
{
    struct Case { int x, y; bool mapped; const char *what; };
    // Touching counts as mapped even though the shared part has no area: the third screen ends at
    // -800 + 800 = 0 and -600 + 600 = 0, exactly on the display's corner.
    const Case cases[] = {
        {2000, 0, false, "beside the display"},
        {1920, 0, true, "touching the right edge"},
        {-800, -600, true, "touching at a corner"},
        {1000, 500, true, "overlapping"},
    };
    for (const Case &c : cases) {
        ZvDisplay d(0, 0, 1920, 1080, 0, 0, 1920, 1080, L"D", 1, true);
        EXPECT_EQ(d.buildRegion(screenAt(c.x, c.y, 800, 600)), c.mapped) << c.what;
        EXPECT_EQ(d.regions.size(), c.mapped ? 1u : 0u) << c.what;
    }
}

TEST(DisplayRegions, LargerOutputHalvesDistancesAndLocalCoordinatesFollowTheDisplay)
{
    ZvDisplay d(1920, 0, 1920, 1080, 1000, 0, 1920, 1080, L"D", 1, true);
    auto screen = screenAt(1100, 100, 400, 300);
    // Unlinked, so the output can lie at (0, 0) while the area stays at (1100, 100).
    screen->setOutputLinked(false);
    screen->setOutputX(0);
    screen->setOutputY(0);
    screen->setOutputWidth(800);
    screen->setOutputHeight(600);
    ASSERT_TRUE(d.buildRegion(screen));
    const DisplayRegion &r = d.regions[0];
    // Local coordinates are taken from the display's rectangle at 1000, not its real position
    // 1920: 1100 - 1000 = 100. The output is twice the area, so (800, 600) maps to 100 + 400 and
    // 100 + 300.
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(apply(r.transform, {0, 0}), (ZvPoint{100, 100}));
    EXPECT_EQ(apply(r.transform, {800, 600}), (ZvPoint{500, 400}));
    EXPECT_EQ(apply(r.transform, {400, 0}), (ZvPoint{300, 100}));
}

TEST(DisplayRegions, TwoScreensInListOrder)
{
    ZvDisplay d(0, 0, 1920, 1080, 0, 0, 1920, 1080, L"D", 1, true);
    auto left = screenAt(0, 0, 960, 1080);
    auto right = screenAt(960, 0, 960, 1080);
    d.buildRegion(left);
    d.buildRegion(right);
    ASSERT_EQ(d.regions.size(), 2u);
    EXPECT_EQ(d.regions[0].screen, left);
    EXPECT_EQ(d.regions[1].screen, right);
    d.clearRegions();
    EXPECT_TRUE(d.regions.empty());
}

TEST(DisplayRegions, CollinearSourcePointsThrow)
{
    const ZvPoint line[3] = {{0, 0}, {10, 10}, {20, 20}};
    const ZvPoint target[3] = {{0, 0}, {1, 0}, {1, 1}};
    // Caught by hand because the message matters as well as the type; the log test below looks for
    // a word from it.
    try {
        ZvDisplay::ComputeAffineTransform(line, target);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Source points are collinear, cannot compute affine transform.");
    }
}

TEST(DisplayRegions, DegenerateScreenIsSkippedWithALogLine)
{
    testenv::TempDir root;
    // Must come before buildRegion so that its log line lands in the temporary folder, where the
    // test reads it back.
    InitWorkspaceFolders(root.widePath("bin/"), root.widePath("data/"));
    ZvDisplay d(0, 0, 1920, 1080, 0, 0, 1920, 1080, L"D", 1, true);
    auto flat = screenAt(10, 10, 500, 400);
    flat->setName(L"Flat");
    flat->setOutputLinked(false);
    // Zero height puts the output's corners on one line, so no affine transform exists.
    // buildRegion turns the exception into a false result and a log line with the screen's name.
    flat->setOutputHeight(0);
    auto good = screenAt(600, 10, 500, 400);
    // Starts as true so that the false below can only come from the call.
    bool added = true;
    EXPECT_NO_THROW(added = d.buildRegion(flat));
    EXPECT_FALSE(added);
    EXPECT_TRUE(d.buildRegion(good)) << "the screens after it still map";
    ASSERT_EQ(d.regions.size(), 1u);
    EXPECT_EQ(d.regions[0].screen, good);

    const QStringList logs = QDir(root.filePath("data/log")).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const QByteArray log = testenv::readFile(root.filePath("data/log/" + logs.first()));
    EXPECT_TRUE(log.contains("Flat")) << log.constData();
    EXPECT_TRUE(log.contains("collinear"));
}

TEST(DisplayRegions, ZeroSizeScreensFromAFile)
{
    ZvDisplay d(0, 0, 1920, 1080, 0, 0, 1920, 1080, L"D", 1, true);
    auto zero = std::make_shared<ZvScreenStencil>(parseXml("<screen width=\"0\" height=\"0\"/>").get_child(L"screen"));
    // The zero-size screen sits on the display's corner, so it is not ruled out by position; its
    // coinciding points must still lead to no region and no exception.
    EXPECT_NO_THROW(d.buildRegion(zero));
    EXPECT_TRUE(d.regions.empty());
}
