/*
 * Tests quads for overlap, builds their common polygon, turns points onto whole units and finds
 * the new corners of a tilted rectangle under the pointer. The polygon starts from the overlap
 * test, gathers edge crossings and enclosed corners, and orders them by angle. The resizes
 * intersect lines given by slope, snap the results to whole units and refuse sides that come out
 * too short. No state is kept between calls.
 */
#include "foundation/geometryhelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kPi = 3.141592653589793;
// Turns are built in single precision throughout, the factor included.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr double kInsideTolerance = 1e-6;
constexpr double kParallelTolerance = 1e-9;

// Two segments meet in at most two points (the ends of a collinear overlap).
struct SegmentHits
{
    ZvPoint points[2];
    int count = 0;
};

// Cross product of b - a and t - a: its sign tells the side of the line, and zero means t lies on
// it.
double sideOf(const ZvPoint &a, const ZvPoint &b, const ZvPoint &t)
{
    return (b.x - a.x) * (t.y - a.y) - (b.y - a.y) * (t.x - a.x);
}

SegmentHits intersectSegments(const ZvPoint &p1, const ZvPoint &p2, const ZvPoint &p3, const ZvPoint &p4)
{
    SegmentHits hits;
    // Needed for collinear segments too: the side test below gives zero for them even when a gap
    // lies between them.
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x)
        || std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::max(p3.y, p4.y) < std::min(p1.y, p2.y))
        return hits;

    // A positive product puts both ends of one segment strictly on the same side of the other.
    // Zero passes, so a mere touch counts as a hit.
    if (sideOf(p1, p2, p3) * sideOf(p1, p2, p4) > 0 || sideOf(p3, p4, p1) * sideOf(p3, p4, p2) > 0)
        return hits;

    const double den = (p3.x - p4.x) * (p2.y - p1.y) - (p4.y - p3.y) * (p1.x - p2.x);
    if (std::fabs(den) < kParallelTolerance) {
        // Collinear and overlapping: the middle two of the four ends bound the overlap.
        ZvPoint ends[4] = {p1, p2, p3, p4};
        // Ends on a vertical line share x, so only y can order them. On the x axis, 0..4 and 2..6
        // sort to 0, 2, 4, 6 and give 2 and 4.
        const bool byY = p1.x == p2.x;
        std::stable_sort(ends, ends + 4, [byY](const ZvPoint &a, const ZvPoint &b) {
            return byY ? a.y < b.y : a.x < b.x;
        });
        hits.points[hits.count++] = ends[1];
        if (ends[2] != ends[1])
            hits.points[hits.count++] = ends[2];
        return hits;
    }

    // den is the cross product of (p2 - p1) and (p4 - p3).
    const double t = ((p3.x - p1.x) * (p4.y - p3.y) - (p3.y - p1.y) * (p4.x - p3.x)) / den;
    // t is the fraction of the way from p1 to p2. For (0,0)-(4,4) and (0,4)-(4,0) it is -16 / -32
    // = 0.5, which gives (2,2).
    hits.points[hits.count++] = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    return hits;
}

// Point on the line through p with slope mp and the line through q with slope mq.
ZvPoint lineIntersection(const ZvPoint &p, double mp, const ZvPoint &q, double mq)
{
    // Each line is y = m * x + c. Equal slopes divide by zero, so callers must test the result
    // with isFinite.
    const double c1 = p.y - mp * p.x;
    const double c2 = q.y - mq * q.x;
    return {(c1 - c2) / (mq - mp), (c2 * mp - c1 * mq) / (mp - mq)};
}

bool isFinite(const ZvPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// from moved by `distance` towards `to`; a zero-length direction leaves it where it is.
ZvPoint stepAlong(const ZvPoint &from, const ZvPoint &to, double distance)
{
    const double length = pointDistance(from, to);
    if (length == 0)
        return from;
    return {from.x + (to.x - from.x) * distance / length, from.y + (to.y - from.y) * distance / length};
}

// |cos| of the angle between the directions from (x, y) to a and to b, in single precision;
// infinite where a direction is undefined so such a candidate never wins.
float perpendicularity(float x, float y, const ZvPoint &a, const ZvPoint &b)
{
    const float ax = static_cast<float>(a.x) - x;
    const float ay = static_cast<float>(a.y) - y;
    const float bx = static_cast<float>(b.x) - x;
    const float by = static_cast<float>(b.y) - y;
    const float la = ax * ax + ay * ay;
    const float lb = bx * bx + by * by;
    // Negated so that NaN is caught along with zero length.
    if (!(la > 0) || !(lb > 0))
        return std::numeric_limits<float>::infinity();
    const float ia = 1.0f / std::sqrt(la);
    const float ib = 1.0f / std::sqrt(lb);
    const float value = std::fabs((ax * ia) * (bx * ib) + (ay * ia) * (by * ib));
    return std::isnan(value) ? std::numeric_limits<float>::infinity() : value;
}

Vec4f addScaled(const Vec4f &a, float sa, const Vec4f &b, float sb)
{
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Vec4f add(const Vec4f &a, const Vec4f &b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Vec4f scaled(const Vec4f &a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}

} // namespace

Mat4 Mat4::identity()
{
    Mat4 m;
    m.col[0].x = 1;
    m.col[1].y = 1;
    m.col[2].z = 1;
    m.col[3].w = 1;
    return m;
}

double pointDistance(const ZvPoint &a, const ZvPoint &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool rectContains(const ZvAxisRect &outer, const ZvAxisRect &inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && outer.x + outer.width >= inner.x + inner.width
        && outer.y + outer.height >= inner.y + inner.height;
}

bool isPointInQuad(const ZVRectangle &quad, const ZvPoint &p)
{
    bool allAbove = true;
    bool allBelow = true;
    for (int i = 0; i < 4; ++i) {
        const ZvPoint &a = quad[i];
        const ZvPoint &b = quad[(i + 1) % 4];
        // The sign tells the side of the edge, so all positive or all negative accepts either
        // winding. In the square (0,0), (10,0), (10,10), (0,10) the point (5,5) gives 50 at each
        // edge.
        const double c = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
        allAbove = allAbove && c > kInsideTolerance;
        allBelow = allBelow && c < -kInsideTolerance;
    }
    return allAbove || allBelow;
}

bool quadsIntersect(const ZVRectangle &a, const ZVRectangle &b)
{
    for (int i = 0; i < 4; ++i) {
        if (isPointInQuad(a, b[i]))
            return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (isPointInQuad(b, a[i]))
            return true;
    }
    // Edges can cross with no corner inside, as in a plus sign. The ends count here, which is what
    // makes touching quads intersect.
    for (int i = 0; i < 4; ++i) {
        const ZvPoint &ai = a[i];
        const ZvPoint da{a[(i + 1) % 4].x - ai.x, a[(i + 1) % 4].y - ai.y};
        for (int j = 0; j < 4; ++j) {
            const ZvPoint &bj = b[j];
            const ZvPoint db{b[(j + 1) % 4].x - bj.x, b[(j + 1) % 4].y - bj.y};
            const double den = db.x * da.y - db.y * da.x;
            // Parallel edges can be skipped: where collinear ones overlap, an adjoining edge meets
            // them at an end of the overlap.
            if (den == 0)
                continue;
            const double t = ((bj.y - ai.y) * da.x - (bj.x - ai.x) * da.y) / den;
            const double u = (db.x * (bj.y - ai.y) - db.y * (bj.x - ai.x)) / den;
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
                return true;
        }
    }
    return false;
}

bool isWithinTolerance(float value, float tolerance)
{
    return std::fabs(value) < tolerance;
}

bool isWithinSnapDistance(double a, double b, int zoom)
{
    return std::fabs(a - b) < 6.0 * zoom;
}

double minByMagnitude(double a, double b)
{
    return std::fabs(a) > std::fabs(b) ? b : a;
}

std::vector<ZvPoint> segmentIntersection(const ZvPoint &p1, const ZvPoint &p2, const ZvPoint &p3, const ZvPoint &p4)
{
    const SegmentHits hits = intersectSegments(p1, p2, p3, p4);
    return std::vector<ZvPoint>(hits.points, hits.points + hits.count);
}

std::vector<ZvPoint> quadIntersectionPolygon(const ZVRectangle &a, const ZVRectangle &b)
{
    std::vector<ZvPoint> points;
    if (!quadsIntersect(a, b))
        return points;

    // At most 2 points per edge pair plus the eight vertices.
    constexpr int kMaxPoints = 16 * 2 + 8;
    ZvPoint found[kMaxPoints];
    int count = 0;
    // Drops repeats: a corner shared by both quads turns up in four edge pairs and would pull the
    // mean below off centre.
    auto collect = [&](const ZvPoint &p) {
        for (int i = 0; i < count; ++i) {
            if (found[i] == p)
                return;
        }
        found[count++] = p;
    };

    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const SegmentHits hits = intersectSegments(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4]);
            for (int h = 0; h < hits.count; ++h)
                collect(hits.points[h]);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (isPointInQuad(a, b[i]))
            collect(b[i]);
    }
    for (int i = 0; i < 4; ++i) {
        if (isPointInQuad(b, a[i]))
            collect(a[i]);
    }
    if (count < 3)
        return points;

    // The mean lies inside the convex common region, so the angle around it follows the outline.
    // Squares 0..10 and 5..15 give (5,5), (10,5), (10,10), (5,10) around (7.5,7.5), at -135, -45,
    // 45 and 135 degrees.
    double cx = 0;
    double cy = 0;
    for (int i = 0; i < count; ++i) {
        cx += found[i].x;
        cy += found[i].y;
    }
    cx /= count;
    cy /= count;

    std::pair<double, ZvPoint> byAngle[kMaxPoints];
    for (int i = 0; i < count; ++i)
        byAngle[i] = {std::atan2(found[i].y - cy, found[i].x - cx), found[i]};

    // Wind like a.
    const bool ascending = (a[2].y - a[1].y) * (a[1].x - a[0].x) - (a[1].y - a[0].y) * (a[2].x - a[1].x) > 0;
    std::stable_sort(byAngle, byAngle + count, [ascending](const auto &l, const auto &r) {
        return ascending ? l.first < r.first : l.first > r.first;
    });

    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.push_back(byAngle[i].second);
    return points;
}

ZVRectangle quadBoundingBox(const ZVRectangle &quad, std::vector<int> &cornerIndex)
{
    double minX = quad[0].x;
    double maxX = quad[0].x;
    double minY = quad[0].y;
    double maxY = quad[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, quad[i].x);
        maxX = std::max(maxX, quad[i].x);
        minY = std::min(minY, quad[i].y);
        maxY = std::max(maxY, quad[i].y);
    }

    cornerIndex.resize(4, 0);
    for (int i = 0; i < 4; ++i) {
        const ZvPoint &v = quad[i];
        // Exact comparison works because the extremes are copies of vertex coordinates. When
        // several vertices match, the last one wins.
        if (v.x == minX && v.y == minY)
            cornerIndex[0] = i;
        if (v.x == maxX) {
            if (v.y == minY)
                cornerIndex[1] = i;
            if (v.y == maxY)
                cornerIndex[2] = i;
        }
        if (v.x == minX && v.y == maxY)
            cornerIndex[3] = i;
    }

    ZVRectangle box;
    box[0] = {minX, minY};
    box[1] = {maxX, minY};
    box[2] = {maxX, maxY};
    box[3] = {minX, maxY};
    return box;
}

ZvPoint quadCornerOffsetPoint(const ZVRectangle &quad, int k, double a, double b)
{
    // Brings negative numbers into 0..3, which the index arithmetic below needs: -1 becomes 3.
    // Corner 0 gives n = 1, o = 3, m = 2.
    k = ((k % 4) + 4) % 4;
    const int n = k ^ 1;          // neighbour along the top or bottom edge
    const int o = 3 - k;          // the corner below or above k
    const int m = (k + 2) % 4;    // o's neighbour along its edge
    // Both edges are measured by the same a. In a 100 x 50 rectangle at the origin, k = 0, a = 10
    // and b = 5 give (10,0), (10,50) and finally (10,5).
    const ZvPoint p1 = stepAlong(quad[k], quad[n], a);
    const ZvPoint p2 = stepAlong(quad[o], quad[m], a);
    return stepAlong(p1, p2, b);
}

ZvPoint pointStepTowards(const ZvPoint &from, const ZvPoint &towards, int angle, int distance)
{
    double c;
    double s;
    // At multiples of 90 the angle does not pick the axis: the step is vertical when both points
    // share x, otherwise horizontal.
    if (angle % 90 != 0) {
        const double r = angle * kPi / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    } else if (std::fabs(towards.x - from.x) < kInsideTolerance) {
        c = 0;
        s = 1;
    } else {
        c = 1;
        s = 0;
    }
    // The size comes from the angle, the sign from towards. Angle 30 and distance 10 from (0,0)
    // towards (5,-5) give dx 8.66 and dy 5, so (9,-5).
    const double dx = std::fabs(distance * c);
    const double dy = std::fabs(distance * s);
    return {from.x <= towards.x ? std::round(from.x + dx) : std::round(from.x - dx),
            from.y <= towards.y ? std::round(from.y + dy) : std::round(from.y - dy)};
}

void rotatePointToPixel(ZvPoint &point, const ZvPoint &centre, int angle, int width, int height)
{
    if (angle == 0)
        return;

    const float cx = static_cast<float>(centre.x);
    const float cy = static_cast<float>(centre.y);
    // Each call multiplies on the right, so the point first moves by -centre, then turns, then
    // moves back.
    Mat4 m = translateMatrix4(Mat4::identity(), {cx, cy, 0});
    m = rotateMatrix4(m, static_cast<float>(angle) * kDegreesToRadians, {0, 0, 1});
    m = translateMatrix4(m, {-cx, -cy, 0});
    const Vec4f turned = transformMatrix4(m, {static_cast<float>(point.x), static_cast<float>(point.y), 0, 1});

    const double w = width;
    const double h = height;
    // A rectangle's corner keeps this distance from the centre while it turns. For 6 x 8 it is
    // sqrt(9 + 16) = 5.
    const double halfDiagonal = std::sqrt(w * w / 4 + h * h / 4);
    const double fx = std::floor(turned.x);
    const double fy = std::floor(turned.y);
    ZvPoint best;
    double bestMiss = std::numeric_limits<double>::infinity();
    // Tries the four whole points around the result. Corner (3,4) turned by 90 about (0,0) belongs
    // at (-4,3); if y comes out just under 3, floor gives 2 and the step up still reaches 3.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const ZvPoint candidate{fx + i, fy + j};
            const double miss = std::fabs(pointDistance(candidate, centre) - halfDiagonal);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = candidate;
            }
        }
    }
    point = best;
}

void pickSquarePixel(ZvPoint &point, const ZvPoint &a, const ZvPoint &b)
{
    const double xs[2] = {std::floor(point.x), std::ceil(point.x)};
    const double ys[2] = {std::floor(point.y), std::ceil(point.y)};
    // A whole coordinate has a single candidate, so a point that is already whole stays put.
    const int nx = xs[0] == xs[1] ? 1 : 2;
    const int ny = ys[0] == ys[1] ? 1 : 2;

    ZvPoint best{xs[0], ys[0]};
    float bestValue = std::numeric_limits<float>::infinity();
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            const float value = perpendicularity(static_cast<float>(xs[i]), static_cast<float>(ys[j]), a, b);
            // On a tie the first candidate stays; when all values are infinite the floored point
            // remains.
            if (value < bestValue) {
                bestValue = value;
                best = {xs[i], ys[j]};
            }
        }
    }
    point = best;
}

Mat4 rotateMatrix4(const Mat4 &m, float radians, const Vec3f &axis)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The axis must not have zero length, as this divides by it.
    const float inverseLength = 1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float ax = axis.x * inverseLength;
    const float ay = axis.y * inverseLength;
    const float az = axis.z * inverseLength;
    const float t = 1.0f - c;
    const float tx = t * ax;
    const float ty = t * ay;
    const float tz = t * az;

    // Rodrigues' rotation formula; row k here holds column k of the rotation. For the axis (0,0,1)
    // the rows are (c, s, 0), (-s, c, 0) and (0, 0, 1).
    const float r[3][3] = {
        {c + tx * ax, tx * ay + s * az, tx * az - s * ay},
        {ty * ax - s * az, c + ty * ay, ty * az + s * ax},
        {tz * ax + s * ay, tz * ay - s * ax, c + tz * az},
    };

    Mat4 result;
    for (int k = 0; k < 3; ++k)
        result.col[k] = add(addScaled(m.col[0], r[k][0], m.col[1], r[k][1]), scaled(m.col[2], r[k][2]));
    result.col[3] = m.col[3];
    return result;
}

Mat4 translateMatrix4(const Mat4 &m, const Vec3f &v)
{
    Mat4 result = m;
    result.col[3] = add(add(addScaled(m.col[0], v.x, m.col[1], v.y), scaled(m.col[2], v.z)), m.col[3]);
    return result;
}

Vec4f transformMatrix4(const Mat4 &m, const Vec4f &v)
{
    return add(addScaled(m.col[0], v.x, m.col[1], v.y), addScaled(m.col[2], v.z, m.col[3], v.w));
}

bool resizeRotatedRectEdge(const ZvPoint &s, const ZvPoint &p, ZvPoint &outX, ZvPoint &outQ,
                           const ZvPoint &pointer, double m1, double m2)
{
    // The moving edge is the line of slope m2 through the pointer, cut with the side through p.
    // With p (0,0), s (30,-30), m1 = 1, m2 = -1 and pointer (40,20), x is (30,30) and q is (60,0).
    ZvPoint x = lineIntersection(p, m1, pointer, m2);
    if (!isFinite(x))
        return false;    // parallel slopes: the lines never meet
    pickSquarePixel(x, pointer, p);
    const ZvPoint q{s.x + (x.x - p.x), s.y + (x.y - p.y)};
    // The length is rounded first, so 15.5 still passes as 16.
    if (std::round(pointDistance(x, p)) < kMinimumResizeSize)
        return false;
    outX = x;
    outQ = q;
    return true;
}

bool resizeRotatedRectCorner(const ZvPoint &p, ZvPoint &outC1, ZvPoint &outQ, ZvPoint &outC2,
                             const ZvPoint &pointer, double m1, double m2)
{
    // Each line through the pointer runs parallel to one side through p. With p (0,0), m1 = 1, m2
    // = -1 and pointer (50,10), b2 is (30,30) and b1 is (20,-20).
    ZvPoint b2 = lineIntersection(p, m1, pointer, m2);
    ZvPoint b1 = lineIntersection(p, m2, pointer, m1);
    if (!isFinite(b1) || !isFinite(b2))
        return false;
    pickSquarePixel(b2, pointer, p);
    pickSquarePixel(b1, pointer, p);
    // Completes the parallelogram from the snapped neighbours instead of taking the pointer, so
    // opposite sides stay equal.
    const ZvPoint q{b1.x + b2.x - p.x, b1.y + b2.y - p.y};
    if (std::round(pointDistance(q, b1)) < kMinimumResizeSize
        || std::round(pointDistance(q, b2)) < kMinimumResizeSize)
        return false;
    outC1 = b2;
    outQ = q;
    outC2 = b1;
    return true;
}

bool swapSizeForQuarterTurn(int angle, const ZvPoint &moved, ZvPoint &u, ZvPoint &v)
{
    // -90 stands where 270 does.
    const int turn = ((angle % 360) + 360) % 360;
    // One coordinate each of u and v changes; the other stays as passed in.
    if (turn == 90 || turn == 270) {
        u.y = moved.y;
        v.x = moved.x;
    } else {
        u.x = moved.x;
        v.y = moved.y;
    }
    return true;
}
