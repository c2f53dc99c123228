/*
 * Checks how ZvAreaRect turns, resizes, moves, snaps and is stored, mostly on a 100 x 50 rectangle
 * at the origin with its centre at (50, 25). The corners carry the shape; position, size, centre
 * and handle boxes are derived values that some calls refresh and others leave to the caller. The
 * tests therefore call updateCenter or updatePoints where a fresh value matters, and elsewhere
 * assert that the old value is still there. The XML tests send the same state through load and
 * save and compare it with a golden file.
 */
#include "scenetestsupport.h"

#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/scene/zvarearect.h"

#include "support/testenvironment.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

using scenetest::parseXml;
using scenetest::sortedCorners;

namespace {

using Corners = std::vector<std::pair<double, double>>;

// Comparing with floor also works for negative coordinates, and a NaN coordinate gives false
// because NaN equals nothing.
bool isWhole(const ZvPoint &p)
{
    return p.x == std::floor(p.x) && p.y == std::floor(p.y);
}

// Reads the top edge from slot 0 to slot 1, so the result is the side only while the box is
// axis-aligned with slot 0 on the left.
double boxSide(const ZVRectangle &box)
{
    return box[1].x - box[0].x;
}

// The midpoint of the diagonal from slot 0 to slot 2 is the centre however the box is turned;
// slots 1 and 3 are not looked at.
ZvPoint boxCentre(const ZVRectangle &box)
{
    return {(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};
}

} // namespace

TEST(AreaRect, ConstructionBuildsCornersCentreAndHandles)
{
    // The last argument is the scale, which enlarges the handle boxes but not the corners. The
    // centre follows from position and size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    const ZvAreaRect r(10, 20, 100, 50, 2);
    EXPECT_EQ(r.centerX, 60);
    EXPECT_EQ(r.centerY, 45);
    EXPECT_EQ(r.angle, 0);
    EXPECT_TRUE(r.pointsValid);
    EXPECT_EQ(r.corners[0], (ZvPoint{10, 20}));
    EXPECT_EQ(r.corners[1], (ZvPoint{110, 20}));
    EXPECT_EQ(r.corners[2], (ZvPoint{110, 70}));
    EXPECT_EQ(r.corners[3], (ZvPoint{10, 70}));
    // 2e9 is the distance of a record without an alignment; snapGuidePoints yields no line for
    // such a record.
    for (const ZvSnapRecord &s : r.snapRecords) {
        EXPECT_EQ(s.alignXDistance, 2e9);
        EXPECT_EQ(s.alignYDistance, 2e9);
    }

    // Boxes 0..7 are 10 x scale squares on the corners and edge midpoints, box 8 is
    // 24 x scale, 30 x scale above the top edge.
    struct Box { int index; ZvPoint centre; double side; };
    // For box 8 the centre height 45 loses half the height, 25, and 30 x 2 = 60, which gives y =
    // -40; its side is 24 x 2 = 48.
    const Box boxes[] = {
        {0, {10, 20}, 20}, {1, {110, 20}, 20}, {2, {110, 70}, 20}, {3, {10, 70}, 20},
        {4, {60, 20}, 20}, {5, {110, 45}, 20}, {6, {60, 70}, 20}, {7, {10, 45}, 20},
        {8, {60, 45 - (25 + 60)}, 48},
    };
    for (const Box &b : boxes) {
        EXPECT_EQ(boxCentre(r.handleBoxes[b.index]), b.centre) << "box " << b.index;
        EXPECT_EQ(boxSide(r.handleBoxes[b.index]), b.side) << "box " << b.index;
        // boxSide measures only the width, so the left edge is measured as well to show that the
        // box is square.
        EXPECT_EQ(r.handleBoxes[b.index][3].y - r.handleBoxes[b.index][0].y, b.side) << "box " << b.index;
    }
}

TEST(AreaRect, QuarterTurnLandsOnExactFootprint)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    // With y pointing down, corner 0 lies at (-50, -25) from the centre and turns to (25, -50),
    // which is (75, -25). The slots travel with the shape, so slot 0 is now the top-right corner.
    r.rotateTo(90);
    for (const ZvPoint &p : r.corners.corners) EXPECT_TRUE(isWhole(p));
    EXPECT_EQ(r.corners[0], (ZvPoint{75, -25})) << "top-right";
    EXPECT_EQ(r.corners[1], (ZvPoint{75, 75})) << "bottom-right";
    EXPECT_EQ(r.corners[2], (ZvPoint{25, 75})) << "bottom-left";
    EXPECT_EQ(r.corners[3], (ZvPoint{25, -25})) << "top-left";
    EXPECT_EQ(r.angle, 90);
    // Position, size and centre are the caller's to update.
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 100u);
    EXPECT_EQ(r.centerX, 50);

    // -90 and 270 cover the same area as 90 but may number the corners differently, so only the
    // sorted positions are compared. The angle is kept as given, not converted to a common form.
    const Corners footprint = sortedCorners(r.corners);
    for (int turn : {-90, 270}) {
        ZvAreaRect other(0, 0, 100, 50, 1);
        other.rotateTo(turn);
        EXPECT_EQ(sortedCorners(other.corners), footprint) << turn;
        EXPECT_EQ(other.angle, turn);
    }
    // Turned the other way, the slots follow the nearest old corner.
    ZvAreaRect back(0, 0, 100, 50, 1);
    back.rotateTo(-90);
    EXPECT_EQ(back.corners[0], (ZvPoint{25, 75}));
    EXPECT_EQ(back.corners[1], (ZvPoint{25, -25}));
    EXPECT_EQ(back.corners[2], (ZvPoint{75, -25}));
    EXPECT_EQ(back.corners[3], (ZvPoint{75, 75}));

    // Half a turn swaps opposite corners: slot 0 goes from (0, 0) to (100, 50), and slot 2 the
    // other way.
    ZvAreaRect half(0, 0, 100, 50, 1);
    half.rotateTo(180);
    EXPECT_EQ(half.corners[0], (ZvPoint{100, 50}));
    EXPECT_EQ(half.corners[2], (ZvPoint{0, 0}));
}

TEST(AreaRect, RotateToCurrentAngleKeepsPixelRotatedTemplate)
{
    // Odd sizes: the pixel-rotated template differs from the exact quarter-turn footprint.
    ZvAreaRect r(0, 0, 100, 51, 1);
    r.rotateTo(90);
    // Kept from the first turn, because the second call below replaces the corners with different
    // ones.
    const Corners exact = sortedCorners(r.corners);

    ZVRectangle expected;
    // rotateTo does not move the centre, so this is still the centre of the unturned rectangle,
    // (50, 25.5), about which the template has to be turned.
    const ZvPoint c{r.centerX, r.centerY};
    expected[0] = {0, 0};
    expected[1] = {100, 0};
    expected[2] = {100, 51};
    expected[3] = {0, 51};
    for (ZvPoint &p : expected.corners) rotatePointToPixel(p, c, 90, 100, 51);

    // The angle is already 90, so this call does not leave the corners as they are: they come out
    // as the unturned rectangle with each corner put through rotatePointToPixel.
    r.rotateTo(90);
    EXPECT_EQ(sortedCorners(r.corners), sortedCorners(expected));
    // Guards the test itself: if both shapes were equal, the comparison above could not tell which
    // of them rotateTo had kept.
    EXPECT_NE(sortedCorners(r.corners), exact);
}

TEST(AreaRect, AnglesStayWithinOneTurnKeepingSign)
{
    // The stored angle is the remainder that C++ gives, with the sign of the input: -400 becomes
    // -40, not 320, and a full turn in either direction becomes 0.
    struct Case { int given; int stored; };
    const Case cases[] = {{400, 40}, {-400, -40}, {359, 359}, {360, 0}, {-720, 0}, {45, 45}};
    for (const Case &c : cases) {
        ZvAreaRect r(0, 0, 100, 50, 1);
        r.rotateTo(c.given);
        EXPECT_EQ(r.angle, c.stored) << c.given;
    }
    ZvAreaRect r(0, 0, 100, 50, 1);
    r.rotateTo(300);
    // rotateBy reduces the sum as well: 300 + 100 = 400 is stored as 40.
    r.rotateBy(100);
    EXPECT_EQ(r.angle, 40);
}

TEST(AreaRect, ResizeAlongXFollowsHandleRolesOfTheQuarterTurn)
{
    // Handles 0 to 3 are the corners, 4 to 7 the top, right, bottom and left edges of the unturned
    // shape, and 9 moves the whole rectangle. The expected slots are those sharing the dragged
    // vertical side: at 90 degrees slots 0 and 1 both lie at x = 75, so handle 0 moves that pair.
    // At 45 degrees the pairs are those of the unturned shape.
    struct Case { int angle; int handle; std::vector<int> moved; };
    const Case cases[] = {
        {0, 0, {0, 3}},  {0, 3, {0, 3}},  {0, 7, {0, 3}},  {0, 1, {1, 2}}, {0, 5, {1, 2}},
        {90, 3, {2, 3}}, {90, 0, {0, 1}}, {90, 2, {2, 3}}, {-90, 0, {0, 1}}, {180, 0, {0, 3}},
        {45, 1, {1, 2}}, {0, 9, {0, 1, 2, 3}},
    };
    for (const Case &c : cases) {
        ZvAreaRect r(0, 0, 100, 50, 1);
        r.rotateTo(c.angle);
        const ZVRectangle before = r.corners;
        const double centreBefore = r.centerX;
        r.resizeAlongX(8, c.handle);
        for (int i = 0; i < 4; ++i) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(r.corners[i].x, before[i].x + (moved ? 8 : 0))
                << "angle " << c.angle << " handle " << c.handle << " corner " << i;
            EXPECT_EQ(r.corners[i].y, before[i].y);
        }
        // Shifting one side by 8 moves the centre by half of it, 4, while handle 9 shifts both
        // sides and so moves the centre by the full 8.
        EXPECT_EQ(r.centerX, centreBefore + (c.handle == 9 ? 8 : 4));
        EXPECT_TRUE(r.movingRight);
        EXPECT_FALSE(r.movingLeft);
    }
}

TEST(AreaRect, ResizeAlongYFollowsHandleRoles)
{
    // The mirror of the x case, with the pairs that share a horizontal side. At 90 degrees handle
    // 4 sits on the edge between slots 0 and 1, which now runs vertically, so a drag in y has
    // nothing to move and the list is empty.
    struct Case { int angle; int handle; std::vector<int> moved; };
    const Case cases[] = {
        {0, 0, {0, 1}}, {0, 4, {0, 1}}, {0, 2, {2, 3}}, {0, 6, {2, 3}}, {90, 0, {0, 3}},
        {90, 4, {}}, {90, 5, {1, 2}},
    };
    for (const Case &c : cases) {
        ZvAreaRect r(0, 0, 100, 50, 1);
        r.rotateTo(c.angle);
        const ZVRectangle before = r.corners;
        r.resizeAlongY(-3, c.handle);
        for (int i = 0; i < 4; ++i) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(r.corners[i].y, before[i].y + (moved ? -3 : 0))
                << "angle " << c.angle << " handle " << c.handle << " corner " << i;
        }
        // A handle without a horizontal side in this turn does not stick either.
        EXPECT_EQ(r.movingUp, !c.moved.empty());
    }
}

TEST(AreaRect, ResizeWithoutASideOnlyClearsTheAccumulator)
{
    // On an unturned rectangle the top and bottom edges (4 and 6) and the rotate handle (8) have
    // no vertical side to drag. The call still resets the gathered movement, so an old amount
    // cannot count towards a later release.
    for (int handle : {4, 6, 8}) {
        ZvAreaRect r(0, 0, 100, 50, 1);
        r.snapAccumX = 3;
        const ZVRectangle before = r.corners;
        r.resizeAlongX(5, handle);
        EXPECT_EQ(r.corners, before) << handle;
        EXPECT_EQ(r.centerX, 50) << handle;
        EXPECT_EQ(r.snapAccumX, 0) << handle;
        EXPECT_FALSE(r.isSnappedX()) << handle;
    }
    for (int handle : {5, 7, 8}) {
        ZvAreaRect r(0, 0, 100, 50, 1);
        r.snapAccumY = 3;
        const ZVRectangle before = r.corners;
        r.resizeAlongY(5, handle);
        EXPECT_EQ(r.corners, before) << handle;
        EXPECT_EQ(r.snapAccumY, 0) << handle;
    }
    // A number that is no handle changes nothing at all.
    ZvAreaRect r(0, 0, 100, 50, 1);
    r.snapAccumX = 3;
    r.resizeAlongX(5, 12);
    EXPECT_EQ(r.snapAccumX, 3);
}

TEST(AreaRect, StickingAndTearingLoose)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    // Setting a direction makes the rectangle stick on that axis: translateX then refuses and
    // returns false, while moveX gathers its movement in snapAccumX instead of moving the corners.
    r.setMoveDirectionX(1);
    ASSERT_TRUE(r.isSnappedX());
    EXPECT_FALSE(r.translateX(5));
    EXPECT_EQ(r.corners[0].x, 0);
    r.moveX(5.9);
    EXPECT_EQ(r.snapAccumX, 5.9);
    EXPECT_FALSE(r.releaseSnap(9, 2, true));

    // A gathered amount of 6 tears the rectangle loose where 5.9 did not. It jumps 7 x zoom 2 = 14
    // in the sign of that amount, so corner 0 goes from 0 to -14 and the centre from 50 to 36.
    r.snapAccumX = -6;
    EXPECT_TRUE(r.releaseSnap(9, 2, true));
    EXPECT_EQ(r.corners[0].x, -14);
    EXPECT_EQ(r.centerX, 36);
    EXPECT_FALSE(r.movingRight);
    EXPECT_FALSE(r.movingLeft);
    EXPECT_EQ(r.snapAccumX, 0);

    // Not stuck: movement is not gathered and nothing tears.
    r.moveX(10);
    EXPECT_EQ(r.snapAccumX, 0);
    EXPECT_FALSE(r.releaseSnap(9, 1, true));

    // The same in y, jumping 7 x zoom in the sign of the gathered movement.
    r.setMoveDirectionY(-1);
    // The direction was set to -1, yet the gathered +6 decides the way of the jump, so the corner
    // lands at +7.
    r.moveY(6);
    EXPECT_TRUE(r.releaseSnap(9, 1, false));
    EXPECT_EQ(r.corners[0].y, 7);
    EXPECT_FALSE(r.isSnappedY());
}

TEST(AreaRect, SnapStateSensesDifferBetweenAxes)
{
    struct Case {
        bool right, left, down, up;
        double ax, ay;
        bool result, alongX, positive;
        const char *what;
    };
    // Along x the state fires when the gathered movement goes the way of the flag, along y when it
    // goes against it. Both need a magnitude of 6.
    const Case cases[] = {
        {true, false, false, false, 6, 0, true, true, true, "x: the way of the flag"},
        {true, false, false, false, -6, 0, false, false, false, "x: against the flag"},
        {false, true, false, false, -6, 0, true, true, false, "x left"},
        {false, false, true, false, 0, -6, true, false, false, "y: against the down flag"},
        {false, false, true, false, 0, 6, false, false, true, "y: with the down flag"},
        {false, false, false, true, 0, 6, true, false, true, "y up"},
        {true, false, false, false, 5.9, 0, false, false, false, "below the threshold"},
    };
    for (const Case &c : cases) {
        ZvAreaRect r;
        r.movingRight = c.right;
        r.movingLeft = c.left;
        r.movingDown = c.down;
        r.movingUp = c.up;
        r.snapAccumX = c.ax;
        r.snapAccumY = c.ay;
        bool alongX = false, positive = false;
        EXPECT_EQ(r.getSnapState(alongX, positive), c.result) << c.what;
        // alongX is compared only when the state fires. The sign is compared in every case, since
        // +6 in y with the down flag reports true there although the result is false.
        if (c.result) {
            EXPECT_EQ(alongX, c.alongX) << c.what;
        }
        EXPECT_EQ(positive, c.positive) << c.what;
    }
}

TEST(AreaRect, TranslationTruncatesPositionTowardsZero)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    // The corners keep the fraction while x is cut towards zero: -0.5 gives 0 and, further down,
    // 2.7 gives 2. getRect rounds instead, so the same corner reads as -1.
    EXPECT_TRUE(r.translateX(-0.5));
    EXPECT_EQ(r.corners[0].x, -0.5);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.centerX, 50) << "left to the caller";
    // Recomputes the centre from the corners, which now reach from -0.5 to 99.5, hence 49.5.
    r.updateCenter();
    EXPECT_EQ(r.centerX, 49.5);
    EXPECT_EQ(r.getRect().x, -1) << "getRect rounds halves away from zero";
    EXPECT_TRUE(r.translateY(2.7));
    EXPECT_EQ(r.y, 2);
}

TEST(AreaRect, SettersOfPositionAndSize)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    // Moves all corners and the centre together, so unlike after translateX no updateCenter is
    // needed.
    r.setX(30);
    r.setY(-10);
    EXPECT_EQ(r.corners[0], (ZvPoint{30, -10}));
    EXPECT_EQ(r.corners[2], (ZvPoint{130, 40}));
    EXPECT_EQ(r.centerX, 80);
    EXPECT_EQ(r.centerY, 15);

    ZvAreaRect w(0, 0, 100, 50, 1);
    w.setWidth(60);
    EXPECT_EQ(w.corners[1], (ZvPoint{60, 0}));
    EXPECT_EQ(w.corners[2], (ZvPoint{60, 50}));
    EXPECT_EQ(w.width, 60u);
    EXPECT_EQ(w.centerX, 30);

    // Corners 1 and 2 stay on the side where they were.
    ZvAreaRect flipped(0, 0, 100, 50, 1);
    flipped.rotateTo(180);
    // After the half turn corner 0 is the fixed right end at x = 100 and corner 1 lies to its
    // left, so the new width gives 100 - 60 = 40.
    flipped.setWidth(60);
    EXPECT_EQ(flipped.corners[0], (ZvPoint{100, 50}));
    EXPECT_EQ(flipped.corners[1], (ZvPoint{40, 50}));
    EXPECT_EQ(flipped.corners[2], (ZvPoint{40, 0}));

    ZvAreaRect h(0, 0, 100, 50, 1);
    h.setHeight(80);
    EXPECT_EQ(h.corners[3], (ZvPoint{0, 80}));
    EXPECT_EQ(h.corners[2], (ZvPoint{100, 80}));
    EXPECT_EQ(h.centerY, 40);

    ZvAreaRect s(0, 0, 100, 50, 1);
    // Moving only these two corners shows which edges are measured: width from corner 0 to 1,
    // height from corner 0 to 3. The height of 49.6 is rounded to 50, not cut.
    s.corners[1] = {120, 0};
    s.corners[3] = {0, 49.6};
    s.updateSize();
    EXPECT_EQ(s.width, 120u);
    EXPECT_EQ(s.height, 50u);
}

// Editing and peers hand the setters any int: what the rectangle keeps stays inside the
// range the drawing computes with.
TEST(AreaRect, SettersKeepPositionAndSizeWithinTheLimits)
{
    const int limit = ZvAreaRect::kPositionLimit;
    ZvAreaRect r(INT_MAX, INT_MIN, UINT32_MAX, UINT32_MAX, 1);
    EXPECT_EQ(r.x, limit);
    EXPECT_EQ(r.y, -limit);
    EXPECT_EQ(r.width, ZvAreaRect::kSizeLimit);
    EXPECT_EQ(r.height, ZvAreaRect::kSizeLimit);
    // The constructor left x at the upper and y at the lower limit; these calls go to the opposite
    // ends, so both ends are tried on both axes.
    r.setX(INT_MIN);
    r.setY(INT_MAX);
    r.setWidth(UINT32_MAX);
    r.setHeight(3000000);
    EXPECT_EQ(r.corners[0], (ZvPoint{-double(limit), double(limit)}));
    EXPECT_EQ(r.width, ZvAreaRect::kSizeLimit);
    EXPECT_EQ(r.height, ZvAreaRect::kSizeLimit);
    // The far corners are position plus size, so they are held to kPointLimit rather than to
    // kPositionLimit.
    for (const ZvPoint &p : r.corners.corners)
        EXPECT_TRUE(std::abs(p.x) <= ZvAreaRect::kPointLimit && std::abs(p.y) <= ZvAreaRect::kPointLimit);
}

TEST(AreaRect, AssignAndSetRectKeepTheirParts)
{
    ZvAreaRect source(5, 5, 40, 30, 3);
    source.rotateTo(30);
    source.snapAccumX = 4;
    source.movingLeft = true;
    source.snapRecords[1].alignXDistance = 12;
    source.snapRecords[1].alignXPoint = {1, 2};

    ZvAreaRect target(0, 0, 10, 10, 1);
    // The target gets values of its own first, so that the checks can tell a copied field from a
    // kept or reset one.
    target.snapRecords[1].alignXPoint = {7, 7};
    target.snapRecords[1].alignXDistance = 3;
    target.dragAnchor = {9, 9};
    target.assign(source);
    EXPECT_EQ(target.corners, source.corners);
    EXPECT_EQ(target.angle, 30);
    EXPECT_EQ(target.scale, 3);
    EXPECT_EQ(target.snapAccumX, 4);
    EXPECT_TRUE(target.movingLeft);
    // assign resets the alignment distances instead of copying them, and leaves the target's
    // alignment points and drag anchor alone. Corners, angle, scale, gathered movement and
    // direction flags come from the source.
    EXPECT_EQ(target.snapRecords[1].alignXDistance, 2e9);
    EXPECT_EQ(target.snapRecords[1].alignXPoint, (ZvPoint{7, 7}));
    EXPECT_EQ(target.dragAnchor, (ZvPoint{9, 9}));

    target.setRect(1, 2, 3, 4, 5);
    EXPECT_EQ(target.angle, 0);
    EXPECT_EQ(target.corners[2], (ZvPoint{4, 6}));
    EXPECT_EQ(target.snapAccumX, 4) << "setRect keeps the accumulators";
    EXPECT_TRUE(target.movingLeft);
    EXPECT_EQ(target.dragAnchor, (ZvPoint{9, 9}));
}

TEST(AreaRect, DragAnchorTravelsWithTheCentre)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    r.setDragAnchor(20, 10);
    EXPECT_EQ(r.getDragOffset(), (ZvPoint{20, 10}));
    // The anchor is held relative to the centre, and handle 9 moves the centre by the full amount,
    // so (20, 10) becomes (35, 15).
    r.resizeAlongX(15, 9);
    r.resizeAlongY(5, 9);
    EXPECT_EQ(r.getDragOffset(), (ZvPoint{35, 15}));
}

TEST(AreaRect, RotatePointAboutCenterPicksTheCandidateNearestTarget)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    ZvPoint p{100, 25};
    // The point lies 50 to the right of the centre, so 90 degrees leads to (50, 75) one way and
    // (50, -25) the other; the second argument selects the nearer one.
    r.rotatePointAboutCenter(p, {50, 75}, 90);
    EXPECT_EQ(p, (ZvPoint{50, 75}));
    ZvPoint q{100, 25};
    r.rotatePointAboutCenter(q, {0, 0}, 0);
    EXPECT_EQ(q, (ZvPoint{100, 25})) << "0 degrees leaves the point alone";
    ZvPoint t{100, 25};
    r.rotatePointAboutCenter(t, {90, 90}, 45);
    // The exact result is 50 + 35.36 and 25 + 35.36. It is brought to whole pixels, hence the
    // tolerance of 1.
    EXPECT_TRUE(isWhole(t));
    EXPECT_NEAR(t.x, 85.36, 1);
    EXPECT_NEAR(t.y, 60.36, 1);
}

TEST(AreaRect, HandleBoxesOfATurnedRectangle)
{
    ZvAreaRect r(0, 0, 100, 50, 1);
    r.rotateTo(90);
    // rotateTo left x and y at their old values; this call takes them from corner 0, now at (75,
    // -25), and places the boxes on the turned shape.
    r.updatePoints(-1);
    EXPECT_EQ(r.x, 75);
    EXPECT_EQ(r.y, -25);
    // The rotate handle turns with the shape: 55 units right of the centre. The boxes
    // themselves stay axis-aligned.
    const ZvPoint rotate = boxCentre(r.handleBoxes[ZvAreaRect::kRotateHandle]);
    EXPECT_NEAR(rotate.x, 105, 1);
    EXPECT_NEAR(rotate.y, 25, 1);
    EXPECT_EQ(r.handleBoxes[8][0].y, r.handleBoxes[8][1].y);
    EXPECT_EQ(boxCentre(r.handleBoxes[1]), r.corners[1]);
}

TEST(AreaRectXml, ThreePointsRebuildAnAxisAlignedShape)
{
    const auto tree = parseXml(
        "<rect x=\"1\" y=\"2\" width=\"40\" height=\"20\" angle=\"30\" scale=\"2\" centerX=\"100\" centerY=\"50\">"
        "<point x=\"0\" y=\"0\"/><point x=\"5\" y=\"5\"/><point x=\"7\" y=\"7\"/></rect>");
    ZvAreaRect r;
    // Three points do not make a shape, so they are dropped and the corners come from centre and
    // size: 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40. The x and y attributes give way to corner 0.
    r.load(tree.get_child(L"rect"));
    EXPECT_EQ(r.corners[0], (ZvPoint{80, 40}));
    EXPECT_EQ(r.corners[2], (ZvPoint{120, 60}));
    EXPECT_EQ(r.x, 80);
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.angle, 30) << "the angle is kept although the shape is not turned";
    EXPECT_EQ(boxSide(r.handleBoxes[0]), 20);
}

TEST(AreaRectXml, FourPointsAreTakenAsTheyStand)
{
    const auto tree = parseXml(
        "<rect x=\"9\" y=\"9\" width=\"10\" height=\"10\" angle=\"45\" centerX=\"5\" centerY=\"5\">"
        "<point x=\"5.4\" y=\"-2.5\"/><point x=\"12\" y=\"5\"/><point x=\"5\" y=\"12\"/><point y=\"3\"/>"
        "<point x=\"99\" y=\"99\"/></rect>");
    ZvAreaRect r;
    r.load(tree.get_child(L"rect"));
    EXPECT_EQ(r.corners[0], (ZvPoint{0, 0})) << "a fifth point: rebuilt from centre and size";
    EXPECT_EQ(r.corners[2], (ZvPoint{10, 10}));

    // The same node without the fifth point: exactly four points are taken over unchanged, even if
    // they form no rectangle and do not match the size or angle given.
    const auto four = parseXml(
        "<rect x=\"9\" y=\"9\" width=\"10\" height=\"10\" angle=\"45\" centerX=\"5\" centerY=\"5\">"
        "<point x=\"5.4\" y=\"-2.5\"/><point x=\"12\" y=\"5\"/><point x=\"5\" y=\"12\"/><point y=\"3\"/></rect>");
    ZvAreaRect s;
    s.load(four.get_child(L"rect"));
    EXPECT_TRUE(s.pointsValid);
    EXPECT_EQ(s.corners[0], (ZvPoint{5.4, -2.5}));
    EXPECT_EQ(s.corners[3], (ZvPoint{-1, 3})) << "a missing coordinate reads as -1";
    EXPECT_EQ(s.x, 5);
    // -2.5 rounds away from zero to -3, and the attribute value 9 is lost.
    EXPECT_EQ(s.y, -3) << "the rounded first point replaces y";
    EXPECT_EQ(s.scale, 0);
    EXPECT_EQ(boxSide(s.handleBoxes[0]), 0) << "no scale: handle boxes of size zero";
    EXPECT_EQ(boxSide(s.handleBoxes[8]), 0);
}

TEST(AreaRectXml, HostileValuesTakeDefaults)
{
    const auto tree = parseXml(
        "<rect x=\"abc\" y=\"1e99\" width=\"-5\" height=\"70000000000\" angle=\"100000\" scale=\"2\""
        " centerX=\"nan\" centerY=\"inf\"/>");
    ZvAreaRect r;
    r.load(tree.get_child(L"rect"));
    EXPECT_EQ(r.width, 0u) << "a negative size is malformed";
    EXPECT_EQ(r.height, 0u) << "beyond the int range is malformed";
    // The angle is well formed and only reduced: 100000 less 277 full turns leaves 280.
    EXPECT_EQ(r.angle, 100000 % 360);
    EXPECT_EQ(r.centerX, 0);
    EXPECT_EQ(r.centerY, 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    // The corners are rebuilt from the centre here, so a NaN or infinity let through would spread
    // into each of them.
    for (const ZvPoint &p : r.corners.corners) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(AreaRectXml, RoundTripMatchesGoldenFile)
{
    const QString golden = scenetest::dataFile("rect_turned.xml");
    boost::property_tree::wptree tree;
    ASSERT_TRUE(readXmlUtf8(golden.toStdWString(), tree));
    ZvAreaRect r;
    r.load(tree.get_child(L"rect"));
    EXPECT_EQ(r.angle, 90);
    EXPECT_EQ(r.corners[0], (ZvPoint{75, -25}));

    boost::property_tree::wptree out;
    r.save(out.add_child(L"rect", {}));
    testenv::TempDir dir;
    ASSERT_TRUE(writeXmlUtf8(dir.widePath("rect.xml"), out));
    // The files are compared as bytes, so attribute order, number format and line ends count as
    // well.
    EXPECT_EQ(testenv::readFile(dir.filePath("rect.xml")), testenv::readFile(golden));

    // A fresh turned rectangle writes the same file.
    ZvAreaRect fresh(0, 0, 100, 50, 1);
    fresh.rotateTo(90);
    // Needed before saving: without it x and y would still be 0 from the constructor instead of 75
    // and -25.
    fresh.updatePoints(-1);
    boost::property_tree::wptree again;
    fresh.save(again.add_child(L"rect", {}));
    ASSERT_TRUE(writeXmlUtf8(dir.widePath("fresh.xml"), again));
    EXPECT_EQ(testenv::readFile(dir.filePath("fresh.xml")), testenv::readFile(golden));
}

TEST(AreaRectXml, FractionalCentreUsesSeventeenDigits)
{
    ZvAreaRect r(0, 0, 1, 1, 1);
    r.centerX = 0.1;
    r.centerY = 25.5;
    boost::property_tree::wptree node;
    r.save(node);
    // Seventeen significant digits are enough to read any double back unchanged, which the exact
    // comparison at the end relies on. A value such as 25.5, exact in binary, gets no extra
    // digits.
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.centerX"), L"0.10000000000000001");
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.centerY"), L"25.5");
    ZvAreaRect back;
    back.load(node);
    EXPECT_EQ(back.centerX, 0.1);
}
