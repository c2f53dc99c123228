/*
 * Tests the geometry helpers on small tables of quads, points and angles whose results can be
 * worked out by hand. The groups go from measures and overlap tests, through segment and polygon
 * constructions, to points snapped to whole units, matrices and the resizing of turned rectangles.
 * Corner order carries meaning throughout: a quad lists its corners in sequence, y grows
 * downwards, and several helpers answer in the order or by the index of the corners they were
 * given. The tests share only the quad builders and a few constants, so they can run in any order.
 */
#include "zvrender/foundation/geometryhelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

// GoogleTest finds this through the argument's type, so it stands outside the unnamed namespace.
// Failed point comparisons then read as (x, y).
inline void PrintTo(const ZvPoint &p, std::ostream *os) { *os << '(' << p.x << ", " << p.y << ')'; }

namespace {

// Stores the corners exactly as listed, without sorting, so the caller's order sets the winding.
ZVRectangle quad(ZvPoint a, ZvPoint b, ZvPoint c, ZvPoint d)
{
    ZVRectangle q;
    q[0] = a;
    q[1] = b;
    q[2] = c;
    q[3] = d;
    return q;
}

// Axis-aligned, listed from the top-left corner clockwise on the screen.
ZVRectangle box(double x, double y, double w, double h)
{
    return quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h});
}

const ZVRectangle unitSquare = box(0, 0, 1, 1);

bool isWhole(const ZvPoint &p)
{
    return p.x == std::floor(p.x) && p.y == std::floor(p.y);
}

} // namespace

// ---- Measures and tests ----

TEST(GeometryMeasures, PointInQuadIsStrictlyInsideWithTolerance)
{
    struct Case { ZVRectangle q; ZvPoint p; bool inside; const char *what; };
    const ZVRectangle anticlockwise = quad({0, 0}, {0, 1}, {1, 1}, {1, 0});
    // The diamond holds the points with |x| + |y| below 2. So (0.9, 0.9) with a sum of 1.8 is
    // inside, while (1.1, 1.1) with 2.2 is outside, although both lie in its bounding box.
    const ZVRectangle diamond = quad({0, -2}, {2, 0}, {0, 2}, {-2, 0});
    const Case cases[] = {
        {unitSquare, {0.5, 0.5}, true, "centre"},
        {unitSquare, {0, 0}, false, "corner"},
        {unitSquare, {0.5, 0}, false, "edge midpoint"},
        {unitSquare, {0.5, 0.5e-6}, false, "within tolerance of an edge"},
        {unitSquare, {0.5, 2e-6}, true, "just beyond the tolerance"},
        {unitSquare, {1.5, 0.5}, false, "outside"},
        {anticlockwise, {0.5, 0.5}, true, "other winding"},
        {diamond, {0.9, 0.9}, true, "turned quad"},
        {diamond, {1.1, 1.1}, false, "inside its box, outside the quad"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPointInQuad(c.q, c.p), c.inside) << c.what;
}

TEST(GeometryMeasures, QuadsIntersectOnOverlapAndTouch)
{
    struct Case { ZVRectangle a; ZVRectangle b; bool meet; const char *what; };
    // Touching counts as meeting here, unlike in isPointInQuad, and there is no slack: a gap of
    // 1e-9 already separates two quads. The cross needs edges to be tested as well as corners. The
    // last pair needs the slanted edges: the nearest corner (1.5, 1.5) has a sum of 3, beyond the
    // diamond's edge at 2.
    const Case cases[] = {
        {box(0, 0, 2, 2), box(1, 1, 2, 2), true, "overlap"},
        {box(0, 0, 10, 10), box(2, 2, 3, 3), true, "b inside a"},
        {box(2, 2, 3, 3), box(0, 0, 10, 10), true, "a inside b"},
        {box(0, 4, 10, 2), box(4, 0, 2, 10), true, "cross: no vertex inside the other"},
        {box(0, 0, 1, 1), box(1, 0, 1, 1), true, "shared edge"},
        {box(0, 0, 1, 1), box(1, 1, 1, 1), true, "shared corner"},
        {box(0, 0, 1, 1), box(1 + 1e-9, 0, 1, 1), false, "tiny gap"},
        {box(0, 0, 1, 1), box(5, 5, 1, 1), false, "apart"},
        {quad({0, -2}, {2, 0}, {0, 2}, {-2, 0}), box(1.5, 1.5, 1, 1), false, "in the box of the diamond only"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(quadsIntersect(c.a, c.b), c.meet) << c.what;
        // The answer may not depend on which quad comes first, so each pair runs both ways.
        EXPECT_EQ(quadsIntersect(c.b, c.a), c.meet) << c.what << " (swapped)";
    }
}

TEST(GeometryMeasures, RectContainsCountsTouchingEdges)
{
    const ZvAxisRect outer{0, 0, 100, 50};
    EXPECT_TRUE(rectContains(outer, outer));
    // The last two numbers are width and height, not a far corner: 10 + 90 and 10 + 40 end exactly
    // on the outer edges. Below, 91 + 10 and 41 + 10 pass them by one.
    EXPECT_TRUE(rectContains(outer, {10, 10, 90, 40}));
    EXPECT_FALSE(rectContains(outer, {-1, 0, 10, 10}));
    EXPECT_FALSE(rectContains(outer, {0, -1, 10, 10}));
    EXPECT_FALSE(rectContains(outer, {91, 0, 10, 10}));
    EXPECT_FALSE(rectContains(outer, {0, 41, 10, 10}));
}

TEST(GeometryMeasures, ToleranceSnapDistanceAndMagnitude)
{
    EXPECT_TRUE(isWithinTolerance(-0.5f, 1.0f));
    // The limit itself is already out of tolerance, on either side of zero.
    EXPECT_FALSE(isWithinTolerance(1.0f, 1.0f));
    EXPECT_FALSE(isWithinTolerance(-1.0f, 1.0f));

    struct Snap { double a; double b; int zoom; bool near; };
    // The reach is 6 units times the zoom, with the limit excluded: 5.9 snaps and 6 does not at
    // zoom 1, 11.9 snaps and 12 does not at zoom 2.
    const Snap snaps[] = {
        {10, 15.9, 1, true}, {10, 16, 1, false}, {16, 10, 1, false}, {10, 4.1, 1, true},
        {10, 21.9, 2, true}, {10, 22, 2, false},
    };
    for (const Snap &s : snaps)
        EXPECT_EQ(isWithinSnapDistance(s.a, s.b, s.zoom), s.near) << s.a << " " << s.b << " zoom " << s.zoom;

    // On equal magnitudes the first argument wins, and the result keeps its sign.
    EXPECT_EQ(minByMagnitude(-3, 3), -3);
    EXPECT_EQ(minByMagnitude(3, -3), 3);
    EXPECT_EQ(minByMagnitude(5, -2), -2);
    EXPECT_EQ(minByMagnitude(-1, 4), -1);
}

// ---- Segment and polygon constructions ----

TEST(GeometrySegments, IntersectionPointsOfTwoSegments)
{
    struct Case { ZvPoint p1, p2, p3, p4; std::vector<ZvPoint> expected; const char *what; };
    // An overlap gives its two ends, sorted by x, or by y when the segments are vertical, whatever
    // way the segments run. A single shared point is listed once. In the last case the lines meet
    // at (2, 2), but the second segment only covers x from 3 to 4.
    const Case cases[] = {
        {{0, 0}, {4, 0}, {2, 0}, {6, 0}, {{2, 0}, {4, 0}}, "collinear overlap"},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {{1, 1}}, "crossing"},
        {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {{4, 0}}, "touch at an end"},
        {{0, 0}, {4, 0}, {2, 0}, {2, 3}, {{2, 0}}, "T"},
        {{0, 0}, {0, 4}, {0, 6}, {0, 2}, {{0, 2}, {0, 4}}, "vertical overlap, sorted by y"},
        {{0, 0}, {10, 0}, {3, 0}, {2, 0}, {{2, 0}, {3, 0}}, "one inside the other"},
        {{0, 0}, {2, 0}, {2, 0}, {4, 0}, {{2, 0}}, "collinear, meeting at one end"},
        {{0, 0}, {4, 0}, {5, 0}, {6, 0}, {}, "collinear apart"},
        {{0, 0}, {4, 0}, {0, 1}, {4, 1}, {}, "parallel"},
        {{0, 0}, {4, 4}, {4, 0}, {3, 1}, {}, "lines cross beyond the segments"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(segmentIntersection(c.p1, c.p2, c.p3, c.p4), c.expected) << c.what;
}

TEST(GeometryPolygon, CommonRegionOrderedInTheWindingOfTheFirstQuad)
{
    const ZVRectangle anticlockwise = quad({0, 0}, {0, 1}, {1, 1}, {1, 0});
    const ZVRectangle square4 = box(0, 0, 4, 4);
    const ZVRectangle diamond = quad({5, 0}, {7, 2}, {5, 4}, {3, 2});
    struct Case { ZVRectangle a; ZVRectangle b; std::vector<ZvPoint> expected; const char *what; };
    // The comparison fixes the starting point as well as the direction. For the triangle, the
    // diamond around (5, 2) crosses x = 4 where |y - 2| = 1, at y = 1 and y = 3, and its tip (3,
    // 2) lies inside the square. Fewer than three common points enclose no area and give an empty
    // list.
    const Case cases[] = {
        {unitSquare, unitSquare, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "equal quads"},
        {anticlockwise, unitSquare, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, "equal quads, other winding"},
        {box(0, 0, 2, 2), box(1, 1, 2, 2), {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, "corner overlap"},
        {square4, diamond, {{4, 1}, {4, 3}, {3, 2}}, "triangle"},
        {box(0, 0, 10, 10), box(2, 3, 4, 5), {{2, 3}, {6, 3}, {6, 8}, {2, 8}}, "b inside a"},
        {box(0, 0, 1, 1), box(1, 0, 1, 1), {}, "shared edge: two points only"},
        {box(0, 0, 1, 1), box(1, 1, 1, 1), {}, "shared corner"},
        {box(0, 0, 1, 1), box(3, 3, 1, 1), {}, "apart"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quadIntersectionPolygon(c.a, c.b), c.expected) << c.what;
}

TEST(GeometryPolygon, BoundingBoxMapsCornersOnlyWhereVerticesMeetThem)
{
    // Entry k names the quad's vertex that lies on corner k of the box, with corners counted
    // clockwise from the top left.
    std::vector<int> index;
    const ZVRectangle b = quadBoundingBox(box(0, 0, 10, 5), index);
    EXPECT_EQ(b, box(0, 0, 10, 5));
    EXPECT_EQ(index, (std::vector<int>{0, 1, 2, 3}));

    // A quarter turn as the rectangle stores it: slot 0 is the top-right corner.
    index.clear();
    quadBoundingBox(quad({10, 0}, {10, 5}, {0, 5}, {0, 0}), index);
    // The box's top-left corner (0, 0) is vertex 3 of this quad and its top-right corner (10, 0)
    // is vertex 0, hence 3, 0, 1, 2.
    EXPECT_EQ(index, (std::vector<int>{3, 0, 1, 2}));

    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const ZVRectangle turned = quad({0, 0}, {10 * c, 10 * s}, {10 * c - 5 * s, 10 * s + 5 * c}, {-5 * s, 5 * c});
    index.clear();
    const ZVRectangle turnedBox = quadBoundingBox(turned, index);
    // At 30 degrees no vertex falls on a box corner, so these zeros are only the filling of the
    // empty list. A caller cannot tell them from a real match with vertex 0.
    EXPECT_EQ(index, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(turnedBox, quad({-5 * s, 0}, {10 * c, 0}, {10 * c, 10 * s + 5 * c}, {-5 * s, 10 * s + 5 * c}));

    // Unmet corners keep what the caller had; a short list grows with zeros.
    index = {7, 7, 7, 7};
    quadBoundingBox(turned, index);
    EXPECT_EQ(index, (std::vector<int>{7, 7, 7, 7}));
    index = {9};
    quadBoundingBox(quad({0, 0}, {4, 0}, {4, 4}, {1, 3}), index);
    // The 9 is replaced because vertex 0 meets its corner. The box corner (0, 4) meets none, as
    // the nearest vertex is (1, 3), so the last entry is the zero added on growing.
    EXPECT_EQ(index, (std::vector<int>{0, 1, 2, 0}));
}

TEST(GeometryPolygon, CornerOffsetPointFromEachCorner)
{
    const ZVRectangle r = box(0, 0, 100, 50);
    // A 50 x 50 square turned so that its top edge runs along (4, 3).
    const ZVRectangle tilted = quad({0, 0}, {40, 30}, {10, 70}, {-30, 40});
    struct Case { ZVRectangle q; int k; double a; double b; ZvPoint expected; };
    // The first offset runs along the top or bottom edge and the second along the side, both into
    // the quad from corner k. For the tilted square, 5 along (0.8, 0.6) gives (4, 3) and 10 along
    // (-0.6, 0.8) gives (-6, 8), together (-2, 11).
    const Case cases[] = {
        {r, 0, 10, 5, {10, 5}},
        {r, 1, 10, 5, {90, 5}},
        {r, 2, 10, 5, {90, 45}},
        {r, 3, 10, 5, {10, 45}},
        {r, 3, 0, 20, {0, 30}},
        {tilted, 0, 5, 10, {-2, 11}},
    };
    for (const Case &c : cases) {
        const ZvPoint p = quadCornerOffsetPoint(c.q, c.k, c.a, c.b);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << "corner " << c.k;
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << "corner " << c.k;
    }

    // A collapsed quad (a zero-size zone) gives its point, not NaN.
    const ZVRectangle collapsed = quad({3, 4}, {3, 4}, {3, 4}, {3, 4});
    EXPECT_EQ(quadCornerOffsetPoint(collapsed, 3, 10, 20), (ZvPoint{3, 4}));
}

// ---- Whole-unit points ----

TEST(GeometryPixels, PointStepTowardsRoundsHalvesAwayFromZero)
{
    struct Case { ZvPoint from; ZvPoint towards; int angle; int distance; ZvPoint expected; const char *what; };
    // The angle gives the line to step along and the target decides which way to go, so angles 0
    // and 180 both lead left here. At 30 degrees a step of 10 ends at (8.66, 5), rounded to (9,
    // 5). The half cases end at 2.5 and -2.5, and both move away from zero.
    const Case cases[] = {
        {{10, 10}, {0, 10}, 0, 5, {5, 10}, "left at 0"},
        {{10, 10}, {10, 0}, 90, 5, {10, 5}, "up at 90"},
        {{10, 10}, {10, 20}, 0, 5, {10, 15}, "straight below, any multiple of 90"},
        {{10, 10}, {0, 10}, 180, 5, {5, 10}, "left at 180"},
        {{0, 0}, {10, 10}, 30, 10, {9, 5}, "30 degrees"},
        {{0, 0}, {-10, -10}, 30, 10, {-9, -5}, "30 degrees, other side"},
        {{0.5, 0}, {10, 0}, 0, 2, {3, 0}, "half up"},
        {{-0.5, 0}, {-10, 0}, 0, 2, {-3, 0}, "half down"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointStepTowards(c.from, c.towards, c.angle, c.distance), c.expected) << c.what;
}

TEST(GeometryPixels, RotatePointToPixelKeepsTheHalfDiagonal)
{
    // Angle 0 returns early in effect: the point keeps its fractions and is not rounded to whole
    // units.
    ZvPoint untouched{1.25, 2.75};
    rotatePointToPixel(untouched, {0, 0}, 0, 10, 10);
    EXPECT_EQ(untouched, (ZvPoint{1.25, 2.75}));

    struct Case { ZvPoint p; ZvPoint centre; int angle; int w; int h; ZvPoint expected; const char *what; };
    // A positive angle turns clockwise on the screen. At 90 degrees the corner's offset (-50, -25)
    // from the centre becomes (25, -50), which gives (75, -25). Width and height serve as the
    // length to keep: at 30 degrees (20, -22) is 55.76 from the centre and (19, -22) is 56.30,
    // against the wanted 55.90.
    const Case cases[] = {
        {{1, 1}, {0, 0}, 90, 2, 2, {-1, 1}, "quarter turn of a 2 x 2 corner"},
        {{0, 0}, {50, 25}, 90, 100, 50, {75, -25}, "corner of 100 x 50 at 90"},
        {{0, 0}, {50, 25}, -90, 100, 50, {25, 75}, "corner of 100 x 50 at -90"},
        {{0, 0}, {50, 25}, 180, 100, 50, {100, 50}, "corner of 100 x 50 at 180"},
        // Turned to (19.2, -21.65): the nearest whole point would be (19, -22), but
        // (20, -22) lies closest to the half diagonal 55.9.
        {{0, 0}, {50, 25}, 30, 100, 50, {20, -22}, "corner of 100 x 50 at 30"},
    };
    for (const Case &c : cases) {
        ZvPoint p = c.p;
        rotatePointToPixel(p, c.centre, c.angle, c.w, c.h);
        EXPECT_EQ(p, c.expected) << c.what;
    }
}

TEST(GeometryPixels, PickSquarePixelPrefersPerpendicularDirections)
{
    struct Case { ZvPoint p; ZvPoint a; ZvPoint b; ZvPoint expected; const char *what; };
    // The candidates are the whole points around p, and the one that sees a and b closest to a
    // right angle wins. From (1, 1), the targets (1, 10) and (10, 1) lie straight down and
    // straight right. In the last case (0, 0) coincides with a and drops out; of the others, (1,
    // 0) comes nearest to a right angle.
    const Case cases[] = {
        {{0.5, 0.5}, {1, 10}, {10, 1}, {1, 1}, "last candidate wins"},
        {{0.5, 0.5}, {0, 10}, {10, 0}, {0, 0}, "first candidate wins"},
        {{3, 0.4}, {3, 10}, {-7, 1}, {3, 1}, "whole x: two candidates"},
        {{3, 4}, {3, 4}, {0, 0}, {3, 4}, "whole point stays"},
        {{0.5, 0.5}, {0, 0}, {0, 5}, {1, 0}, "a candidate on a target has no direction"},
    };
    for (const Case &c : cases) {
        ZvPoint p = c.p;
        pickSquarePixel(p, c.a, c.b);
        EXPECT_EQ(p, c.expected) << c.what;
    }
}

TEST(GeometryMatrix, SinglePrecisionRotationAndTranslation)
{
    const Mat4 id = Mat4::identity();
    // Matrices are stored by columns, with the translation in the fourth.
    const Mat4 t = translateMatrix4(id, {1, 2, 3});
    EXPECT_FLOAT_EQ(t.col[3].x, 1);
    EXPECT_FLOAT_EQ(t.col[3].y, 2);
    EXPECT_FLOAT_EQ(t.col[3].z, 3);
    EXPECT_FLOAT_EQ(t.col[3].w, 1);

    // About x: y turns into z. The axis is normalised first.
    const Mat4 rx = rotateMatrix4(id, static_cast<float>(M_PI / 2), {2, 0, 0});
    EXPECT_NEAR(rx.col[1].z, 1, 1e-6);
    EXPECT_NEAR(rx.col[2].y, -1, 1e-6);
    EXPECT_NEAR(rx.col[0].x, 1, 1e-6);

    // Rotation keeps the translation column of the matrix it turns.
    const Mat4 tr = rotateMatrix4(t, 0.7f, {0, 0, 1});
    // Compared exactly, since a rotation should leave this column alone rather than recompute it.
    EXPECT_EQ(tr.col[3].x, t.col[3].x);
    EXPECT_EQ(tr.col[3].y, t.col[3].y);

    // Turning about a centre leaves the centre in place and turns clockwise on screen.
    Mat4 m = translateMatrix4(id, {50, 25, 0});
    // Each call multiplies on the right, so the last one acts on a point first. The point (60, 25)
    // is shifted to (10, 0), turned to (0, 10) and shifted back to (50, 35).
    m = rotateMatrix4(m, 90 * 0.017453292f, {0, 0, 1});
    m = translateMatrix4(m, {-50, -25, 0});
    const Vec4f centre = transformMatrix4(m, {50, 25, 0, 1});
    EXPECT_FLOAT_EQ(centre.x, 50);
    EXPECT_FLOAT_EQ(centre.y, 25);
    const Vec4f right = transformMatrix4(m, {60, 25, 0, 1});
    EXPECT_NEAR(right.x, 50, 1e-4);
    EXPECT_NEAR(right.y, 35, 1e-4);
    // Single precision: cos of a quarter turn is not zero.
    EXPECT_NE(m.col[0].x, 0.0f);
    // Exact equality ties the element to the single-precision cosine; a value worked out in double
    // and narrowed afterwards could differ in its last bits.
    EXPECT_EQ(m.col[0].x, std::cos(90 * 0.017453292f));
}

// ---- Mouse resizing ----

namespace {

// A rectangle whose top edge runs along (4, 3) and whose sides run along (-3, 4): the
// side slope is -4/3, the edge slope 3/4; a side of 15 ends on whole units.
constexpr double sideSlope = -4.0 / 3.0;
// The product of the two slopes is -1, which makes the sides perpendicular to the edge.
constexpr double edgeSlope = 3.0 / 4.0;
// No expected result has this value, so an output that still holds it was not written by a refused
// call.
const ZvPoint unset{-999, -999};

} // namespace

TEST(GeometryResize, EdgeRefusesFifteenAndAcceptsSixteen)
{
    const ZvPoint p{0, 0};
    // The far end of the edge that stays put; p is its near end. The dragged edge runs parallel to
    // it through the pointer.
    const ZvPoint s{40, 30};

    // Pointer on the line where the dragged edge lies 15 units from p.
    ZvPoint x = unset, q = unset;
    // The distance is the pointer's share along the side direction (-0.6, 0.8): 0.6 + 14.4 = 15.
    // For the accepted pointer below it is 0.96 + 15.04 = 16.
    EXPECT_FALSE(resizeRotatedRectEdge(s, p, x, q, {-1, 18}, sideSlope, edgeSlope));
    EXPECT_EQ(x, unset);
    EXPECT_EQ(q, unset);

    // 16 units away the corner lands on (-9.6, 12.8) and snaps to (-10, 12), 15.6 long.
    ASSERT_TRUE(resizeRotatedRectEdge(s, p, x, q, {-1.6, 18.8}, sideSlope, edgeSlope));
    EXPECT_EQ(x, (ZvPoint{-10, 12}));
    // The second corner is the snapped one shifted by s, (-10 + 40, 12 + 30), so the result stays
    // a parallelogram even after snapping.
    EXPECT_EQ(q, (ZvPoint{30, 42}));

    // Parallel slopes never meet: refused.
    x = unset;
    EXPECT_FALSE(resizeRotatedRectEdge(s, p, x, q, {-1.6, 18.8}, edgeSlope, edgeSlope));
    EXPECT_EQ(x, unset);
}

TEST(GeometryResize, CornerRefusesFifteenAndAcceptsSixteen)
{
    const ZvPoint p{0, 0};
    ZvPoint c1 = unset, q = unset, c2 = unset;

    // Sides of 20 (along the edge) and 15.
    EXPECT_FALSE(resizeRotatedRectCorner(p, c1, q, c2, {7, 24}, edgeSlope, sideSlope));
    EXPECT_EQ(c1, unset);
    EXPECT_EQ(q, unset);
    EXPECT_EQ(c2, unset);
    // Sides of 15 and 20: the other side refuses just the same.
    EXPECT_FALSE(resizeRotatedRectCorner(p, c1, q, c2, {7, 24}, sideSlope, edgeSlope));
    EXPECT_EQ(q, unset);

    // Sides of 20 and 16: the 16 side ends off the grid and snaps.
    ASSERT_TRUE(resizeRotatedRectCorner(p, c1, q, c2, {6.4, 24.8}, edgeSlope, sideSlope));
    // The side of 20 ends on whole units, 20 * (0.8, 0.6), and needs no snapping.
    EXPECT_EQ(c1, (ZvPoint{16, 12}));
    // The other corner would fall on (-9.6, 12.8). The test leaves open which whole point it
    // takes, as long as the corner opposite p follows it and both lengths still round to 20 and
    // 16.
    EXPECT_TRUE(isWhole(c2));
    EXPECT_EQ(q, (ZvPoint{c1.x + c2.x, c1.y + c2.y}));
    EXPECT_EQ(std::round(pointDistance(q, c2)), 20);
    EXPECT_EQ(std::round(pointDistance(q, c1)), 16);
}

TEST(GeometryResize, SwapSizeForQuarterTurn)
{
    const ZvPoint moved{5, 7};
    struct Case { int angle; bool swapped; };
    // Only odd multiples of 90 swap, with negative angles and full turns included: 450 is 360 +
    // 90. An angle such as 45 counts as not turned.
    const Case cases[] = {
        {0, false}, {180, false}, {360, false}, {45, false}, {-180, false},
        {90, true}, {270, true}, {450, true}, {-90, true}, {-270, true},
    };
    for (const Case &c : cases) {
        ZvPoint u{1, 2}, v{3, 4};
        // The result is true in both branches, so it does not tell whether a swap took place.
        EXPECT_TRUE(swapSizeForQuarterTurn(c.angle, moved, u, v));
        if (c.swapped) {
            // The moved x always goes to an x and the moved y to a y; the turn decides which point
            // receives which. Unturned, u takes the x and v the y; after a quarter turn, u takes
            // the y and v the x.
            EXPECT_EQ(u, (ZvPoint{1, 7})) << c.angle;
            EXPECT_EQ(v, (ZvPoint{5, 4})) << c.angle;
        } else {
            EXPECT_EQ(u, (ZvPoint{5, 2})) << c.angle;
            EXPECT_EQ(v, (ZvPoint{3, 7})) << c.angle;
        }
    }
}
