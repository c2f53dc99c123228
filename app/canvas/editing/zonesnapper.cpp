#include "app/canvas/editing/zonesnapper.h"

#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/scene/sceneproject.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <cfloat>
#include <cmath>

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

void hideGuides(ZvAreaRect &rect)
{
    for (ZvSnapRecord &record : rect.snapRecords) {
        record.alignXDistance = ZvSnapRecord::kNoAlignment;
        record.alignYDistance = ZvSnapRecord::kNoAlignment;
    }
}

} // namespace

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
    points.push_back({0, 0});
    points.push_back({kFrameWidth, 0});
    points.push_back({kFrameWidth, kFrameHeight});
    points.push_back({0, kFrameHeight});
    return points;
}

double ZoneSnapper::findShift(const Box &box, ZvSnapRecord *guides, bool horizontal, bool forward,
                              const std::vector<ZvPoint> &points, bool exactLevel) const
{
    enum { TL, TR, BR, BL };
    const int z = zoom();
    const double limit = 6.0 * z;
    // A vertical guide (x) follows horizontal motion, a horizontal one (y) vertical motion.
    auto guideX = [&](int boxCorner, double distance, const ZvPoint &target) {
        ZvSnapRecord &g = guides[box.corner[boxCorner]];
        if (distance < g.alignXDistance) {
            g.alignXDistance = distance;
            g.alignXPoint = target;
        }
    };
    auto guideY = [&](int boxCorner, double distance, const ZvPoint &target) {
        ZvSnapRecord &g = guides[box.corner[boxCorner]];
        if (distance < g.alignYDistance) {
            g.alignYDistance = distance;
            g.alignYPoint = target;
        }
    };
    auto level = [&](double edge, double t) {
        return exactLevel ? edge == t : std::fabs(edge - t) <= std::fabs(edge) * DBL_EPSILON;
    };

    // Targets level with an edge across the motion only show that they line up.
    double best = limit;
    for (const ZvPoint &t : points) {
        if (horizontal) {
            if (level(box.minY, t.y) && isWithinSnapDistance(box.minY, t.y, z)) {
                const double d = t.y - box.minY;
                best = minByMagnitude(best, d);
                if (best == d) {
                    guideY(TL, std::fabs(t.x - box.minX), t);
                    guideY(TR, std::fabs(t.x - box.maxX), t);
                }
            }
            if (level(box.maxY, t.y) && isWithinSnapDistance(box.maxY, t.y, z)) {
                const double d = t.y - box.maxY;
                best = minByMagnitude(best, d);
                if (best == d) {
                    guideY(BL, std::fabs(t.x - box.minX), t);
                    guideY(BR, std::fabs(t.x - box.maxX), t);
                }
            }
        } else {
            if (level(box.minX, t.x) && isWithinSnapDistance(box.minX, t.x, z)) {
                const double d = t.x - box.minX;
                best = minByMagnitude(best, d);
                if (best == d) {
                    guideX(TL, std::fabs(t.y - box.minY), t);
                    guideX(BL, std::fabs(t.y - box.maxY), t);
                }
            }
            if (level(box.maxX, t.x) && isWithinSnapDistance(box.maxX, t.x, z)) {
                const double d = t.x - box.maxX;
                best = minByMagnitude(best, d);
                if (best == d) {
                    guideX(TR, std::fabs(t.y - box.minY), t);
                    guideX(BR, std::fabs(t.y - box.maxY), t);
                }
            }
        }
    }

    // The nearest target strictly ahead of either edge in the direction of motion.
    best = limit;
    auto consider = [&](double edge, double t) -> bool {
        const bool ahead = forward ? t > edge : t < edge;
        if (!ahead || !isWithinSnapDistance(edge, t, z)) return false;
        const double d = std::fabs(t - edge);
        best = std::min(best, d);
        return d == best;
    };
    for (const ZvPoint &t : points) {
        if (horizontal) {
            if (consider(box.minX, t.x)) {
                guideX(TL, std::fabs(t.y - box.minY), t);
                guideX(BL, std::fabs(t.y - box.maxY), t);
            }
            if (consider(box.maxX, t.x)) {
                guideX(TR, std::fabs(t.y - box.minY), t);
                guideX(BR, std::fabs(t.y - box.maxY), t);
            }
        } else {
            if (consider(box.minY, t.y)) {
                guideY(TL, std::fabs(t.x - box.minX), t);
                guideY(TR, std::fabs(t.x - box.maxX), t);
            }
            if (consider(box.maxY, t.y)) {
                guideY(BL, std::fabs(t.x - box.minX), t);
                guideY(BR, std::fabs(t.x - box.maxX), t);
            }
        }
    }
    if (best < limit) return forward ? best : -best;
    return 0;
}

namespace {

struct BoxMaker
{
    static void make(const ZVRectangle &corners, bool truncate, double &minX, double &minY, double &maxX,
                     double &maxY, int (&index)[4])
    {
        std::vector<int> found;
        const ZVRectangle box = quadBoundingBox(corners, found);
        minX = box[0].x;
        minY = box[0].y;
        maxX = box[2].x;
        maxY = box[2].y;
        if (truncate) {
            minX = std::trunc(minX);
            minY = std::trunc(minY);
            maxX = std::trunc(maxX);
            maxY = std::trunc(maxY);
        }
        for (int k = 0; k < 4; ++k)
            index[k] = (k < int(found.size()) && found[k] >= 0 && found[k] < 4) ? found[k] : k;
    }
};

} // namespace

bool ZoneSnapper::snapZone(const std::shared_ptr<ZvZone> &zone, bool horizontal, bool forward)
{
    if (!zone || !m_canvas) return false;
    const std::vector<ZvPoint> points = targets(zone.get(), false);
    auto lock = zone->lockRect();
    ZvAreaRect &rect = zone->rect;
    if (!quarterTurned(rect)) return false;
    Box box;
    BoxMaker::make(rect.corners, false, box.minX, box.minY, box.maxX, box.maxY, box.corner);
    const double shift = findShift(box, rect.snapRecords, horizontal, forward, points, false);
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
    Box box;
    BoxMaker::make(rect.corners, true, box.minX, box.minY, box.maxX, box.maxY, box.corner);
    double shift = 0;
    // The guides show at the selected zone, drawn from the group's corners.
    if (const ZvZonePtr selected = m_canvas->getSelectedZone()) {
        auto lock = selected->lockRect();
        shift = findShift(box, selected->rect.snapRecords, horizontal, forward, points, true);
    } else {
        ZvSnapRecord scratch[4];
        shift = findShift(box, scratch, horizontal, forward, points, true);
    }
    if (shift == 0) return false;
    const int mode = m_state.editMode;
    auto apply = [&](ZvAreaRect &r) {
        if (horizontal)
            r.resizeAlongX(shift, mode);
        else
            r.resizeAlongY(shift, mode);
    };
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
    const int dx = x - m_state.lastPoint[0];
    const int dy = y - m_state.lastPoint[1];
    const int z = zoom();
    {
        auto lock = zone->lockRect();
        hideGuides(zone->rect);
    }

    // A zone dragged from outside the group snaps alone; the group stays put.
    const bool group = m_state.multiSelection.size() >= 2 && m_state.multiSelection.count(zone);
    if (!group) {
        bool alongX = false, positive = false, gathered = false;
        {
            auto lock = zone->lockRect();
            ZvAreaRect &rect = zone->rect;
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
    m_state.lastPoint[0] = x;
    m_state.lastPoint[1] = y;
}
