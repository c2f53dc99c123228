#pragma once

#include "app/canvas/editing/layoutsnapper.h"
#include "app/canvas/editing/layoutvariant.h"
#include "app/canvas/editing/zoneeditstate.h"

#include "zvrender/foundation/geometryhelpers.h"

#include <memory>
#include <set>
#include <vector>

class ZvCanvas;

// What the left button does on a layout canvas of screen management: pick an area, move
// it, resize it by eight handles (turned and quarter-turned alike), turn it by the rotate
// handle where the canvas offers one, rubber-band several and move them as a group, with
// the snapping after every step. Works in canvas units on the areas the variant names,
// from widget pixels handed in; no window or device is needed. GUI thread only.
//
// Handles (editMode): 0..3 corners, 4..7 sides, 8 rotate, 9 body, 10 rubber band, 11
// nothing under the pointer.
class LayoutEditor
{
public:
    using AreaPtr = LayoutVariant::AreaPtr;
    using AreaSet = std::set<AreaPtr>;

    static constexpr int kPress = 1;
    static constexpr int kMove = 2;
    static constexpr int kRelease = 3;
    // No side of a quarter-turned rectangle gets shorter than this (canvas units).
    static constexpr int kMinimumSide = 16;

    LayoutEditor(ZoneEditState &state, LayoutVariant &variant);

    void setCanvas(const std::shared_ptr<ZvCanvas> &canvas);
    const std::shared_ptr<ZvCanvas> &canvas() const { return m_canvas; }
    void setCursorMover(LayoutSnapper::CursorMover mover) { m_snapper.setCursorMover(std::move(mover)); }
    LayoutSnapper &snapper() { return m_snapper; }
    LayoutVariant &variant() { return m_variant; }
    ZoneEditState &state() { return m_state; }

    void MoveStateMachine(int x, int y, int type);
    // The current area's handles first, then the body (handle 9, last point there).
    bool hitTestArea(const AreaPtr &area, int x, int y);
    // For the context menu: the first area in list order under the widget point, a later
    // list winning.
    AreaPtr areaAt(int x, int y) const;
    // A pointer step through the snapping; a diagonal goes vertical part first.
    void onPointerMoved(int x, int y);

    void updateRubberBand(int x, int y);
    void clearRubberBand();
    void updateGroupRect();
    void applyGroupRect(int x, int y);
    void clearMultiSelection();
    // The areas to remove: the multi-selection (then emptied), else the current area.
    std::vector<AreaPtr> deleteSelection();
    void syncSelection(bool fromOtherCanvas);
    // The bounds of every candidate's subject rectangle; all 0 without candidates.
    ZvAxisRect contentBounds() const;
    // Every candidate's handles at the canvas zoom.
    void refreshHandleScale();

    const AreaSet &multiSelection() const { return m_multi; }
    bool cursorFollows() const { return m_cursorFollows; }
    // The render loop's view of the group and the band.
    void publish();

private:
    void press(int x, int y);
    void move(int x, int y);
    void release();
    bool resize(const AreaPtr &area, int x, int y, double cx, double cy);
    void rotate(const AreaPtr &area, double cx, double cy);
    bool moveArea(const AreaPtr &area, int x, int y);
    void collectBand();
    // The area a press or a click takes: in each list the last one hit-tested, a later
    // list winning.
    AreaPtr pickUnder(int x, int y);
    bool movesAsGroup(const AreaPtr &area) const;
    void toCanvas(int x, int y, double *cx, double *cy) const;
    int zoom() const;
    std::vector<AreaPtr> candidates() const;
    // The bounds of the areas' subject rectangles (not empty).
    ZvAxisRect boundsOf(const std::vector<AreaPtr> &areas) const;

    ZoneEditState &m_state;
    LayoutVariant &m_variant;
    AreaSet m_multi;
    bool m_cursorFollows = true;
    LayoutSnapper m_snapper;
    std::shared_ptr<ZvCanvas> m_canvas;
};
