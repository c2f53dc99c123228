// The editing canvas's pointer work over a crowded scene (hit tests and snapping across
// 500 zones per pointer step) and the cost of publishing and reading a 500-zone draw list.

#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvscence.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kZones = 500;
constexpr int kZoom = 2;

struct Crowd
{
    std::vector<std::shared_ptr<ZvElement>> elements;
    std::shared_ptr<ZvScence> scene;
};

// 500 zones on a 25 x 20 grid over a 3840 x 2160 canvas, every seventh one turned; ten
// elements shared among them.
Crowd &crowd()
{
    static Crowd c = [] {
        Crowd made;
        for (int i = 0; i < 10; ++i)
            made.elements.push_back(std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE, std::wstring()));
        made.scene = std::make_shared<ZvScence>();
        made.scene->setCanvasType(0);
        for (int i = 0; i < kZones; ++i) {
            ZvAreaRect rect((i % 25) * 154, (i / 25) * 108, 140, 96, kZoom);
            if (i % 7 == 0) {
                rect.rotateTo((i * 13) % 360);
                rect.updatePoints(-1);
            }
            made.scene->addZone(made.elements[i % made.elements.size()], rect, kZoom, 0, false, false, L"");
        }
        return made;
    }();
    return c;
}

// The hit test of the editing canvas: the selected zone's handle boxes first, then the
// bodies from the top zone down.
int hitTest(const ZvScence::ZoneList &zones, const ZvZonePtr &selected, const ZvPoint &p)
{
    if (selected) {
        for (int h = 0; h < ZvAreaRect::kHandleBoxes; ++h) {
            if (isPointInQuad(selected->rect.handleBoxes[h], p))
                return h;
        }
    }
    for (auto it = zones.rbegin(); it != zones.rend(); ++it) {
        if ((*it)->getDisplayStatus() && isPointInQuad((*it)->rect.corners, p))
            return ZvAreaRect::kBodyHandle;
    }
    return -1;
}

// Snapping of a dragged rectangle against every other zone: each corner looks for the
// nearest corner coordinate within the snap distance in x and in y, and a rectangle that
// lines up sticks until the pointer tears it loose.
void snapAgainst(ZvAreaRect &moving, const ZvScence::ZoneList &zones, const ZvZone *self, double dx, double dy)
{
    moving.moveX(dx);
    moving.moveY(dy);
    moving.releaseSnap(ZvAreaRect::kBodyHandle, kZoom, true);
    moving.releaseSnap(ZvAreaRect::kBodyHandle, kZoom, false);
    if (moving.translateX(dx))
        moving.centerX += dx;
    if (moving.translateY(dy))
        moving.centerY += dy;
    moving.resetSnapBounds();
    for (const ZvZonePtr &zone : zones) {
        if (zone.get() == self)
            continue;
        const ZVRectangle &other = zone->rect.corners;
        for (int k = 0; k < 4; ++k) {
            ZvSnapRecord &record = moving.snapRecords[k];
            for (const ZvPoint &q : other.corners) {
                if (isWithinSnapDistance(moving.corners[k].x, q.x, kZoom)) {
                    const double d = std::fabs(moving.corners[k].x - q.x);
                    if (d < record.alignXDistance) {
                        record.alignXDistance = d;
                        record.alignXPoint = q;
                    }
                }
                if (isWithinSnapDistance(moving.corners[k].y, q.y, kZoom)) {
                    const double d = std::fabs(moving.corners[k].y - q.y);
                    if (d < record.alignYDistance) {
                        record.alignYDistance = d;
                        record.alignYPoint = q;
                    }
                }
            }
        }
    }
    for (const ZvSnapRecord &record : moving.snapRecords) {
        if (record.alignXDistance < ZvSnapRecord::kNoAlignment && !moving.isSnappedX())
            moving.setMoveDirectionX(dx);
        if (record.alignYDistance < ZvSnapRecord::kNoAlignment && !moving.isSnappedY())
            moving.setMoveDirectionY(dy);
    }
    moving.updatePoints(-1);
}

void HitTestAndSnap500Zones(benchmark::State &state)
{
    Crowd &c = crowd();
    const ZvScence::ZoneList zones = c.scene->getDrawList();
    const ZvZonePtr selected = zones[kZones / 2];
    ZvAreaRect moving = selected->rectSnapshot();
    int step = 0;
    for (auto _ : state) {
        const ZvPoint pointer{(step * 37) % 3840 + 0.5, (step * 23) % 2160 + 0.5};
        benchmark::DoNotOptimize(hitTest(zones, selected, pointer));
        snapAgainst(moving, zones, selected.get(), (step % 5) - 2, (step % 3) - 1);
        ++step;
    }
    state.counters["zones"] = kZones;
}
BENCHMARK(HitTestAndSnap500Zones)->Unit(benchmark::kMicrosecond);

void PublishDrawList500Zones(benchmark::State &state)
{
    Crowd &c = crowd();
    for (auto _ : state)
        c.scene->publishDrawList();
}
BENCHMARK(PublishDrawList500Zones)->Unit(benchmark::kMicrosecond);

// What a render loop pays per frame: a copy of the list, or the snapshot alone.
void ReadDrawListCopy500Zones(benchmark::State &state)
{
    Crowd &c = crowd();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.scene->getDrawList());
}
BENCHMARK(ReadDrawListCopy500Zones)->Unit(benchmark::kMicrosecond)->ThreadRange(1, 4)->UseRealTime();

void ReadDrawListSnapshot500Zones(benchmark::State &state)
{
    Crowd &c = crowd();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.scene->drawListSnapshot());
}
BENCHMARK(ReadDrawListSnapshot500Zones)->Unit(benchmark::kMicrosecond)->ThreadRange(1, 4)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
