/*
 * Turns a pointer step into a jump onto a nearby corner, a hold against the pull or a free move.
 * decideMoveState feeds the step into the rectangle, searches ahead through computeAreaSnap or,
 * with two or more areas selected, computeSnap, and then stores the last point. Both searches copy
 * the target corners before locking the area they change, so one area's lock is never held while
 * another's is taken. The last point is in widget pixels, whereas corners and shifts are in canvas
 * units.
 */
#include "app/canvas/editing/layoutsnapper.h"

#include "app/canvas/editing/snapsearch.h"

#include "zvrender/scene/zvareabase.h"
#include "zvrender/scene/zvcanvas.h"

#include <QLoggingCategory>

#include <cmath>

// The snapping's decisions, word by word; off unless enabled ("velamor.layout.snap.debug").
Q_LOGGING_CATEGORY(logLayoutSnap, "velamor.layout.snap", QtWarningMsg)

namespace {

bool quarterTurned(const ZvAreaRect &rect)
{
    // 0, 270 and -90 leave no remainder and pass; 45 fails, because a shift along x or y fits only
    // edges that run along the axes.
    return rect.angle % 90 == 0;
}

void shiftAlong(ZvAreaRect &rect, bool alongX, double shift, int handle)
{
    if (alongX)
        rect.resizeAlongX(shift, handle);
    else
        rect.resizeAlongY(shift, handle);
}

} // namespace

// Holds references, so later changes to the selection and the follow flag count from the next
// step; all four objects must outlive the snapper.
LayoutSnapper::LayoutSnapper(ZoneEditState &state, LayoutVariant &variant, const AreaSet &multiSelection,
                             const bool &cursorFollows)
    : m_state(state), m_variant(variant), m_multi(multiSelection), m_cursorFollows(cursorFollows)
{
}

int LayoutSnapper::zoom() const
{
    return m_canvas ? m_canvas->getZoom() : 1;
}

std::vector<ZvPoint> LayoutSnapper::targets(const AreaPtr &excluded, bool excludeMembers) const
{
    std::vector<ZvPoint> points;
    for (const LayoutVariant::AreaList &list : m_variant.snapTargetLists()) {
        for (const AreaPtr &area : list) {
            // An area left in would offer its own corners as targets, and a group would catch on
            // members that move along with it.
            if (area == excluded || (excludeMembers && m_multi.count(area))) continue;
            const ZvAreaRect rect = m_variant.subjectSnapshot(area);
            points.insert(points.end(), std::begin(rect.corners.corners), std::end(rect.corners.corners));
        }
    }
    snapsearch::appendFrameCorners(points);
    return points;
}

bool LayoutSnapper::computeAreaSnap(const AreaPtr &area, bool alongX, bool positive)
{
    if (!area) return false;
    const std::vector<ZvPoint> points = targets(area, false);
    auto lock = area->lockGeometry();
    ZvAreaRect &rect = m_variant.subject(*area);
    if (!quarterTurned(rect)) return false;
    const snapsearch::Box box = snapsearch::boxOf(rect.corners, true);
    // At zoom 1, a right edge at 100 moving right towards a corner at x 104 gives 4; a left edge
    // at 100 moving left towards 96 gives -4. Zero means nothing lies strictly ahead within reach.
    const double shift = snapsearch::findShift(box, rect.snapRecords, alongX, positive, points, false, zoom());
    if (shift == 0) return false;
    shiftAlong(rect, alongX, shift, m_state.editMode);
    return true;
}

bool LayoutSnapper::computeSnap(ZvAreaRect &group, bool alongX, bool positive)
{
    if (!quarterTurned(group)) return false;
    const std::vector<ZvPoint> points = targets(nullptr, true);
    const snapsearch::Box box = snapsearch::boxOf(group.corners, true);
    double shift = 0;
    // The guides show at the current area, drawn from the group's corners.
    if (const AreaPtr current = m_variant.currentArea()) {
        auto lock = current->lockGeometry();
        shift = snapsearch::findShift(box, m_variant.subject(*current).snapRecords, alongX, positive, points, true,
                                      zoom());
    } else {
        ZvSnapRecord scratch[4];
        shift = snapsearch::findShift(box, scratch, alongX, positive, points, true, zoom());
    }
    if (shift == 0) return false;
    shiftAlong(group, alongX, shift, m_state.editMode);
    // Members take the group's shift and handle. The current area's lock has ended with its block
    // above, since that area can be a member and is then locked again here.
    for (const AreaPtr &member : m_multi) {
        auto lock = member->lockGeometry();
        shiftAlong(m_variant.subject(*member), alongX, shift, m_state.editMode);
    }
    return true;
}

void LayoutSnapper::decideMoveState(int x, int y)
{
    const AreaPtr current = m_variant.currentArea();
    if (!current) return;
    {
        auto lock = current->lockGeometry();
        // findShift records a guide only if it is nearer than the stored one, so leftovers from
        // the previous step would keep new guides out.
        snapsearch::hideGuides(m_variant.subject(*current).snapRecords);
    }
    const int dx = x - m_state.lastPoint[0];
    const int dy = y - m_state.lastPoint[1];
    const int handle = m_state.editMode;
    const bool group = m_multi.size() > 1;

    // The rectangle's snap state, read and changed under the area's lock in the single case.
    auto withRect = [&](const std::function<void(ZvAreaRect &)> &work) {
        if (group) {
            work(m_state.groupRect);
            return;
        }
        auto lock = current->lockGeometry();
        work(m_variant.subject(*current));
    };
    bool turnedResize = false;
    withRect([&](ZvAreaRect &rect) { turnedResize = !quarterTurned(rect) && handle != ZoneEditState::kMove; });
    // A single area at 30 degrees dragged by a side stops here, with the last point unchanged.
    if (!group && turnedResize) return;

    auto search = [&](bool alongX, bool positive) {
        return group ? computeSnap(m_state.groupRect, alongX, positive) : computeAreaSnap(current, alongX, positive);
    };

    bool alongX = false, positive = false, gathered = false;
    withRect([&](ZvAreaRect &rect) {
        rect.moveX(dx);
        rect.moveY(dy);
        gathered = rect.getSnapState(alongX, positive);
    });
    if (gathered) {
        qCDebug(logLayoutSnap) << (alongX ? "isX" : "isY") << (positive ? "+" : "-") << "Move Static To Absorb";
        // The gathered pull names the axis and direction to search; if nothing is found, the
        // release below still gets its turn.
        if (search(alongX, positive)) {
            setLastPoint(x, y);
            return;
        }
    } else {
        qCDebug(logLayoutSnap, "Move Or Escaping");
    }
    bool released = false;
    withRect([&](ZvAreaRect &rect) { released = rect.releaseSnap(handle, zoom(), dx != 0); });
    if (released) {
        qCDebug(logLayoutSnap, "Move Static To Escape");
        setLastPoint(x, y);
        return;
    }
    if (!gathered) {
        bool horizontalFound = false;
        if (dx >= 1)
            horizontalFound = search(true, true);
        else if (dx < 0)
            horizontalFound = search(true, false);
        bool verticalRan = false, verticalFound = false;
        if (dy >= 1) {
            verticalRan = true;
            verticalFound = search(false, true);
        } else if (dy < 0) {
            verticalRan = true;
            verticalFound = search(false, false);
        }
        // The vertical search decides whenever it ran: with dx 3 and dy -2, a horizontal hit
        // without a vertical one still stores the raw pointer position.
        if ((verticalRan && !verticalFound) || (!verticalRan && !horizontalFound)) {
            m_state.lastPoint[0] = x;
            m_state.lastPoint[1] = y;
            return;
        }
    }
    setLastPoint(x, y);
}

void LayoutSnapper::setLastPoint(int x, int y)
{
    const AreaPtr current = m_variant.currentArea();
    if (m_state.editMode != ZoneEditState::kMove || !m_cursorFollows || !current || !m_canvas) {
        m_state.lastPoint[0] = x;
        m_state.lastPoint[1] = y;
        return;
    }
    ZvAreaRect rect;
    if (m_multi.size() > 1)
        rect = m_state.groupRect;
    else
        rect = m_variant.subjectSnapshot(current);
    // The centre of the corners as they are now: a plain translation leaves the stored
    // centre behind until the change notice.
    rect.centerX = (rect.corners[0].x + rect.corners[2].x) / 2;
    rect.centerY = (rect.corners[0].y + rect.corners[2].y) / 2;
    const ZvPoint grip = rect.getDragOffset();
    const int z = m_canvas->getZoom();
    // Back to widget pixels with the fraction dropped: grip 503, view 100 and zoom 4 give 403 / 4
    // = 100. The mover gets the numbers stored here, so a pointer event at that spot counts as a
    // zero step.
    m_state.lastPoint[0] = int((grip.x - m_canvas->getViewX()) / z);
    m_state.lastPoint[1] = int((grip.y - m_canvas->getViewY()) / z);
    if (m_moveCursor) m_moveCursor(m_state.lastPoint[0], m_state.lastPoint[1]);
}
