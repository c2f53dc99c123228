#pragma once

#include "app/canvas/editing/layoutvariant.h"
#include "app/canvas/editing/zoneeditstate.h"

#include <functional>
#include <memory>
#include <set>

class ZvCanvas;

// The magnet of the layout canvases: a moved or resized rectangle (or the bounds of a
// multi-selection) jumps onto a corner of another area or of the canvas frame that comes
// within 6 pixels ahead, stays there until the pointer has pulled 6 pixels on, then jumps
// 7 pixels and moves freely; meanwhile the current area records guide lines, and after a
// jump of a moved rectangle the pointer is put back where it grips the rectangle.
// Works in canvas units through the canvas's variant; GUI thread only.
class LayoutSnapper
{
public:
    using AreaPtr = LayoutVariant::AreaPtr;
    using AreaSet = std::set<AreaPtr>;
    // Moves the pointer to a widget point.
    using CursorMover = std::function<void(int, int)>;

    LayoutSnapper(ZoneEditState &state, LayoutVariant &variant, const AreaSet &multiSelection,
                  const bool &cursorFollows);

    void setCanvas(const std::shared_ptr<ZvCanvas> &canvas) { m_canvas = canvas; }
    void setCursorMover(CursorMover mover) { m_moveCursor = std::move(mover); }

    // One snapping decision for a pointer step along one axis; stores the last point.
    void decideMoveState(int x, int y);
    // The group rectangle and every member, in one axis and direction; true when shifted.
    bool computeSnap(ZvAreaRect &group, bool alongX, bool positive);
    // One area's subject rectangle; true when shifted.
    bool computeAreaSnap(const AreaPtr &area, bool alongX, bool positive);
    // The last point; while a body is dragged and the pointer may follow, the point that
    // keeps the press's grip on the rectangle, and the pointer is moved there.
    void setLastPoint(int x, int y);

private:
    std::vector<ZvPoint> targets(const AreaPtr &excluded, bool excludeMembers) const;
    int zoom() const;

    ZoneEditState &m_state;
    LayoutVariant &m_variant;
    const AreaSet &m_multi;
    const bool &m_cursorFollows;
    std::shared_ptr<ZvCanvas> m_canvas;
    CursorMover m_moveCursor;
};
