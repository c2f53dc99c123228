// The editing canvas's pointer logic without a window: drags, the eight handles of
// quarter-turned and turned zones, turning, clamping, snapping and its escape, the rubber
// band, group moves and deletes, locks, and what goes out on the command channel.
#include "editingfixture.h"

#include "app/canvas/editing/canvasarea.h"
#include "app/canvas/editing/groupoutline.h"

#include <cmath>

using namespace editingtest;

namespace {

double side(const ZvPoint &a, const ZvPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool axisAligned(const ZVRectangle &r)
{
    for (int i = 0; i < 4; ++i) {
        const ZvPoint &a = r[i];
        const ZvPoint &b = r[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

} // namespace

// splitPointerStep breaks a diagonal into two straight parts, y before x: from (10, 20) to (15,
// 25) it calls back with (10, 25) and then (15, 25). A step along one axis gives one call, and a
// step to the same point gives none.
TEST(PointerSteps, DiagonalStepsGoVerticalFirst)
{
    struct Row
    {
        int last[2];
        int x, y;
        std::vector<std::pair<int, int>> expected;
    };
    const Row rows[] = {
        {{10, 20}, 10, 20, {}},
        {{10, 20}, 15, 20, {{15, 20}}},
        {{10, 20}, 10, 25, {{10, 25}}},
        {{10, 20}, 15, 25, {{10, 25}, {15, 25}}},
        {{10, 20}, 5, 12, {{10, 12}, {5, 12}}},
    };
    for (const Row &row : rows) {
        // The callback has to advance last itself, as the second part is worked out from where the
        // first one left it.
        int last[2] = {row.last[0], row.last[1]};
        std::vector<std::pair<int, int>> steps;
        canvasarea::splitPointerStep(last, row.x, row.y, [&](int x, int y) {
            steps.emplace_back(x, y);
            last[0] = x, last[1] = y;
        });
        EXPECT_EQ(steps, row.expected) << row.x << "," << row.y;
    }
    // A first part that already reached the end (the snapping moved lastPoint) ends it.
    int last[2] = {0, 0};
    int calls = 0;
    canvasarea::splitPointerStep(last, 5, 5, [&](int, int) {
        ++calls;
        last[0] = 5, last[1] = 5;
    });
    EXPECT_EQ(calls, 1);
}

// At zoom 4 the 100 pixels are 400 canvas units, which takes the left edge from 400 to 800. The
// 101 messages are the zoneaction of the press and one position for each move; the release adds
// none.
TEST_F(EditingTest, DragMovesByPixelsTimesZoomMirrorsEveryStepAndUndoesInOneStep)
{
    const auto zone = addZone(400, 400, 400, 400);
    drag(150, 150, 250, 150);

    EXPECT_EQ(cornersOf(zone), box(800, 400, 400, 400));
    EXPECT_EQ(scene->getSelectedZone(), zone);
    const QStringList methods = sink.methods();
    ASSERT_EQ(methods.size(), 101);
    EXPECT_EQ(methods.front(), "zoneaction");
    EXPECT_EQ(methods.count("changeZonePosAttr"), 100);
    const QJsonObject press = sink.sent.front().value("params").toObject();
    EXPECT_EQ(press.value("id").toString(), QString::fromStdWString(zone->guid));
    EXPECT_EQ(press.value("action").toString(), "0");
    EXPECT_EQ(press.value("index").toString(), "-1");
    EXPECT_EQ(press.value("type").toString(), "1");
    const QJsonObject last = sink.sent.back().value("params").toObject();
    EXPECT_EQ(RecordingSink::zoneIds(sink.sent.back()), QStringList{QString::fromStdWString(zone->guid)});
    EXPECT_EQ(last.value("type").toString(), "1");

    ASSERT_EQ(scene->undoList.size(), 1u);
    scene->undo();
    EXPECT_EQ(cornersOf(zone), box(400, 400, 400, 400));
}

TEST_F(EditingTest, AClickRecordsNoUndoAndAPressOnEmptyCanvasStartsARubberBand)
{
    const auto zone = addZone(400, 400, 400, 400);
    press(150, 150);
    release();
    EXPECT_TRUE(scene->undoList.empty());
    EXPECT_EQ(scene->getSelectedZone(), zone);

    sink.sent.clear();
    press(10, 10);
    // The zone selected until now is named, then the selection goes.
    ASSERT_EQ(sink.methods(), QStringList{"zoneaction"});
    EXPECT_EQ(sink.sent.front().value("params").toObject().value("id").toString(), QString::fromStdWString(zone->guid));
    EXPECT_EQ(scene->getSelectedZone(), nullptr);
    EXPECT_TRUE(state.rubberBandActive);
    EXPECT_EQ(state.editMode, ZoneEditState::kRubberBand);
    release();
}

// The distance that counts is the one left after the step, and it must be less than six pixels
// times the zoom. At zoom 4 one pixel puts the edge at 804: a gap of 27 leaves 23, under 24, and
// snaps to 827, while a gap of 28 leaves exactly 24 and the edge stays at 804.
TEST_F(EditingTest, SnapPullsWithinSixPixelsTimesZoomOntoACornerAhead)
{
    struct Row
    {
        int zoom;
        int gap;     // canvas units between the zones before the step
        double edge; // the right edge after one pixel to the right
    };
    const Row rows[] = {
        {4, 20, 820}, {4, 27, 827}, {4, 28, 804}, {1, 6, 806}, {1, 7, 801}, {8, 50, 850}, {8, 56, 808},
    };
    for (const Row &row : rows) {
        reset();
        canvas->zoom = row.zoom;
        const auto moving = addZone(400, 400, 400, 400);
        const auto target = addZone(800 + row.gap, 400, 400, 400);
        // The zone's centre, canvas 600, in widget pixels: 150 at zoom 4, 75 at zoom 8. The press
        // there takes the body and not a handle.
        const int at = 600 / row.zoom;
        press(at, at);
        moveTo(at + 1, at);
        const ZvAreaRect rect = moving->rectSnapshot();
        EXPECT_EQ(rect.maxX(), row.edge) << "zoom " << row.zoom << " gap " << row.gap;
        if (rect.maxX() == 800 + row.gap) {
            // The vertical guides of the leading corners reach the target's corners.
            EXPECT_EQ(rect.snapRecords[1].alignXDistance, 0);
            EXPECT_EQ(rect.snapRecords[1].alignXPoint.x, 800 + row.gap);
            EXPECT_EQ(rect.snapRecords[1].alignXPoint.y, 400);
            EXPECT_EQ(rect.snapRecords[2].alignXPoint.y, 800);
            EXPECT_TRUE(rect.movingRight);
        }
        release();
        EXPECT_GE(moving->rectSnapshot().snapRecords[1].alignXDistance, ZvSnapRecord::kNoAlignment);
    }
}

// The first pixel takes the bottom edge from 800 to 804, 16 units short of the target's top at 820
// and so within the reach of 24. Corners run clockwise from the top left, so 3 is the bottom left
// one and 2 the bottom right.
TEST_F(EditingTest, AVerticalMoveSnapsDownAndMarksBothAxesGuides)
{
    canvas->zoom = 4;
    const auto moving = addZone(400, 400, 400, 400);
    addZone(400, 820, 400, 400);
    press(150, 150);
    moveTo(150, 151);
    const ZvAreaRect rect = moving->rectSnapshot();
    EXPECT_EQ(rect.maxY(), 820);
    // Ahead: the bottom corners take horizontal guides to the target's top corners.
    EXPECT_EQ(rect.snapRecords[3].alignYDistance, 0);
    EXPECT_EQ(rect.snapRecords[3].alignYPoint.x, 400);
    EXPECT_EQ(rect.snapRecords[3].alignYPoint.y, 820);
    EXPECT_EQ(rect.snapRecords[2].alignYPoint.x, 800);
    // Level across the motion: the left and right edges line up with the target's.
    EXPECT_EQ(rect.snapRecords[0].alignXPoint.x, 400);
    EXPECT_EQ(rect.snapRecords[1].alignXPoint.x, 800);
    EXPECT_LT(rect.snapRecords[0].alignXDistance, ZvSnapRecord::kNoAlignment);
    release();
}

// The first pixel snaps the edge from 804 to 820. Five more pixels leave it there, and the sixth
// moves it by seven pixels' worth at once, 7 * 4 = 28 units, to 848 onward or 792 back. The next
// pixel then counts as a plain 4 units, giving 852 or 788.
TEST_F(EditingTest, SnappedZoneHoldsForSixPixelsThenSnapsOnOrJumpsSevenTimesZoom)
{
    struct Row
    {
        const char *name;
        bool vertical;
        int push;      // pixels after the snap: positive onward, negative back
        double before; // the leading edge after |push| - 1 pixels
        double after;  // and after |push|
    };
    const Row rows[] = {
        {"right, onward", false, 6, 820, 848},
        {"down, onward", true, 6, 820, 848},
        {"down, back up", true, -6, 820, 792},
    };
    for (const Row &row : rows) {
        reset();
        const auto moving = addZone(400, 400, 400, 400);
        addZone(row.vertical ? 400 : 820, row.vertical ? 820 : 400, 400, 400);
        auto edge = [&] {
            const ZvAreaRect r = moving->rectSnapshot();
            return row.vertical ? r.maxY() : r.maxX();
        };
        int x = 150, y = 150;
        press(x, y);
        auto step = [&](int d) {
            (row.vertical ? y : x) += d;
            moveTo(x, y);
        };
        step(1);
        ASSERT_EQ(edge(), 820) << row.name;
        const int d = row.push > 0 ? 1 : -1;
        for (int i = 1; i < std::abs(row.push); ++i) step(d);
        EXPECT_EQ(edge(), row.before) << row.name;
        step(d);
        EXPECT_EQ(edge(), row.after) << row.name;
        // Free again: the next pixel moves it by the zoom.
        step(d);
        EXPECT_EQ(edge(), row.after + 4 * d) << row.name;
        release();
    }
}

// Zones at other angles still move 4 units for the one pixel, but pass by a target within reach.
// The angle stays as it was set, so -90 does not turn into 270.
TEST_F(EditingTest, OnlyQuarterTurnedZonesSnap)
{
    const int angles[] = {0, 90, 180, 270, -90, 30, 45};
    for (const int angle : angles) {
        reset();
        const auto moving = addZone(400, 400, 400, 400, angle);
        const double maxX = moving->rectSnapshot().maxX();
        // The 4 is the pixel about to be moved and the 16 what is left after it, under the reach
        // of 24: for angle 0 that is 800 + 20 = 820. Rounding up gives a whole coordinate when a
        // turned zone's edge has none.
        const double targetX = std::ceil(maxX) + 4 + 16;
        addZone(int(targetX), 0, 400, 2000);
        press(150, 150);
        moveTo(151, 150);
        const bool quarter = angle % 90 == 0;
        EXPECT_EQ(moving->rectSnapshot().maxX(), quarter ? targetX : maxX + 4) << "angle " << angle;
        EXPECT_EQ(moving->rectSnapshot().angle, angle);
        release();
    }
}

// The pointer is what gets clamped, not the zone: held at canvas 96000, widget 24000, it has moved
// 23850 pixels or 95400 units, so the left edge ends at 95800 and the right edge at 96200, beyond
// the border.
TEST_F(EditingTest, DraggedPointIsHeldInsideTheCanvasArea)
{
    const auto zone = addZone(400, 400, 400, 400);
    press(150, 150);
    // Canvas x 96040 lies 40 units past the area's right edge (origin -4000 + 100000).
    moveTo(24010, 150);
    EXPECT_EQ(cornersOf(zone)[0].x, 400 + (24000 - 150) * 4);
    release();
}

// Modes 0 to 3 are the corners clockwise from the top left, and 4 to 7 the top, right, bottom and
// left edges. The pointer's canvas point becomes the dragged corner: widget (250, 225) is (1000,
// 900), which with corner 0 fixed at (400, 400) gives 600 by 500.
TEST_F(EditingTest, AxisAlignedHandlesFollowThePointerOrRefuseNearTheOppositeCorner)
{
    struct Row
    {
        const char *name;
        int pressX, pressY, mode;
        int toX, toY;
        ZVRectangle expected;
    };
    const ZVRectangle unchanged = box(400, 400, 400, 400);
    // One close axis is enough for a refusal. Corner 2 at canvas (420, 1200) would be 800 units
    // below corner 0 but only 20 beside it. The top edge handle at x 796 is refused for being 4
    // units from corner 2's x, although that handle changes only the height.
    const Row rows[] = {
        {"corner 2", 200, 200, 2, 250, 225, box(400, 400, 600, 500)},
        {"corner 0", 100, 100, 0, 50, 75, box(200, 300, 600, 500)},
        {"corner 1", 200, 100, 1, 250, 50, box(400, 200, 600, 600)},
        {"corner 3", 100, 200, 3, 50, 250, box(200, 400, 600, 600)},
        {"corner 2 near corner 0", 200, 200, 2, 105, 300, unchanged},
        {"top edge", 150, 100, 4, 150, 50, box(400, 200, 400, 600)},
        {"top edge within reach of corner 2's x", 150, 100, 4, 199, 50, unchanged},
        {"right edge", 200, 150, 5, 260, 150, box(400, 400, 640, 400)},
        {"bottom edge", 150, 200, 6, 150, 250, box(400, 400, 400, 600)},
        {"left edge", 100, 150, 7, 50, 150, box(200, 400, 600, 400)},
    };
    for (const Row &row : rows) {
        reset();
        const auto zone = addZone(400, 400, 400, 400);
        select(zone);
        press(row.pressX, row.pressY);
        ASSERT_EQ(state.editMode, row.mode) << row.name;
        sink.sent.clear();
        moveTo(row.toX, row.toY);
        EXPECT_EQ(cornersOf(zone), row.expected) << row.name;
        const ZvAreaRect rect = zone->rectSnapshot();
        EXPECT_EQ(rect.width, uint32_t(row.expected[1].x - row.expected[0].x)) << row.name;
        // A refused move sends nothing, and an accepted one sends one command even when it is
        // diagonal.
        EXPECT_EQ(sink.methods().count("changeZonePosAttr"), row.expected == unchanged ? 0 : 1) << row.name;
        release();
    }
}

TEST_F(EditingTest, QuarterTurnedCornersStayARectangleWithTheOppositeCornerFixed)
{
    for (const int angle : {0, 90, 180, 270}) {
        for (int k = 0; k < 4; ++k) {
            reset();
            const auto zone = addZone(400, 400, 400, 400, angle);
            select(zone);
            const ZVRectangle before = cornersOf(zone);
            // Looked up after the turn, since corner k may then lie on another side of the zone.
            // The press point and the outward direction both follow from where it is now.
            const ZvPoint corner = before[k];
            const ZvPoint opposite = before[(k + 2) % 4];
            press(int(corner.x / 4), int(corner.y / 4));
            ASSERT_EQ(state.editMode, k) << "angle " << angle << " corner " << k;
            // 40 pixels away from the centre in both axes.
            const int toX = int(corner.x / 4) + (corner.x > 600 ? 40 : -40);
            const int toY = int(corner.y / 4) + (corner.y > 600 ? 40 : -40);
            moveTo(toX, toY);
            const ZVRectangle after = cornersOf(zone);
            EXPECT_EQ(after[k].x, toX * 4) << "angle " << angle << " corner " << k;
            EXPECT_EQ(after[k].y, toY * 4) << "angle " << angle << " corner " << k;
            EXPECT_EQ(after[(k + 2) % 4], opposite) << "angle " << angle << " corner " << k;
            EXPECT_TRUE(axisAligned(after)) << "angle " << angle << " corner " << k;
            EXPECT_EQ(zone->rectSnapshot().angle, angle);
            release();
            }
    }
}

TEST_F(EditingTest, TurnedZoneResizesAlongItsAxesAndStopsAtSixteenUnits)
{
    const auto zone = addZone(400, 400, 400, 400, 30);
    select(zone);
    const ZVRectangle before = cornersOf(zone);
    const ZvPoint c2 = before[2];
    press(int(c2.x / 4), int(c2.y / 4));
    ASSERT_EQ(state.editMode, 2);

    // Outwards along the diagonal: the opposite corner stays, the sides stay square.
    moveTo(int(c2.x / 4) + 20, int(c2.y / 4) + 20);
    const ZVRectangle grown = cornersOf(zone);
    EXPECT_EQ(grown[0], before[0]);
    EXPECT_GT(side(grown[0], grown[1]), side(before[0], before[1]));
    EXPECT_GT(side(grown[0], grown[3]), side(before[0], before[3]));
    // The dot product of the two sides at corner 0 over their lengths is the cosine of the angle
    // between them. Below 0.01 means within about 0.6 degrees of a right angle.
    const double dot = (grown[1].x - grown[0].x) * (grown[3].x - grown[0].x) +
                       (grown[1].y - grown[0].y) * (grown[3].y - grown[0].y);
    EXPECT_LT(std::fabs(dot) / (side(grown[0], grown[1]) * side(grown[0], grown[3])), 0.01);
    EXPECT_EQ(zone->rectSnapshot().angle, 30);

    // Almost onto the fixed corner: sides below 16 units are refused, nothing changes.
    sink.sent.clear();
    // Cutting to whole pixels and adding one puts the pointer at most 4 canvas units from the
    // fixed corner in each axis, so both sides would end up under 16.
    moveTo(int(before[0].x / 4) + 1, int(before[0].y / 4) + 1);
    EXPECT_EQ(cornersOf(zone), grown);
    EXPECT_TRUE(sink.sent.isEmpty());

    // An edge handle: the opposite edge stays.
    release();
    select(zone);
    const ZVRectangle now = cornersOf(zone);
    const ZvPoint mid{(now[1].x + now[2].x) / 2, (now[1].y + now[2].y) / 2};
    press(int(std::lround(mid.x / 4)), int(std::lround(mid.y / 4)));
    ASSERT_EQ(state.editMode, 5);
    // 25 across and 15 down is nearly the direction in which this edge faces at 30 degrees (15 /
    // 25 = 0.6, the tangent is 0.58), so the pull goes into the width.
    moveTo(int(mid.x / 4) + 25, int(mid.y / 4) + 15);
    const ZVRectangle edged = cornersOf(zone);
    EXPECT_EQ(edged[0], now[0]);
    EXPECT_EQ(edged[3], now[3]);
    EXPECT_GT(side(edged[0], edged[1]), side(now[0], now[1]));
    release();
}

// The angle runs clockwise from straight up, measured at the zone's centre. From (150, 150) to
// (250, 50) is 100 right and 100 up, hence 45 degrees.
TEST_F(EditingTest, RotationHandleTurnsTowardsThePointer)
{
    struct Row
    {
        int x, y, angle;
    };
    // The centre is at widget (150, 150); the rotation handle above it at (150, 70).
    const Row rows[] = {{250, 150, 90}, {150, 250, 180}, {50, 150, 270}, {150, 20, 0}, {250, 50, 45}};
    for (const Row &row : rows) {
        reset();
        const auto zone = addZone(400, 400, 400, 400);
        select(zone);
        press(150, 70);
        ASSERT_EQ(state.editMode, ZoneEditState::kRotate);
        sink.sent.clear();
        moveTo(row.x, row.y);
        EXPECT_EQ(zone->rectSnapshot().angle, row.angle) << row.x << "," << row.y;
        EXPECT_EQ(sink.methods(), QStringList{"changeZonePosAttr"});
        release();
        // The row at 0 degrees counts as well: the zone was at 0 already, yet the move sends its
        // command and leaves an undo step.
        EXPECT_EQ(scene->undoList.size(), 1u);
    }
}

// Touching is enough: the first band ends at canvas 440 and overlaps A by 40 units. The second one
// reaches x 2240, past B and into the hidden zone, which starts at 2000, so only being hidden
// keeps that one out.
TEST_F(EditingTest, RubberBandSelectsShownZonesItTouchesAndPicksTheRightmost)
{
    const auto a = addZone(400, 400, 400, 400);
    const auto b = addZone(1200, 400, 400, 400);
    const auto hidden = addZone(2000, 400, 400, 400);
    hidden->hide();

    // A band over A's corner area only.
    press(50, 50);
    moveTo(110, 110);
    EXPECT_EQ(state.multiSelection, ZvScence::ZoneSet{a});
    // Further right it takes B too; the hidden zone never.
    moveTo(560, 110);
    EXPECT_EQ(state.multiSelection, (ZvScence::ZoneSet{a, b}));
    release();
    EXPECT_EQ(scene->getSelectedZone(), b);
    EXPECT_EQ(state.groupRect.corners, box(400, 400, 1200, 400));
    EXPECT_EQ(state.published.read()->members, 2u);

    // One zone in the band: no group rectangle, a single selection.
    press(50, 50);
    moveTo(110, 110);
    release();
    EXPECT_EQ(scene->getSelectedZone(), a);
    // Width 0 stands for having no group, so the rectangle of the band before must not linger.
    EXPECT_EQ(state.groupRect.width, 0u);
}

// The drag presses on A alone, yet ten pixels shift both members by 40 units. The third zone lies
// outside the band, and the id check on each step shows that it is not sent along.
TEST_F(EditingTest, GroupMovesTogetherInOneCommandPerStepAndOneUndo)
{
    const auto a = addZone(400, 400, 400, 400);
    const auto b = addZone(1200, 400, 400, 400);
    addZone(4000, 4000, 400, 400);
    press(50, 50);
    moveTo(450, 250);
    release();
    ASSERT_EQ(state.multiSelection, (ZvScence::ZoneSet{a, b}));
    sink.sent.clear();

    drag(150, 150, 160, 150);
    EXPECT_EQ(cornersOf(a), box(440, 400, 400, 400));
    EXPECT_EQ(cornersOf(b), box(1240, 400, 400, 400));
    const QList<QJsonObject> steps = sink.withMethod("changeZonePosAttr");
    ASSERT_EQ(steps.size(), 10);
    const QStringList both = QStringList{QString::fromStdWString(a->guid), QString::fromStdWString(b->guid)};
    // Sorted because the ids compare as text: zone-10 comes before zone-9, so creation order can
    // differ.
    QStringList sorted = both;
    sorted.sort();
    for (const QJsonObject &step : steps) EXPECT_EQ(RecordingSink::zoneIds(step), sorted);
    EXPECT_EQ(state.groupRect.corners, box(440, 400, 1200, 400));

    ASSERT_EQ(scene->undoList.size(), 1u);
    scene->undo();
    EXPECT_EQ(cornersOf(a), box(400, 400, 400, 400));
    EXPECT_EQ(cornersOf(b), box(1200, 400, 400, 400));
}

TEST_F(EditingTest, GroupDeleteIsOneUndoStepAndOneCommand)
{
    const auto a = addZone(400, 400, 400, 400);
    const auto b = addZone(1200, 400, 400, 400);
    const auto c = addZone(400, 1200, 400, 400);
    const auto away = addZone(8000, 8000, 400, 400);
    press(50, 50);
    moveTo(450, 450);
    release();
    ASSERT_EQ(state.multiSelection.size(), 3u);
    sink.sent.clear();
    const size_t undoBefore = scene->undoList.size();

    editor.deleteSelection();
    EXPECT_EQ(scene->getDrawList(), ZvScence::ZoneList{away});
    EXPECT_EQ(scene->undoList.size(), undoBefore + 1);
    ASSERT_EQ(sink.methods(), QStringList{"deletearea"});
    QStringList ids{QString::fromStdWString(a->guid), QString::fromStdWString(b->guid),
                    QString::fromStdWString(c->guid)};
    ids.sort();
    EXPECT_EQ(RecordingSink::zoneIds(sink.sent.front()), ids);
    EXPECT_EQ(sink.sent.front().value("params").toObject().value("deleteall").toString(), "0");

    // The deleted zones are not named a second time.
    editor.deleteSelection();
    EXPECT_EQ(sink.sent.size(), 1);

    scene->undo();
    EXPECT_EQ(scene->getDrawList().size(), 4u);
}

// A locked zone still takes part in selection: the band counts it as a member, and through it the
// whole group is held, even when the drag grabs the free zone at canvas (1400, 600).
TEST_F(EditingTest, LockedZonesAndGroupsWithALockedMemberDoNotMove)
{
    const auto locked = addZone(400, 400, 400, 400);
    locked->setLock(true);
    drag(150, 150, 200, 170);
    EXPECT_EQ(cornersOf(locked), box(400, 400, 400, 400));
    EXPECT_EQ(sink.methods().count("changeZonePosAttr"), 0);
    EXPECT_TRUE(scene->undoList.empty());

    // Its handles neither.
    select(locked);
    press(200, 200);
    moveTo(260, 260);
    release();
    EXPECT_EQ(cornersOf(locked), box(400, 400, 400, 400));

    const auto free = addZone(1200, 400, 400, 400);
    press(50, 50);
    moveTo(450, 250);
    release();
    ASSERT_EQ(state.multiSelection.size(), 2u);
    drag(350, 150, 370, 150);
    EXPECT_EQ(cornersOf(free), box(1200, 400, 400, 400));
    EXPECT_EQ(cornersOf(locked), box(400, 400, 400, 400));
}

TEST_F(EditingTest, ZoneOutsideAGroupMovesAloneAndUndoesAlone)
{
    const auto a = addZone(400, 400, 400, 400);
    const auto b = addZone(1200, 400, 400, 400);
    const auto outside = addZone(400, 2000, 400, 400);
    press(50, 50);
    moveTo(450, 250);
    release();
    ASSERT_EQ(state.multiSelection, (ZvScence::ZoneSet{a, b}));

    drag(150, 550, 160, 550);
    EXPECT_EQ(cornersOf(outside), box(440, 2000, 400, 400));
    EXPECT_EQ(cornersOf(a), box(400, 400, 400, 400));
    scene->undo();
    EXPECT_EQ(cornersOf(outside), box(400, 2000, 400, 400));
}

// The editor ignores the whole gesture: not even the zoneaction of a press goes out, and nothing
// becomes selected.
TEST_F(EditingTest, NothingHappensWhileTheCanvasShowsNothing)
{
    const auto zone = addZone(400, 400, 400, 400);
    canvas->disableGlobalDisplay();
    drag(150, 150, 200, 150);
    EXPECT_EQ(cornersOf(zone), box(400, 400, 400, 400));
    EXPECT_TRUE(sink.sent.isEmpty());
    EXPECT_EQ(scene->getSelectedZone(), nullptr);
}

// The zone itself still moves by 40 units. Only the position commands are held back; the
// zoneaction of the press reaches the sink regardless of the connection.
TEST_F(EditingTest, GeometryIsNotMirroredWhileTheChannelIsDown)
{
    const auto zone = addZone(400, 400, 400, 400);
    sink.connected = false;
    drag(150, 150, 160, 150);
    EXPECT_EQ(cornersOf(zone), box(440, 400, 400, 400));
    EXPECT_EQ(sink.methods(), QStringList{"zoneaction"});
}

// Both zones cover canvas (600, 600). The press takes only shown zones, whereas a release without
// a move picks again and accepts the hidden one.
TEST_F(EditingTest, ClickSelectsAHiddenZoneThatAPressPassesOver)
{
    const auto shown = addZone(400, 400, 400, 400);
    const auto hidden = addZone(500, 500, 200, 200);
    hidden->hide();
    press(150, 150);
    EXPECT_EQ(scene->getSelectedZone(), shown);
    release();
    EXPECT_EQ(scene->getSelectedZone(), hidden);
}

TEST(GroupOutline, DotsKeepTheirRhythmAcrossCornersAndSkipEmptyEdges)
{
    ZvCanvas canvas;
    canvas.zoom = 4;
    canvas.viewX = 0;
    canvas.viewY = 0;
    canvas.setCanvasSize(1000, 500);
    canvas.viewportHeight = 500;
    // One spacing, 16 canvas units, in view coordinates. It is taken from x but used for y steps
    // too, so the two axes must map at the same scale.
    const double w = std::fabs(canvas.mapXToView(16) - canvas.mapXToView(0));

    // Neither side is a multiple of 16 (402 = 25 * 16 + 2), so a spacing has to carry over from
    // one edge to the next.
    const std::vector<float> dots = groupOutlineDots(canvas, editingtest::box(0, 0, 402, 198));
    ASSERT_GE(dots.size(), 8u);
    ASSERT_EQ(dots.size() % 4, 0u);
    // Each step along the outline is one spacing, around the corners too.
    double walked = 0;
    for (size_t i = 4; i < dots.size(); i += 4) {
        const double dx = std::fabs(dots[i] - dots[i - 4]);
        const double dy = std::fabs(dots[i + 1] - dots[i - 3]);
        // When both differences are non-zero the step went round a corner, and the way along the
        // outline is their sum, for example 2 units on one edge and 14 on the next. Otherwise the
        // larger one is the length.
        const double step = dx > 1e-9 && dy > 1e-9 ? dx + dy : std::max(dx, dy);
        walked += step;
        EXPECT_NEAR(step, w, 1e-5) << "dot " << i / 4;
        EXPECT_EQ(dots[i + 2], 0.0f);
        EXPECT_EQ(dots[i + 3], 1.0f);
    }
    EXPECT_GT(walked, 0);

    // A flat band has dots on its two long edges only; an empty one none.
    const std::vector<float> flat = groupOutlineDots(canvas, editingtest::box(0, 0, 400, 0));
    for (size_t i = 0; i < flat.size(); i += 4) EXPECT_FLOAT_EQ(flat[i + 1], float(canvas.mapYToView(0)));
    EXPECT_TRUE(groupOutlineDots(canvas, editingtest::box(0, 0, 0, 0)).empty());
}
