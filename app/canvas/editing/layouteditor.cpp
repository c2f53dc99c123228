/*
 * Turns presses, moves and releases on a layout canvas into selecting, moving, resizing, rotating
 * and rubber-band selection of areas. MoveStateMachine is the entry: a press settles the edit mode
 * by hit testing, moves act on that mode, and a release ends the gesture and fixes the selection.
 * The shared edit state carries the mode, last point and group rectangle between these calls,
 * while the variant supplies the areas and their rectangles. Geometry is changed under the area's
 * own lock, and the group view is published after each handled step.
 */
#include "app/canvas/editing/layouteditor.h"

#include "app/canvas/editing/canvasarea.h"
#include "app/canvas/editing/handledrag.h"

#include "zvrender/scene/zvareabase.h"
#include "zvrender/scene/zvcanvas.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

LayoutEditor::LayoutEditor(ZoneEditState &state, LayoutVariant &variant)
    : m_state(state), m_variant(variant), m_snapper(state, variant, m_multi, m_cursorFollows)
{
}

void LayoutEditor::setCanvas(const std::shared_ptr<ZvCanvas> &canvas)
{
    m_canvas = canvas;
    m_snapper.setCanvas(canvas);
}

// Falls back to 1 without a canvas, so that the group rectangle can still be reset.
int LayoutEditor::zoom() const
{
    return m_canvas ? m_canvas->getZoom() : 1;
}

// Needs a bound canvas. MoveStateMachine, hitTestArea and areaAt return early without one, which
// covers the callers here.
void LayoutEditor::toCanvas(int x, int y, double *cx, double *cy) const
{
    canvasarea::widgetToCanvas(*m_canvas, x, y, cx, cy);
}

std::vector<LayoutEditor::AreaPtr> LayoutEditor::candidates() const
{
    std::vector<AreaPtr> all;
    for (const LayoutVariant::AreaList &list : m_variant.candidateLists()) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// A set with a single member does not count as a group; that area then moves on its own path.
bool LayoutEditor::movesAsGroup(const AreaPtr &area) const
{
    return area && m_multi.size() > 1 && m_multi.count(area);
}

// Copies the member count, corners and band flag into one view, so a reader of the published state
// needs neither m_multi nor the live group rectangle.
void LayoutEditor::publish()
{
    GroupView view;
    view.members = m_multi.size();
    view.corners = m_state.groupRect.corners;
    view.bandActive = m_state.rubberBandActive;
    m_state.published.publish(view);
}

void LayoutEditor::MoveStateMachine(int x, int y, int type)
{
    if (!m_canvas) return;
    switch (type) {
    case kPress: press(x, y); break;
    case kMove: move(x, y); break;
    case kRelease: release(); break;
    default: return;
    }
    // Reached even when press or move returned early; only an unknown type skips it.
    publish();
}

// A hit also writes the edit state: a handle sets editMode to its index, the body sets kMove and
// lastPoint. A miss leaves both as they were, which press relies on to tell the cases apart.
bool LayoutEditor::hitTestArea(const AreaPtr &area, int x, int y)
{
    if (!area || !m_canvas) return false;
    ZvPoint p;
    toCanvas(x, y, &p.x, &p.y);
    const ZvAreaRect rect = m_variant.subjectSnapshot(area);
    // Handles are tested for the current area only, and before its body, so a handle lying over
    // the body wins.
    if (area == m_variant.currentArea()) {
        for (int box = 0; box < m_variant.handleBoxes(); ++box) {
            if (isPointInQuad(rect.handleBoxes[box], p)) {
                m_state.editMode = box;
                qDebug() << "m_Canvas->GetCurrentZone() changed to " << static_cast<const void *>(area.get());
                return true;
            }
        }
    }
    if (!isPointInQuad(rect.corners, p)) return false;
    m_state.editMode = ZoneEditState::kMove;
    m_state.lastPoint[0] = x;
    m_state.lastPoint[1] = y;
    return true;
}

// Each list is searched from its end and stops at its first hit. The break leaves only the inner
// loop, so a hit in a later list replaces one from an earlier list, and editMode follows the last
// hit.
LayoutEditor::AreaPtr LayoutEditor::pickUnder(int x, int y)
{
    AreaPtr picked;
    for (const LayoutVariant::AreaList &list : m_variant.candidateLists()) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (hitTestArea(*it, x, y)) {
                picked = *it;
                break;
            }
        }
    }
    return picked;
}

// Unlike pickUnder, this leaves editMode and lastPoint alone, so it can be asked in the middle of
// a gesture.
LayoutEditor::AreaPtr LayoutEditor::areaAt(int x, int y) const
{
    if (!m_canvas) return nullptr;
    ZvPoint p;
    toCanvas(x, y, &p.x, &p.y);
    AreaPtr found;
    for (const LayoutVariant::AreaList &list : m_variant.candidateLists())
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (isPointInQuad(m_variant.subjectSnapshot(*it).corners, p)) found = *it;
    return found;
}

void LayoutEditor::press(int x, int y)
{
    // A band mode left from the last gesture survives here only while no area is current; a hit
    // below still replaces it.
    if (m_state.editMode != ZoneEditState::kRubberBand) m_state.editMode = ZoneEditState::kIdle;
    const AreaPtr current = m_variant.currentArea();
    AreaPtr taken;
    if (current) {
        m_state.editMode = ZoneEditState::kIdle;
        // The current area is tried first, so its handles can be grabbed even where another area
        // overlaps them. The result is read from editMode, not from the return value.
        hitTestArea(current, x, y);
        if (m_state.editMode == ZoneEditState::kIdle)
            taken = pickUnder(x, y);
        else
            taken = current;
    } else {
        taken = pickUnder(x, y);
    }

    if (taken) {
        double cx = 0, cy = 0;
        toCanvas(x, y, &cx, &cy);
        // The anchor goes to whatever the drag will move: the group rectangle for two or more
        // members, otherwise the taken area.
        if (m_multi.size() > 1) {
            m_state.groupRect.setDragAnchor(cx, cy);
        } else {
            auto lock = taken->lockGeometry();
            m_variant.subject(*taken).setDragAnchor(cx, cy);
        }
    }
    m_variant.select(taken ? taken : current);
    m_state.lastPoint[0] = x;
    m_state.lastPoint[1] = y;

    const AreaPtr now = m_variant.currentArea();
    // Still idle means that neither the current area nor any other was hit, so the press deselects
    // and starts a band from lastPoint.
    if (m_state.editMode == ZoneEditState::kIdle) {
        if (now) now->selected = false;
        m_variant.select(nullptr);
        m_state.editMode = ZoneEditState::kRubberBand;
        m_state.rubberBandActive = true;
        clearMultiSelection();
    } else if (m_state.editMode == ZoneEditState::kRubberBand) {
        if (now) now->selected = false;
        m_state.rubberBandActive = true;
        clearMultiSelection();
    } else {
        // This flag, or rubberBandActive in the other branches, is what lets move act at all.
        m_state.zonePressed = true;
    }
    m_state.mouseState = ZoneEditState::kPressed;
}

void LayoutEditor::move(int x, int y)
{
    if (!m_state.zonePressed && !m_state.rubberBandActive) return;
    double cx = 0, cy = 0;
    toCanvas(x, y, &cx, &cy);
    // Clamping may rewrite all four coordinates, so everything below works with the corrected
    // point. The flag is false for a step that had to be corrected.
    m_cursorFollows = !canvasarea::clampToArea(*m_canvas, &x, &y, &cx, &cy);
    m_state.mouseState = ZoneEditState::kMoved;

    const int mode = m_state.editMode;
    if (mode == ZoneEditState::kIdle) return;
    const AreaPtr current = m_variant.currentArea();
    if (!current && mode != ZoneEditState::kRubberBand) return;

    bool changed = false;
    if (mode >= 0 && mode <= 7) {
        changed = resize(current, x, y, cx, cy);
    } else if (mode == ZoneEditState::kRotate) {
        rotate(current, cx, cy);
    } else if (mode == ZoneEditState::kMove) {
        if (movesAsGroup(current)) {
            if (x == m_state.lastPoint[0] && y == m_state.lastPoint[1]) return;
            // The members move first, because their distance is measured from lastPoint, which the
            // snapping step may change. The group rectangle is measured again at the end to
            // include what snapping did.
            applyGroupRect(x, y);
            onPointerMoved(x, y);
            m_variant.groupMoved(std::vector<AreaPtr>(m_multi.begin(), m_multi.end()), current, zoom());
            updateGroupRect();
            return;
        }
        changed = moveArea(current, x, y);
    } else if (mode == ZoneEditState::kRubberBand) {
        updateRubberBand(x, y);
        collectBand();
    }

    const AreaPtr now = m_variant.currentArea();
    if (!now) return;
    if (changed && mode != ZoneEditState::kRotate) {
        // Resizing moves corners only, so the size is derived again from them before the notice
        // goes out. The lock ends with this block and is not held during changeNotice.
        if (mode < ZoneEditState::kRotate) {
            auto lock = now->lockGeometry();
            m_variant.subject(*now).updateSize();
        }
        m_variant.changeNotice(now);
    }
    auto lock = now->lockGeometry();
    m_variant.subject(*now).updatePoints(-1);
}

bool LayoutEditor::resize(const AreaPtr &area, int x, int y, double cx, double cy)
{
    clearRubberBand();
    clearMultiSelection();
    const int mode = m_state.editMode;
    bool quarterTurned = false;
    {
        auto lock = area->lockGeometry();
        ZvAreaRect &rect = m_variant.subject(*area);
        const int angle = rect.angle;
        quarterTurned = angle % 90 == 0;
        // Turned rectangles follow the pointer along their own axes and are not snapped. Those at
        // multiples of 90 degrees take whole units and go through the snapper after the lock is
        // released. A refused resize leaves the corners as they were.
        if (!quarterTurned) {
            if (!handledrag::resizeTurned(rect.corners, mode, ZvPoint{cx, cy}, angle)) return false;
        } else {
            const double px = std::round(cx);
            const double py = std::round(cy);
            if (handledrag::quarterTurnRefused(rect.corners, mode, px, py, kMinimumSide)) return false;
            handledrag::resizeQuarterTurned(rect.corners, mode, px, py, angle);
        }
    }
    if (quarterTurned) onPointerMoved(x, y);
    return true;
}

void LayoutEditor::rotate(const AreaPtr &area, double cx, double cy)
{
    clearRubberBand();
    clearMultiSelection();
    // A pointer level with the centre on its right gives 0 + 450, which is 90 modulo 360; the
    // value is passed on unreduced.
    m_variant.setAngle(handledrag::pointerAngle(m_variant.subjectSnapshot(area).center(), cx, cy));
}

bool LayoutEditor::moveArea(const AreaPtr &area, int x, int y)
{
    if (x == m_state.lastPoint[0] && y == m_state.lastPoint[1]) return false;
    const int z = zoom();
    {
        auto lock = area->lockGeometry();
        ZvAreaRect &rect = m_variant.subject(*area);
        // An axis in which the rectangle is stuck does not follow the pointer.
        rect.translateX(double((x - m_state.lastPoint[0]) * z));
        rect.translateY(double((y - m_state.lastPoint[1]) * z));
    }
    onPointerMoved(x, y);
    m_variant.changeNotice(area);
    return true;
}

void LayoutEditor::release()
{
    // With both flags down, further moves are ignored until the next press. editMode is kept, and
    // the next press sorts it out.
    m_state.zonePressed = false;
    m_state.rubberBandActive = false;
    const AreaPtr current = m_variant.currentArea();
    m_variant.resetSnap(current);

    const int mode = m_state.editMode;
    if (mode == ZoneEditState::kMove) {
        updateGroupRect();
    } else if (mode == ZoneEditState::kRubberBand) {
        // The member furthest to the right becomes the selected area.
        AreaPtr best;
        // Lies below the expected coordinates, so the first member is taken; on a tie the earlier
        // one in set order stays. An empty band leaves best null, which deselects.
        double bestX = -1e9;
        for (const AreaPtr &area : m_multi) {
            const double x0 = m_variant.subjectSnapshot(area).corners[0].x;
            if (x0 > bestX) {
                bestX = x0;
                best = area;
            }
        }
        m_variant.select(best);
        updateGroupRect();
    }

    // mouseState is still kPressed only if no move got past the check at the top of move.
    if (m_state.mouseState == ZoneEditState::kPressed) {
        // A click: the area under it, or the one that was current.
        const AreaPtr hit = pickUnder(m_state.lastPoint[0], m_state.lastPoint[1]);
        m_variant.select(hit ? hit : m_variant.currentArea());
    }
    m_state.mouseState = ZoneEditState::kReleased;
}

void LayoutEditor::onPointerMoved(int x, int y)
{
    canvasarea::splitPointerStep(m_state.lastPoint, x, y, [this](int a, int b) { m_snapper.decideMoveState(a, b); });
}

void LayoutEditor::updateRubberBand(int x, int y)
{
    if (m_canvas) canvasarea::setBandRect(*m_canvas, m_state.lastPoint, x, y, m_state.groupRect);
}

// Empties the rectangle only; rubberBandActive and the members stay as they are.
void LayoutEditor::clearRubberBand()
{
    m_state.groupRect.setRect(0, 0, 0, 0, zoom());
}

// Builds the caught set afresh on each move. If A and B were caught and the band shrinks to A
// alone, B is missing from the new set and loses its flag before the sets are swapped.
void LayoutEditor::collectBand()
{
    AreaSet caught;
    const ZVRectangle band = m_state.groupRect.corners;
    for (const AreaPtr &area : candidates()) {
        if (!quadsIntersect(m_variant.subjectSnapshot(area).corners, band)) continue;
        area->multiSelected = true;
        caught.insert(area);
    }
    for (const AreaPtr &area : m_multi)
        if (!caught.count(area)) area->multiSelected = false;
    m_multi.swap(caught);
}

void LayoutEditor::updateGroupRect()
{
    if (m_multi.size() <= 1) {
        clearRubberBand();
        return;
    }
    const ZvAxisRect b = boundsOf(std::vector<AreaPtr>(m_multi.begin(), m_multi.end()));
    // Position and size are truncated separately: bounds from 10.6 to 20.4 give x 10 and width 9.
    m_state.groupRect.setRect(int(b.x), int(b.y), uint32_t(int(b.width)), uint32_t(int(b.height)), zoom());
}

void LayoutEditor::applyGroupRect(int x, int y)
{
    updateGroupRect();
    const int z = zoom();
    const double dx = double(x - m_state.lastPoint[0]) * z;
    const double dy = double(y - m_state.lastPoint[1]) * z;
    // Read once before the loop, so that all members move by the same distance and keep their
    // spacing.
    const bool stuckX = m_state.groupRect.isSnappedX();
    const bool stuckY = m_state.groupRect.isSnappedY();
    for (const AreaPtr &member : m_multi) {
        auto lock = member->lockGeometry();
        ZvAreaRect &rect = m_variant.subject(*member);
        for (ZvPoint &corner : rect.corners.corners) {
            if (!stuckX) corner.x += dx;
            if (!stuckY) corner.y += dy;
        }
        rect.updateCenter();
        rect.updatePoints(z);
    }
    // The snapping that follows measures the group where it is now, not a step behind.
    updateGroupRect();
}

void LayoutEditor::clearMultiSelection()
{
    for (const AreaPtr &area : m_multi) area->multiSelected = false;
    m_multi.clear();
}

// A multi-selection takes precedence over the current area. The areas are only handed back, and
// taking them out of the layout is left to the caller.
std::vector<LayoutEditor::AreaPtr> LayoutEditor::deleteSelection()
{
    std::vector<AreaPtr> removed;
    if (!m_multi.empty()) {
        removed.assign(m_multi.begin(), m_multi.end());
        m_multi.clear();
    } else if (const AreaPtr current = m_variant.currentArea()) {
        removed.push_back(current);
    }
    clearRubberBand();
    // This path does not run through MoveStateMachine, so it publishes for itself.
    publish();
    return removed;
}

void LayoutEditor::syncSelection(bool fromOtherCanvas)
{
    // The group survives only if the change came from this canvas and the current area is a
    // member; having no current area clears it too.
    if (fromOtherCanvas || !m_multi.count(m_variant.currentArea())) {
        clearRubberBand();
        clearMultiSelection();
        publish();
    }
}

// Needs at least one area: with none, the starting values would give a width and height of -2e9.
// Both callers check beforehand.
ZvAxisRect LayoutEditor::boundsOf(const std::vector<AreaPtr> &areas) const
{
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const AreaPtr &area : areas) {
        const ZvAreaRect r = m_variant.subjectSnapshot(area);
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
    }
    return ZvAxisRect{minX, minY, maxX - minX, maxY - minY};
}

ZvAxisRect LayoutEditor::contentBounds() const
{
    const std::vector<AreaPtr> all = candidates();
    return all.empty() ? ZvAxisRect{} : boundsOf(all);
}

// Hands the present zoom to every candidate, locking one area at a time so that the locks never
// nest.
void LayoutEditor::refreshHandleScale()
{
    const int z = zoom();
    for (const AreaPtr &area : candidates()) {
        auto lock = area->lockGeometry();
        m_variant.subject(*area).updatePoints(z);
    }
}
