#pragma once

#include "app/canvas/editing/snapsearch.h"
#include "app/canvas/editing/zoneeditstate.h"

#include "zvrender/foundation/zvrectangle.h"

#include <functional>
#include <memory>
#include <vector>

class ZvAreaRect;
class ZvCanvas;
class ZvZone;
struct ZvSnapRecord;

// Pulls a dragged zone (or the bounds of a multi-selection) onto a corner of another
// zone, of an output screen or of the canvas frame that lies just ahead, holds it there
// until the pointer has pushed on for a few pixels, and records the guide lines the zone
// draws meanwhile. Works in canvas units on the canvas's scene; only for rectangles at
// multiples of 90 degrees. GUI thread only.
class ZoneSnapper
{
public:
    // The corners of the output screens, in list order.
    using ScreenSource = std::function<std::vector<ZVRectangle>()>;

    // The canvas frame's corners are targets even on an empty canvas.
    static constexpr double kFrameWidth = snapsearch::kFrameWidth;
    static constexpr double kFrameHeight = snapsearch::kFrameHeight;

    explicit ZoneSnapper(ZoneEditState &state);

    void setCanvas(const std::shared_ptr<ZvCanvas> &canvas) { m_canvas = canvas; }
    // The current project's output screens unless replaced.
    void setScreenSource(ScreenSource source) { m_screens = std::move(source); }

    // One snapping step for a pointer step to (x, y) in widget pixels; leaves lastPoint
    // there unless nothing is selected or the zone is turned and not being moved.
    void decideMoveState(int x, int y);
    // One zone in one axis and direction; true when it shifted the zone.
    bool snapZone(const std::shared_ptr<ZvZone> &zone, bool horizontal, bool forward);
    // The same for the group rectangle: a shift moves it and every member alike.
    bool computeSnap(ZvAreaRect &rect, bool horizontal, bool forward);

private:
    std::vector<ZvPoint> targets(const ZvZone *moving, bool skipMembers) const;
    int zoom() const;

    ZoneEditState &m_state;
    std::shared_ptr<ZvCanvas> m_canvas;
    ScreenSource m_screens;
};
