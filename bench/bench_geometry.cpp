// Per-frame region work of a display: every zone against every region, the way region
// drawing skips zones that do not reach a region.

#include "zvrender/foundation/geometryhelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

ZVRectangle turnedRect(double cx, double cy, double w, double h, double degrees)
{
    const double r = degrees * 3.141592653589793 / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double dx[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    ZVRectangle q;
    for (int i = 0; i < 4; ++i)
        q[i] = {cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c};
    return q;
}

// 100 zones spread over a 3840 x 2160 canvas, a third of them turned.
std::vector<ZVRectangle> makeZones()
{
    std::vector<ZVRectangle> zones;
    for (int i = 0; i < 100; ++i) {
        const double cx = (i * 367) % 3840;
        const double cy = (i * 211) % 2160;
        const double w = 200 + (i * 53) % 600;
        const double h = 120 + (i * 37) % 400;
        zones.push_back(turnedRect(cx, cy, w, h, i % 3 == 0 ? (i * 7) % 360 : 0));
    }
    return zones;
}

// Four output regions: the quarters of the canvas.
std::vector<ZVRectangle> makeRegions()
{
    std::vector<ZVRectangle> regions;
    for (int r = 0; r < 4; ++r)
        regions.push_back(turnedRect(960 + (r % 2) * 1920, 540 + (r / 2) * 1080, 1920, 1080, 0));
    return regions;
}

void BM_RegionsAgainstZones(benchmark::State &state)
{
    const std::vector<ZVRectangle> zones = makeZones();
    const std::vector<ZVRectangle> regions = makeRegions();
    for (auto _ : state) {
        int drawn = 0;
        for (const ZVRectangle &region : regions) {
            for (const ZVRectangle &zone : zones) {
                if (quadsIntersect(region, zone) && !quadIntersectionPolygon(region, zone).empty())
                    ++drawn;
            }
        }
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(regions.size() * zones.size()));
}
BENCHMARK(BM_RegionsAgainstZones);

} // namespace

BENCHMARK_MAIN();
