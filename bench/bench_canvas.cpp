// Pointer steps of the editing canvas on a scene of 500 zones with snapping on: the hit
// test under the pointer, then one drag step (clamp, move, the snapping search over every
// zone corner, the "changeZonePosAttr" command built, the selection published). The
// pointer of a mouse delivers about 60 steps a second; one step should stay well under
// 2 ms so that a drag never lags behind the hand.

#include "app/canvas/editing/zonecommandsink.h"
#include "app/canvas/editing/zoneeditor.h"
#include "app/canvas/editing/zoneeditstate.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <benchmark/benchmark.h>

#include <QJsonObject>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds every command as the real client would be handed it, and keeps none.
class CountingSink : public ZoneCommandSink
{
public:
    bool isConnected() const override { return true; }
    void sendCommand(const QJsonObject &command) override { commands += command.size() > 0; }
    void sendCommandText(const std::wstring &json) override { commands += !json.empty(); }
    long long commands = 0;
};

struct Scene500
{
    Scene500()
    {
        canvas->zoom = 4;
        canvas->viewX = 0;
        canvas->viewY = 0;
        canvas->scene->setCanvasType(1);
        // 25 x 20 zones, 1200 x 800 units every 2000 x 2000, one in five a quarter turn.
        for (int i = 0; i < 500; ++i) {
            auto zone = std::make_shared<ZvZone>((i % 25) * 2000, (i / 25) * 2000, 1200, 800, 4, 1,
                                                 L"zone-" + std::to_wstring(i));
            zone->setElement(std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE, L""));
            if (i % 5 == 0) zone->setAngle(90);
            canvas->scene->insertZone(zone, false);
        }
        editor.setCanvas(canvas);
        editor.setCanvasKind(1);
        editor.snapper().setScreenSource([] { return std::vector<ZVRectangle>(); });
    }

    std::shared_ptr<ZvCanvas> canvas = std::make_shared<ZvCanvas>();
    ZoneEditState state;
    CountingSink sink;
    ZoneEditor editor{state, sink};
};

void BM_PointerStepOn500Zones(benchmark::State &st)
{
    Scene500 s;
    // Grab the zone in the middle of the grid: canvas (24600, 20400), widget / 4.
    int x = 24600 / 4, y = 20400 / 4;
    s.editor.MoveStateMachine(x, y, ZoneEditor::kPress);
    if (!s.state.zonePressed) st.SkipWithError("the press missed its zone");
    int direction = 1;
    long long step = 0;
    for (auto _ : st) {
        // Diagonal steps, the costlier kind (two snapping searches); back and forth
        // across a few zones.
        if (++step % 400 == 0) direction = -direction;
        x += direction;
        y += (step % 2) ? 1 : -1;
        benchmark::DoNotOptimize(s.editor.zoneAt(x, y));
        s.editor.MoveStateMachine(x, y, ZoneEditor::kMove);
    }
    s.editor.MoveStateMachine(x, y, ZoneEditor::kRelease);
    st.SetItemsProcessed(st.iterations());
    st.counters["commands"] = double(s.sink.commands);
}
BENCHMARK(BM_PointerStepOn500Zones)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
