/*
 * Walks the four edges in device coordinates and lays dots at a fixed spacing, carrying the
 * distance left over at a corner into the next edge.
 */
#include "app/canvas/editing/groupoutline.h"

#include "zvrender/scene/zvcanvas.h"

#include <cmath>

std::vector<float> groupOutlineDots(const ZvCanvas &canvas, const ZVRectangle &corners)
{
    std::vector<float> dots;
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = canvas.mapXToView(int(corners[i].x));
        py[i] = canvas.mapYToView(int(corners[i].y));
    }
    // Subtracting the mapped zero leaves a pure length; the spacing taken from x serves the
    // vertical edges too.
    const double w = std::fabs(canvas.mapXToView(4 * canvas.getZoom()) - canvas.mapXToView(0));
    if (!(w > 0)) return dots;

    double rest = 0;
    for (int edge = 0; edge < 4; ++edge) {
        const int a = edge;
        const int b = (edge + 1) % 4;
        const bool alongX = edge % 2 == 0;
        const double v = alongX ? px[b] - px[a] : py[b] - py[a];
        if (std::fabs(v) < 1e-6) continue;
        const double sign = v < 0 ? -1 : 1;
        double start = 0;
        double length = std::fabs(v);
        // With a spacing of 4, an edge of 10 has dots at 0, 4 and 8 and leaves a rest of 2, so the
        // next edge starts 2 in.
        if (edge > 0) {
            start = (w - rest) * sign;
            length = std::fabs(v - start);
        }
        // A degenerate view (no width yet) would ask for dots without end.
        if (length / w > 100000) continue;
        const long count = long(std::floor(length / w)) + 1;
        for (long i = 0; i < count; ++i) {
            const double offset = start + double(i) * w * sign;
            dots.push_back(float(alongX ? px[a] + offset : px[a]));
            dots.push_back(float(alongX ? py[a] : py[a] + offset));
            dots.push_back(0.0f);
            dots.push_back(1.0f);
        }
        rest = std::fmod(length, w);
    }
    return dots;
}
