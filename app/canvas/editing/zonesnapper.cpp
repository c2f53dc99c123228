/*
 * Pulls a dragged zone or group onto nearby corners and lets it go again. Each pointer step enters
 * through decideMoveState(), which records the travel on the rectangle, then tries in turn to snap
 * onward, to tear loose, or to search afresh in the direction of motion. snapZone() and
 * computeSnap() search for one zone and for the group, both over the corner list that targets()
 * builds. On entry lastPoint must still hold the previous position; it is advanced at the end.
 */
#include "app/canvas/editing/zonesnapper.h"

#include "app/canvas/editing/snapsearch.h"

#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/scene/sceneproject.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

namespace {

std::vector<ZVRectangle> projectScreens()
{
    std::vector<ZVRectangle> out;
    if (const std::shared_ptr<SceneProject> project = currentSceneProject()) {
        for (const auto &screen : project->screens())
            if (screen) out.push_back(screen->outputRectSnapshot().corners);
    }
    return out;
}

bool quarterTurned(const ZvAreaRect &rect)
{
    return rect.angle % 90 == 0;
}

} // namespace

// The screens come through a callable asked at each search, so a change in the project counts from
// the next step on.
ZoneSnapper::ZoneSnapper(ZoneEditState &state) : m_state(state), m_screens(projectScreens) {}

int ZoneSnapper::zoom() const
{
    return m_canvas ? m_canvas->getZoom() : 1;
}

std::vector<ZvPoint> ZoneSnapper::targets(const ZvZone *moving, bool skipMembers) const
{
    std::vector<ZvPoint> points;
    if (const std::shared_ptr<ZvScence> scene = m_canvas->getScene()) {
        const ZvScence::DrawList list = scene->drawListSnapshot();
        points.reserve(list->size() * 4 + 8);
        for (const ZvZonePtr &zone : *list) {
            // Whatever moves must not be its own target, or it would snap to the corners it
            // already has. A single zone is left out by pointer, a group by membership.
            if (zone.get() == moving || (skipMembers && m_state.multiSelection.count(zone))) continue;
            ZVRectangle corners;
            {
                auto lock = zone->lockRect();
                corners = zone->rect.corners;
            }
            points.insert(points.end(), std::begin(corners.corners), std::end(corners.corners));
        }
    }
    if (m_screens) {
        for (const ZVRectangle &screen : m_screens())
            points.insert(points.end(), std::begin(screen.corners), std::end(screen.corners));
    }
    snapsearch::appendFrameCorners(points);
    return points;
}

bool ZoneSnapper::snapZone(const std::shared_ptr<ZvZone> &zone, bool horizontal, bool forward)
{
    if (!zone || !m_canvas) return false;
    // Gathered before the zone's own lock is taken, because targets() locks the other zones one by
    // one; this way no two zone locks are held together.
    const std::vector<ZvPoint> points = targets(zone.get(), false);
    auto lock = zone->lockRect();
    ZvAreaRect &rect = zone->rect;
    if (!quarterTurned(rect)) return false;
    const snapsearch::Box box = snapsearch::boxOf(rect.corners, false);
    const double shift = snapsearch::findShift(box, rect.snapRecords, horizontal, forward, points, false, zoom());
    // Zero means no target ahead. The false result lets decideMoveState() go on to releaseSnap().
    if (shift == 0) return false;
    if (horizontal)
        rect.resizeAlongX(shift, m_state.editMode);
    else
        rect.resizeAlongY(shift, m_state.editMode);
    return true;
}

bool ZoneSnapper::computeSnap(ZvAreaRect &rect, bool horizontal, bool forward)
{
    if (!m_canvas || !quarterTurned(rect)) return false;
    const std::vector<ZvPoint> points = targets(nullptr, true);
    // The group rectangle is kept in whole units, so its bounds are truncated (10.9 becomes 10)
    // and levels compared exactly, unlike in snapZone().
    const snapsearch::Box box = snapsearch::boxOf(rect.corners, true);
    double shift = 0;
    // The guides show at the selected zone, drawn from the group's corners.
    if (const ZvZonePtr selected = m_canvas->getSelectedZone()) {
        auto lock = selected->lockRect();
        shift = snapsearch::findShift(box, selected->rect.snapRecords, horizontal, forward, points, true, zoom());
    } else {
        // With no selected zone to show them, the guides are thrown away and only the shift is
        // used.
        ZvSnapRecord scratch[4];
        shift = snapsearch::findShift(box, scratch, horizontal, forward, points, true, zoom());
    }
    if (shift == 0) return false;
    const int mode = m_state.editMode;
    auto apply = [&](ZvAreaRect &r) {
        if (horizontal)
            r.resizeAlongX(shift, mode);
        else
            r.resizeAlongY(shift, mode);
    };
    // The rectangle and every member take the same shift, so the group keeps its arrangement.
    apply(rect);
    for (const ZvZonePtr &member : m_state.multiSelection) {
        auto lock = member->lockRect();
        apply(member->rect);
    }
    return true;
}

void ZoneSnapper::decideMoveState(int x, int y)
{
    if (!m_canvas) return;
    const ZvZonePtr zone = m_canvas->getSelectedZone();
    if (!zone) return;
    // These deltas are in widget pixels; the zoom is handed to releaseSnap() separately.
    const int dx = x - m_state.lastPoint[0];
    const int dy = y - m_state.lastPoint[1];
    const int z = zoom();
    {
        auto lock = zone->lockRect();
        // Guides of the previous step go first; the searches below set those that apply now.
        snapsearch::hideGuides(zone->rect.snapRecords);
    }

    // A zone dragged from outside the group snaps alone; the group stays put.
    const bool group = m_state.multiSelection.size() >= 2 && m_state.multiSelection.count(zone);
    if (!group) {
        bool alongX = false, positive = false, gathered = false;
        {
            auto lock = zone->lockRect();
            ZvAreaRect &rect = zone->rect;
            // A turned zone being moved goes on although snapZone() will refuse it, because
            // lastPoint must still advance or the next step would count this travel twice.
            if (!quarterTurned(rect) && m_state.editMode != ZoneEditState::kMove) return;
            rect.moveX(dx);
            rect.moveY(dy);
            gathered = rect.getSnapState(alongX, positive);
        }
        // Enough travel while stuck: snap onward, else tear loose with a jump.
        bool done = gathered && snapZone(zone, alongX, positive);
        if (!done) {
            auto lock = zone->lockRect();
            done = zone->rect.releaseSnap(m_state.editMode, z, dx != 0);
        }
        // A fresh search runs only when the zone neither snapped nor tore loose and had no
        // gathered travel. Both axes are tried, X first, each only if the pointer moved along it.
        if (!done && !gathered) {
            if (dx >= 1)
                snapZone(zone, true, true);
            else if (dx < 0)
                snapZone(zone, true, false);
            if (dy > 0)
                snapZone(zone, false, true);
            else if (dy < 0)
                snapZone(zone, false, false);
        }
    } else {
        ZvAreaRect &group = m_state.groupRect;
        group.moveX(dx);
        group.moveY(dy);
        bool alongX = false, positive = false;
        const bool gathered = group.getSnapState(alongX, positive);
        // The empty branch is deliberate: a successful snap must keep the release and the fresh
        // search from running.
        if (gathered && computeSnap(group, alongX, positive)) {
        } else if (group.releaseSnap(m_state.editMode, z, dx != 0)) {
            // Only the group rectangle jumps; the members follow the pointer again from
            // the next step, when the rectangle is rebuilt from them.
        } else if (!gathered) {
            if (dx >= 1)
                computeSnap(group, true, true);
            else if (dx < 0)
                computeSnap(group, true, false);
            if (dy >= 1)
                computeSnap(group, false, true);
            else if (dy < 0)
                computeSnap(group, false, false);
        }
    }
    // Advanced only now, since the deltas above are measured from the old position.
    m_state.lastPoint[0] = x;
    m_state.lastPoint[1] = y;
}
