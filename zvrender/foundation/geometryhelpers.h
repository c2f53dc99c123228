#pragma once

// Geometry shared by the scene model and the editing canvases. Canvas units: x to the
// right, y downwards; a positive angle turns clockwise on the screen.

#include "foundation/zvrectangle.h"

#include <vector>

// Axis-aligned rectangle (position and size).
struct ZvAxisRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Single-precision vectors and a 4x4 matrix stored column by column; every column
// starts zeroed. Rotations are built with these so that results match to the last bit.
struct Vec3f
{
    float x = 0;
    float y = 0;
    float z = 0;
};

struct Vec4f
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

struct Mat4
{
    Vec4f col[4];

    static Mat4 identity();
};

// ---- Measures and tests ----

double pointDistance(const ZvPoint &a, const ZvPoint &b);

// Touching edges count as contained.
bool rectContains(const ZvAxisRect &outer, const ZvAxisRect &inner);

// Strictly inside a convex quad, by more than 1e-6 in the edge cross products: a point on
// an edge or a corner is outside.
bool isPointInQuad(const ZVRectangle &quad, const ZvPoint &p);

// The quads overlap or touch (a shared edge or corner counts).
bool quadsIntersect(const ZVRectangle &a, const ZVRectangle &b);

// |value| < tolerance.
bool isWithinTolerance(float value, float tolerance);

// |a - b| < 6 x zoom: six screen pixels at any zoom.
bool isWithinSnapDistance(double a, double b, int zoom);

// b when |a| > |b|, otherwise a.
double minByMagnitude(double a, double b);

// ---- Constructions ----

// Where segment p1-p2 meets segment p3-p4: nothing, one point, or for collinear
// overlapping segments the two ends of the overlap (one point when they only touch).
std::vector<ZvPoint> segmentIntersection(const ZvPoint &p1, const ZvPoint &p2,
                                         const ZvPoint &p3, const ZvPoint &p4);

// Vertices of the region common to both quads, ordered around it in the winding of a;
// empty when the quads do not intersect or share less than an area's three points.
std::vector<ZvPoint> quadIntersectionPolygon(const ZVRectangle &a, const ZVRectangle &b);

// The axis-aligned box (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY). cornerIndex
// is resized to four (new entries 0); entry k becomes the number of the quad vertex that
// equals box corner k exactly, and keeps its value when no vertex does.
ZVRectangle quadBoundingBox(const ZVRectangle &quad, std::vector<int> &cornerIndex);

// The point at distance a from corner k along its top or bottom edge, then b towards the
// opposite edge.
ZvPoint quadCornerOffsetPoint(const ZVRectangle &quad, int k, double a, double b);

// A whole-unit point at distance along the direction of angle degrees from `from`, on the
// side of `towards` in each axis.
ZvPoint pointStepTowards(const ZvPoint &from, const ZvPoint &towards, int angle, int distance);

// Turns point about centre by angle degrees (single precision) and puts it on the
// neighbouring whole-unit point whose distance from the centre is closest to the half
// diagonal of a width x height rectangle. Angle 0 leaves the point alone.
void rotatePointToPixel(ZvPoint &point, const ZvPoint &centre, int angle, int width, int height);

// Moves point to the neighbouring whole-unit point from which the directions to a and b
// are closest to perpendicular.
void pickSquarePixel(ZvPoint &point, const ZvPoint &a, const ZvPoint &b);

// m x R, R the rotation by radians about the (normalised) axis.
Mat4 rotateMatrix4(const Mat4 &m, float radians, const Vec3f &axis);

// m with column 3 replaced by m0 vx + m1 vy + m2 vz + m3.
Mat4 translateMatrix4(const Mat4 &m, const Vec3f &v);

// m x v, column by column.
Vec4f transformMatrix4(const Mat4 &m, const Vec4f &v);

// ---- Mouse resizing of a rotated rectangle (never for multiples of 90 degrees) ----

// Minimum side length that the resizes allow.
constexpr int kMinimumResizeSize = 16;

// s and p are the corners of the edge that stays; the opposite edge moves to the pointer.
// m1 is the slope of the sides through p and s, m2 the slope of the edges. On success the
// new corners go to outX (next to p) and outQ (next to s); a size below 16 writes nothing
// and gives false.
bool resizeRotatedRectEdge(const ZvPoint &s, const ZvPoint &p, ZvPoint &outX, ZvPoint &outQ,
                           const ZvPoint &pointer, double m1, double m2);

// p stays, the pointer drags the opposite corner. On success the neighbour on p's m1 line
// goes to outC1, the dragged corner to outQ and the neighbour on p's m2 line to outC2; a
// side below 16 writes nothing and gives false.
bool resizeRotatedRectCorner(const ZvPoint &p, ZvPoint &outC1, ZvPoint &outQ, ZvPoint &outC2,
                             const ZvPoint &pointer, double m1, double m2);

// For an unrotated or quarter-turned shape: at 90 or 270 degrees (either sign) u takes the
// moved corner's y and v its x; otherwise u takes its x and v its y. Returns true.
bool swapSizeForQuarterTurn(int angle, const ZvPoint &moved, ZvPoint &u, ZvPoint &v);
