#include "app/canvas/editing/handledrag.h"

#include "zvrender/foundation/geometryhelpers.h"

#include <cmath>

namespace handledrag {

namespace {

// The angle maths keep the single-precision pi of the original drawing code, so that
// rounding lands on the same whole degrees.
constexpr double kPi = 3.1415927410125732;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

} // namespace

int mod4(int v)
{
    return ((v % 4) + 4) % 4;
}

bool resizeTurned(ZVRectangle &p, int mode, const ZvPoint &pointer, int angle)
{
    const double s1 = -std::tan((180 - angle) * kDegree);
    const double s2 = -std::tan((90 - angle) * kDegree);
    ZVRectangle next = p;
    bool ok = false;
    if (mode < 4) {
        const int k = mode;
        const bool even = k % 2 == 0;
        ok = resizeRotatedRectCorner(p[mod4(k + 2)], next[mod4(k + 3)], next[k], next[mod4(k + 1)], pointer,
                                     even ? s1 : s2, even ? s2 : s1);
    } else {
        const int j = mode - 4;
        const bool even = j % 2 == 0;
        ok = resizeRotatedRectEdge(p[mod4(j + 2)], p[mod4(j + 3)], next[j], next[mod4(j + 1)], pointer,
                                   even ? s2 : s1, even ? s1 : s2);
    }
    if (ok) p = next;
    return ok;
}

bool quarterTurnRefused(const ZVRectangle &p, int mode, double x, double y, double gap)
{
    // The corner each handle pulls against; the bottom edge pulls against corner 1 in x
    // and corner 0 in y.
    static constexpr int kReference[8] = {2, 3, 0, 1, 2, 0, -1, 1};
    const ZvPoint r = mode == 6 ? ZvPoint{p[1].x, p[0].y} : p[kReference[mode]];
    return std::fabs(x - r.x) < gap || std::fabs(y - r.y) < gap;
}

void resizeQuarterTurned(ZVRectangle &p, int mode, double x, double y, int angle)
{
    if (mode < 4) {
        const int k = mode;
        const bool even = k % 2 == 0;
        p[k] = {x, y};
        swapSizeForQuarterTurn(angle, p[k], p[mod4(even ? k + 3 : k + 1)], p[mod4(even ? k + 1 : k + 3)]);
        return;
    }
    const bool quarter = angle == 90 || angle == 270;
    const int a = mode - 4;
    const int b = mod4(a + 1);
    // Edges 4 and 6 run along x at angle 0, 5 and 7 along y.
    const bool movesY = (mode == 4 || mode == 6) != quarter;
    if (movesY)
        p[a].y = p[b].y = y;
    else
        p[a].x = p[b].x = x;
}

int pointerAngle(const ZvPoint &c, double x, double y)
{
    return int(std::lround(std::atan2(y - c.y, x - c.x) * 180.0 / kPi)) + 450;
}

} // namespace handledrag
