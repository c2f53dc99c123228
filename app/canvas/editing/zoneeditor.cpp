/*
 * Turns left-button events into edits of the scene. A press picks a handle, a body or empty
 * ground, keeps that as editMode and, for a zone, opens the undo snapshot. Each move step
 * dispatches on editMode to change the geometry, snap it and send the result; the release commits
 * the undo step and settles the selection. ZoneEditState ties the steps together: lastPoint is
 * where the next delta is measured from, and groupRect serves as both rubber band and group
 * bounds. Direct access to a zone's rect happens under that zone's lock.
 */
#include "app/canvas/editing/zoneeditor.h"

#include "app/canvas/editing/canvasarea.h"
#include "app/canvas/editing/handledrag.h"
#include "app/canvas/editing/zonecommandsink.h"

#include "net/zonemessages.h"

#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvzone.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// The cost of mirroring a drag step; off unless enabled ("velamor.canvas.timing.debug").
Q_LOGGING_CATEGORY(logCanvasTiming, "velamor.canvas.timing", QtWarningMsg)


ZoneEditor::ZoneEditor(ZoneEditState &state, ZoneCommandSink &sink) : m_state(state), m_sink(&sink), m_snapper(state)
{
}

void ZoneEditor::setCanvas(const std::shared_ptr<ZvCanvas> &canvas)
{
    m_canvas = canvas;
    m_snapper.setCanvas(canvas);
}

std::shared_ptr<ZvScence> ZoneEditor::scene() const
{
    return m_canvas ? m_canvas->getScene() : nullptr;
}

int ZoneEditor::zoom() const
{
    return m_canvas ? m_canvas->getZoom() : 1;
}

void ZoneEditor::toCanvas(int x, int y, double *cx, double *cy) const
{
    // Needs a bound canvas; callers check m_canvas or scene() first.
    canvasarea::widgetToCanvas(*m_canvas, x, y, cx, cy);
}

bool ZoneEditor::movesAsGroup(const std::shared_ptr<ZvZone> &zone) const
{
    return zone && m_state.multiSelection.size() >= 2 && m_state.multiSelection.count(zone);
}

void ZoneEditor::MoveStateMachine(int x, int y, int type)
{
    // A dropped event leaves both the state and its published copy as they were.
    if (!m_canvas || !scene() || !m_canvas->getGlobalDisplayStatus()) return;
    switch (type) {
    case kPress: press(x, y); break;
    case kMove: move(x, y); break;
    case kRelease: release(); break;
    default: return;
    }
    m_state.publish();
}

bool ZoneEditor::hitTestZone(const std::shared_ptr<ZvZone> &zone, float x, float y)
{
    // A miss leaves editMode as it was, so press() sets it to idle beforehand and reads a hit from
    // the change.
    if (!zone || !m_canvas) return false;
    ZvPoint p;
    toCanvas(int(x), int(y), &p.x, &p.y);
    const ZvAreaRect rect = zone->rectSnapshot();
    // Only the selected zone offers handles. They are tried before the body, so a box that
    // overlaps the body wins, and the box index itself becomes the edit mode: box 8 gives kRotate.
    if (zone == m_canvas->getSelectedZone()) {
        for (int box = 0; box < ZvAreaRect::kHandleBoxes; ++box) {
            if (isPointInQuad(rect.handleBoxes[box], p)) {
                m_state.editMode = box;
                return true;
            }
        }
    }
    if (!isPointInQuad(rect.corners, p)) return false;
    m_state.editMode = ZoneEditState::kMove;
    m_state.lastPoint[0] = int(x);
    m_state.lastPoint[1] = int(y);
    return true;
}

bool ZoneEditor::isSelectionMovable() const
{
    const ZvZonePtr selected = m_canvas ? m_canvas->getSelectedZone() : nullptr;
    // The group counts when the zone being dragged belongs to it; a zone outside it moves
    // alone.
    if (!m_state.multiSelection.empty() && (!selected || m_state.multiSelection.count(selected))) {
        // One locked member holds the whole group back.
        for (const ZvZonePtr &zone : m_state.multiSelection)
            if (zone->isLocked()) return false;
        return true;
    }
    return !(selected && selected->isLocked());
}

std::shared_ptr<ZvZone> ZoneEditor::zoneAt(int x, int y) const
{
    const std::shared_ptr<ZvScence> s = scene();
    if (!s) return nullptr;
    ZvPoint p;
    toCanvas(x, y, &p.x, &p.y);
    const ZvScence::DrawList list = s->drawListSnapshot();
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        const ZvZonePtr &zone = *it;
        if (!zone->getDisplayStatus()) continue;
        ZVRectangle corners;
        {
            // The four corners are copied under the lock and tested after it is released, so the
            // test sees one consistent rectangle and the lock is held briefly.
            auto lock = zone->lockRect();
            corners = zone->rect.corners;
        }
        if (isPointInQuad(corners, p)) return zone;
    }
    return nullptr;
}

void ZoneEditor::press(int x, int y)
{
    const std::shared_ptr<ZvScence> s = scene();
    // A leftover rubber-band mode may stay, because both it and idle lead to a new band below when
    // no zone is hit.
    if (m_state.editMode != ZoneEditState::kRubberBand) m_state.editMode = ZoneEditState::kIdle;
    const ZvZonePtr selected = m_canvas->getSelectedZone();
    ZvZonePtr picked = selected;

    // The zone drawn on top is tried first; hidden zones are passed over.
    auto walk = [&] {
        const ZvScence::ZoneList list = s->getDrawList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (!(*it)->getDisplayStatus()) continue;
            if (hitTestZone(*it, float(x), float(y))) {
                picked = *it;
                return;
            }
        }
    };
    // The selected zone is tried before the draw order, so it keeps its grip on the pointer even
    // where another zone covers it. Only when it is missed does the walk look for a different
    // zone.
    if (selected) {
        m_state.editMode = ZoneEditState::kIdle;
        hitTestZone(selected, float(x), float(y));
        if (m_state.editMode == ZoneEditState::kIdle) walk();
    } else {
        walk();
    }

    if (picked) {
        if (m_state.multiSelection.size() >= 2) {
            double cx = 0, cy = 0;
            toCanvas(x, y, &cx, &cy);
            m_state.groupRect.setDragAnchor(cx, cy);
        } else {
            double cx = 0, cy = 0;
            toCanvas(x, y, &cx, &cy);
            auto lock = picked->lockRect();
            picked->rect.setDragAnchor(cx, cy);
        }
        m_sink->sendCommand(buildZoneActionMessage(picked, m_canvasKind, 0, -1));
    }

    // Must come before the undo snapshot below, which reads the selected zone back from the
    // canvas.
    s->setSelectedZone(picked);
    // The first drag step measures its delta from here, and a rubber band keeps this point as its
    // fixed end.
    m_state.lastPoint[0] = x;
    m_state.lastPoint[1] = y;

    if (m_state.editMode == ZoneEditState::kIdle || m_state.editMode == ZoneEditState::kRubberBand) {
        s->setSelectedZone(nullptr);
        m_state.editMode = ZoneEditState::kRubberBand;
        m_state.rubberBandActive = true;
        clearMultiSelection();
    } else {
        // The undo snapshot covers what the drag moves: the group when the zone belongs
        // to it, else the zone alone.
        const ZvZonePtr current = m_canvas->getSelectedZone();
        if (!m_state.multiSelection.empty() && m_state.multiSelection.count(current))
            s->beginMoveZones(m_state.multiSelection);
        else
            s->beginMoveZone(current);
        m_state.zonePressed = true;
    }
    m_state.mouseState = ZoneEditState::kPressed;
}

void ZoneEditor::move(int x, int y)
{
    // Pointer moves without a preceding press that took hold are ignored.
    if (!m_state.zonePressed && !m_state.rubberBandActive) return;
    double cx = 0, cy = 0;
    toCanvas(x, y, &cx, &cy);
    canvasarea::clampToArea(*m_canvas, &x, &y, &cx, &cy);
    // Set before the lock check, so dragging a locked zone still counts as a drag and release()
    // does not treat it as a click.
    m_state.mouseState = ZoneEditState::kMoved;
    if (m_state.zonePressed && !isSelectionMovable()) return;

    const ZvZonePtr selected = m_canvas->getSelectedZone();
    const int mode = m_state.editMode;
    if (!((mode != ZoneEditState::kIdle && selected) || mode == ZoneEditState::kRubberBand)) return;

    bool changed = false;
    if (mode >= 0 && mode <= 7) {
        changed = resize(selected, x, y, cx, cy);
    } else if (mode == ZoneEditState::kRotate) {
        rotate(selected, cx, cy);
    } else if (mode == ZoneEditState::kMove) {
        // moveSelection() has already refreshed the centre and points of every member, so the
        // single-zone work at the end is skipped.
        if (movesAsGroup(selected)) {
            moveSelection(selected, x, y);
            return;
        }
        changed = moveSelection(selected, x, y);
    } else if (mode == ZoneEditState::kRubberBand) {
        updateRubberBand(x, y);
        collectBand();
    }

    const ZvZonePtr now = m_canvas->getSelectedZone();
    if (!now) return;
    if (changed && mode != ZoneEditState::kRotate) {
        now->updateCenter(false);
        // Handle modes 0 to 7 change the size; a body move keeps it, so only the centre and points
        // are renewed then.
        if (mode < ZoneEditState::kRotate) {
            auto lock = now->lockRect();
            now->rect.updateSize();
        }
    }
    now->updatePoints(-1);
}

bool ZoneEditor::moveSelection(const std::shared_ptr<ZvZone> &zone, int x, int y)
{
    // Taken before the snapping step, which advances lastPoint to the pointer and would make this
    // comparison come out equal.
    const bool moved = x != m_state.lastPoint[0] || y != m_state.lastPoint[1];
    const int z = zoom();
    if (movesAsGroup(zone)) {
        if (moved) {
            // The order matters. The members take the pointer step while lastPoint still holds the
            // old position, then snapping may shift them further, and last the group bounds are
            // rebuilt from where they ended up.
            applyGroupRect(x, y);
            onPointerMoved(x, y);
            updateGroupRect();
            for (const ZvZonePtr &member : m_state.multiSelection) {
                auto lock = member->lockRect();
                member->rect.updateCenter();
                member->rect.updatePoints(z);
            }
            zone->updateCenter(true);
        }
        sendZoneRectPacket(ZoneEditState::kMove);
        return moved;
    }
    if (moved) {
        {
            auto lock = zone->lockRect();
            // An axis in which the zone is stuck does not follow the pointer.
            zone->rect.translateX(double((x - m_state.lastPoint[0]) * z));
            zone->rect.translateY(double((y - m_state.lastPoint[1]) * z));
        }
        onPointerMoved(x, y);
        zone->updateCenter(true);
    }
    // Sent after snapping, so the command carries the snapped position and not the raw pointer
    // step.
    sendZoneRectPacket(ZoneEditState::kMove);
    return moved;
}

bool ZoneEditor::resize(const std::shared_ptr<ZvZone> &zone, int x, int y, double cx, double cy)
{
    // A handle acts on one zone. Dropping the group first also makes the snapper treat the
    // following step as a single zone's.
    clearRubberBand();
    clearMultiSelection();
    const int mode = m_state.editMode;
    const int z = zoom();
    bool quarterTurned = false;
    {
        auto lock = zone->lockRect();
        ZvAreaRect &rect = zone->rect;
        ZVRectangle &p = rect.corners;
        // The remainder decides the method: 0, 90, 180 and 270 give 0 and count as quarter-turned,
        // while 45 leaves 45 and goes to the turned branch.
        const int angle = rect.angle;
        quarterTurned = angle % 90 == 0;

        if (angle % 90 != 0) {
            // Turned zones: the opposite corner or edge stays, the dragged one follows the
            // pointer along the zone's own axes.
            if (!handledrag::resizeTurned(p, mode, ZvPoint{cx, cy}, angle)) return false;
        } else {
            // Quarter-turned corners land on whole canvas units: a pointer at 1203.4 gives 1203.
            const double X = std::round(cx);
            const double Y = std::round(cy);
            // The gap grows with the zoom: at zoom 10, 6 pixels are 60 canvas units. The test runs
            // before the resize, so a refused step leaves the corners untouched, and the false
            // result makes move() skip the centre and size updates.
            if (handledrag::quarterTurnRefused(p, mode, X, Y, double(kMinimumGapPixels) * z)) return false;
            handledrag::resizeQuarterTurned(p, mode, X, Y, angle);
        }
    }
    // The snapper takes the zone's lock itself, so this waits until the block above has released
    // it. Turned zones skip it because the search needs sides parallel to the axes; their resize
    // uses the absolute pointer position and does not need lastPoint to advance.
    if (quarterTurned) onPointerMoved(x, y);
    sendZoneRectPacket(mode);
    return true;
}

void ZoneEditor::rotate(const std::shared_ptr<ZvZone> &zone, double cx, double cy)
{
    clearRubberBand();
    clearMultiSelection();
    // The angle is worked out anew from the centre at each step, not added to the last one, so
    // lastPoint plays no part. A pointer straight to the right of the centre gives 90.
    const ZvPoint c = zone->rectSnapshot().center();
    // 0 with the pointer straight above the centre, growing clockwise.
    const int angle = handledrag::pointerAngle(c, cx, cy);
    zone->setAngle(angle);
    sendZoneRectPacket(ZoneEditState::kRotate);
}

void ZoneEditor::release()
{
    qCDebug(logCanvasTiming, "vGlobal::MOUSEEVENT_TYPE::MOUSE_RELEASE");
    const std::shared_ptr<ZvScence> s = scene();
    // Only a band still being drawn ends here: the release that the context menu hands
    // on after a band long finished would select the band's zone again in place of the
    // zone right-clicked.
    const bool bandEnds = m_state.rubberBandActive;
    m_state.zonePressed = false;
    m_state.rubberBandActive = false;
    if (const ZvZonePtr selected = m_canvas->getSelectedZone()) selected->endSnap();

    const int mode = m_state.editMode;
    // Only a zone drag with at least one move step becomes an undo step. After a plain click
    // mouseState is still kPressed, and the snapshot taken at the press is not committed.
    if (mode != ZoneEditState::kRubberBand && mode != ZoneEditState::kIdle &&
        m_state.mouseState == ZoneEditState::kMoved)
        s->commitMoveUndo();

    if (mode == ZoneEditState::kMove) {
        updateGroupRect();
    } else if (mode == ZoneEditState::kRubberBand && bandEnds) {
        // The member furthest to the right becomes the selected zone.
        ZvZonePtr best;
        // Positions are compared by corner 0, not by the right edge. With x at 100, 300 and 300
        // the first 300 met wins, as an equal value does not replace it. An empty band leaves best
        // null, which clears the selection.
        double bestX = -1e9;
        for (const ZvZonePtr &zone : m_state.multiSelection) {
            const double x0 = zone->rectSnapshot().corners[0].x;
            if (x0 > bestX) {
                bestX = x0;
                best = zone;
            }
        }
        s->setSelectedZone(best);
        updateGroupRect();
    }

    if (m_state.mouseState == ZoneEditState::kPressed) {
        // A click: hidden zones count, so a click can select a zone under another.
        const ZvScence::ZoneList list = s->getDrawList();
        ZvZonePtr hit;
        for (auto it = list.rbegin(); it != list.rend() && !hit; ++it)
            if (hitTestZone(*it, float(m_state.lastPoint[0]), float(m_state.lastPoint[1]))) hit = *it;
        // With no zone under the click the selection stays as it is.
        s->setSelectedZone(hit ? hit : m_canvas->getSelectedZone());
    }
    // Comes last, because the undo and click tests above still need the state the drag left
    // behind.
    m_state.mouseState = ZoneEditState::kReleased;
}

void ZoneEditor::onPointerMoved(int x, int y)
{
    // A decideMoveState() call that runs to its end moves lastPoint on, so the later part of a
    // split step starts where the earlier one stopped. From (10, 10) to (15, 14), a vertical part
    // to (10, 14) leaves dx 5 and dy 0.
    canvasarea::splitPointerStep(m_state.lastPoint, x, y, [this](int a, int b) { m_snapper.decideMoveState(a, b); });
}

void ZoneEditor::updateRubberBand(int x, int y)
{
    if (!m_canvas) return;
    // lastPoint stays at the press position during a band, since no snapping step runs to advance
    // it; the band therefore spans from the press to the pointer.
    canvasarea::setBandRect(*m_canvas, m_state.lastPoint, x, y, m_state.groupRect);
}

void ZoneEditor::clearRubberBand()
{
    // An all-zero rectangle stands for no band and no group bounds.
    m_state.groupRect.setRect(0, 0, 0, 0, zoom());
}

void ZoneEditor::collectBand()
{
    // Each step collects from scratch and swaps the result in, so a zone the band has moved off
    // drops out again.
    ZvScence::ZoneSet caught;
    const ZVRectangle band = m_state.groupRect.corners;
    const ZvScence::DrawList list = scene()->drawListSnapshot();
    for (const ZvZonePtr &zone : *list) {
        if (!zone->getDisplayStatus()) continue;
        ZVRectangle corners;
        {
            auto lock = zone->lockRect();
            corners = zone->rect.corners;
        }
        // Touching the band is enough; a zone need not lie wholly inside it.
        if (quadsIntersect(corners, band)) caught.insert(zone);
    }
    m_state.multiSelection.swap(caught);
}

void ZoneEditor::updateGroupRect()
{
    if (m_state.multiSelection.size() <= 1) {
        clearRubberBand();
        return;
    }
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const ZvZonePtr &zone : m_state.multiSelection) {
        const ZvAreaRect r = zone->rectSnapshot();
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
    }
    // Position and extent are cut to whole units separately: bounds from 10.7 to 50.2 give a left
    // of 10 and a width of int(39.5), which is 39.
    m_state.groupRect.setRect(int(minX), int(minY), uint32_t(int(maxX - minX)), uint32_t(int(maxY - minY)), zoom());
}

void ZoneEditor::applyGroupRect(int x, int y)
{
    updateGroupRect();
    const int z = zoom();
    // Widget pixels become canvas units through the zoom: at zoom 4, a pointer going from 100 to
    // 105 moves the members by 20.
    const int dx = (x - m_state.lastPoint[0]) * z;
    const int dy = (y - m_state.lastPoint[1]) * z;
    // Read once from the group rectangle, so all members skip the same axis and keep their places
    // relative to each other.
    const bool stuckX = m_state.groupRect.isSnappedX();
    const bool stuckY = m_state.groupRect.isSnappedY();
    for (const ZvZonePtr &member : m_state.multiSelection) {
        auto lock = member->lockRect();
        for (ZvPoint &corner : member->rect.corners.corners) {
            if (!stuckX) corner.x += dx;
            if (!stuckY) corner.y += dy;
        }
        // Centre and points derive from the corners and are renewed under the same lock, before
        // another reader can take it.
        member->rect.updateCenter();
        member->rect.updatePoints(z);
    }
}

void ZoneEditor::clearMultiSelection()
{
    // Empties the set only; groupRect keeps its old corners until clearRubberBand() or
    // updateGroupRect() runs.
    m_state.multiSelection.clear();
}

void ZoneEditor::deleteSelection()
{
    const std::shared_ptr<ZvScence> s = scene();
    if (!s) return;
    if (!m_state.multiSelection.empty()) {
        // This copy keeps the zones alive and named for the command after the selection is
        // emptied.
        const ZvScence::ZoneSet removed = m_state.multiSelection;
        s->removeZones(removed, true);
        // The zones are gone: a second Delete must not name them again.
        m_state.multiSelection.clear();
        sendDeleteAreaCommand(removed, 0);
    } else if (const ZvZonePtr selected = m_canvas->getSelectedZone()) {
        s->removeZone(selected, true);
        sendDeleteAreaCommand(ZvScence::ZoneSet{selected}, 0);
    }
    clearRubberBand();
    // This runs outside MoveStateMachine(), so it has to publish for itself.
    m_state.publish();
}

void ZoneEditor::sendZoneRectPacket(int editMode)
{
    // Asked first, so that no message is built for each drag step while there is no connection.
    if (!m_sink->isConnected()) return;
    const ZvZonePtr selected = m_canvas ? m_canvas->getSelectedZone() : nullptr;
    QElapsedTimer timer;
    timer.start();
    ZvScence::ZoneSet zones;
    // Only a body move names the whole group; a resize or a turn sends the selected zone alone.
    if (editMode == ZoneEditState::kMove && movesAsGroup(selected))
        zones = m_state.multiSelection;
    else if (selected)
        zones.insert(selected);
    if (zones.empty()) return;
    const QJsonObject command = buildChangeZonePosAttrMessage(zones, m_canvasKind);
    qCDebug(logCanvasTiming) << "ZoneRectPacket time::" << timer.elapsed();
    m_sink->sendCommand(command);
    // The timer is not restarted, so this figure includes the building time logged above.
    qCDebug(logCanvasTiming) << "sendcommand time::" << timer.elapsed();
}

void ZoneEditor::sendAddAreaCommand(const std::shared_ptr<ZvZone> &zone)
{
    if (!zone) return;
    m_sink->sendCommandText(buildAddAreaMessage(zone, m_canvasKind));
}

void ZoneEditor::sendDeleteAreaCommand(ZvScence::ZoneSet zones, int deleteAll)
{
    m_sink->sendCommandText(buildDeleteAreaMessage(zones, m_canvasKind, deleteAll));
}
