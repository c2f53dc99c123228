/*
 * Gives the zone editing tests a canvas without a window and turns short gestures into editor
 * calls. reset() swaps in a new canvas and scene but reuses the state, sink and editor, so it has
 * to clear their leftovers itself. Zones go straight into the scene, while gestures pass through
 * the editor.
 */
#include "editingfixture.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/zvelementtype.h"

namespace editingtest {

EditingTest::EditingTest()
{
    reset();
}

void EditingTest::reset()
{
    canvas = std::make_shared<ZvCanvas>();
    scene = canvas->scene;
    state.editMode = ZoneEditState::kIdle;
    state.lastPoint[0] = state.lastPoint[1] = 0;
    state.mouseState = 0;
    state.zonePressed = state.rubberBandActive = state.ignoreNextLeftPress = false;
    state.groupRect = ZvAreaRect();
    state.multiSelection.clear();
    sink.sent.clear();
    sink.connected = true;
    scene->setCanvasType(1);
    canvas->zoom = 4;
    canvas->viewX = 0;
    canvas->viewY = 0;
    editor.setCanvas(canvas);
    editor.setCanvasKind(1);
    // Reads the member on each call, so a test can fill screens after reset().
    editor.snapper().setScreenSource([this] { return screens; });
}

std::shared_ptr<ZvZone> EditingTest::addZone(int x, int y, int w, int h, int angle)
{
    // Not restarted by reset(), so guids stay unique across the rows and tests of one run.
    static int counter = 0;
    const std::wstring guid = L"zone-" + std::to_wstring(++counter);
    auto zone = std::make_shared<ZvZone>(x, y, uint32_t(w), uint32_t(h), canvas->getZoom(), 1, guid);
    zone->setElement(std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE, L""));
    if (angle) zone->setAngle(angle);
    scene->insertZone(zone, false);
    return zone;
}

void EditingTest::drag(int x0, int y0, int x1, int y1)
{
    press(x0, y0);
    int x = x0, y = y0;
    while (x != x1) moveTo(x += (x1 > x ? 1 : -1), y);
    while (y != y1) moveTo(x, y += (y1 > y ? 1 : -1));
    release();
}

ZVRectangle box(double x, double y, double w, double h)
{
    ZVRectangle r;
    r[0] = {x, y};
    r[1] = {x + w, y};
    r[2] = {x + w, y + h};
    r[3] = {x, y + h};
    return r;
}

} // namespace editingtest
