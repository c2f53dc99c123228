#include "app/canvas/editing/snapsearch.h"

#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/scene/zvarearect.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace snapsearch {

void appendFrameCorners(std::vector<ZvPoint> &points)
{
    points.push_back({0, 0});
    points.push_back({kFrameWidth, 0});
    points.push_back({kFrameWidth, kFrameHeight});
    points.push_back({0, kFrameHeight});
}

Box boxOf(const ZVRectangle &corners, bool truncate)
{
    Box box;
    std::vector<int> found;
    const ZVRectangle bounds = quadBoundingBox(corners, found);
    box.minX = bounds[0].x;
    box.minY = bounds[0].y;
    box.maxX = bounds[2].x;
    box.maxY = bounds[2].y;
    if (truncate) {
        box.minX = std::trunc(box.minX);
        box.minY = std::trunc(box.minY);
        box.maxX = std::trunc(box.maxX);
        box.maxY = std::trunc(box.maxY);
    }
    for (int k = 0; k < 4; ++k)
        box.corner[k] = (k < int(found.size()) && found[k] >= 0 && found[k] < 4) ? found[k] : k;
    return box;
}

void hideGuides(ZvSnapRecord (&records)[4])
{
    for (ZvSnapRecord &record : records) {
        record.alignXDistance = ZvSnapRecord::kNoAlignment;
        record.alignYDistance = ZvSnapRecord::kNoAlignment;
    }
}

double findShift(const Box &box, ZvSnapRecord *guides, bool horizontal, bool forward,
                 const std::vector<ZvPoint> &points, bool exactLevel, int zoom)
{
    enum { TL, TR, BR, BL };
    const int z = zoom;
    const double limit = 6.0 * z;
    // A vertical guide (x) follows horizontal motion, a horizontal one (y) vertical motion.
    auto guide = [&](bool x, int boxCorner, double distance, const ZvPoint &target) {
        ZvSnapRecord &g = guides[box.corner[boxCorner]];
        double &nearest = x ? g.alignXDistance : g.alignYDistance;
        if (distance < nearest) {
            nearest = distance;
            (x ? g.alignXPoint : g.alignYPoint) = target;
        }
    };
    auto level = [&](double edge, double t) {
        return exactLevel ? edge == t : std::fabs(edge - t) <= std::fabs(edge) * DBL_EPSILON;
    };

    // The box's two x edges (left, right) or y edges (top, bottom), each with its two
    // corners ordered from the other axis's low side to its high side.
    struct Edge
    {
        double at;
        int corners[2];
    };
    auto edgesOf = [&](bool xEdges) {
        return xEdges ? std::array<Edge, 2>{{{box.minX, {TL, BL}}, {box.maxX, {TR, BR}}}}
                      : std::array<Edge, 2>{{{box.minY, {TL, TR}}, {box.maxY, {BL, BR}}}};
    };
    // Both corners of an x edge take a vertical guide to the target, those of a y edge a
    // horizontal one, each at its distance along the edge.
    auto guideEdge = [&](bool xEdge, const Edge &edge, const ZvPoint &t) {
        const double along = xEdge ? t.y : t.x;
        const double low = xEdge ? box.minY : box.minX;
        const double high = xEdge ? box.maxY : box.maxX;
        guide(xEdge, edge.corners[0], std::fabs(along - low), t);
        guide(xEdge, edge.corners[1], std::fabs(along - high), t);
    };
    auto coordinate = [](bool x, const ZvPoint &t) { return x ? t.x : t.y; };

    // Targets level with an edge across the motion only show that they line up.
    double best = limit;
    const bool levelX = !horizontal;
    for (const ZvPoint &t : points) {
        for (const Edge &edge : edgesOf(levelX)) {
            const double target = coordinate(levelX, t);
            if (!level(edge.at, target) || !isWithinSnapDistance(edge.at, target, z)) continue;
            const double d = target - edge.at;
            best = minByMagnitude(best, d);
            if (best == d) guideEdge(levelX, edge, t);
        }
    }

    // The nearest target strictly ahead of either edge in the direction of motion.
    best = limit;
    auto consider = [&](double edge, double t) -> bool {
        const bool ahead = forward ? t > edge : t < edge;
        if (!ahead || !isWithinSnapDistance(edge, t, z)) return false;
        const double d = std::fabs(t - edge);
        best = std::min(best, d);
        return d == best;
    };
    for (const ZvPoint &t : points)
        for (const Edge &edge : edgesOf(horizontal))
            if (consider(edge.at, coordinate(horizontal, t))) guideEdge(horizontal, edge, t);
    if (best < limit) return forward ? best : -best;
    return 0;
}

} // namespace snapsearch
