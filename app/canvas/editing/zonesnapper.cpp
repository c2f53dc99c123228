#include "app/canvas/editing/zonesnapper.h"

#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/scene/sceneproject.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <array>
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
    auto guide = [&](bool x, int boxCorner, double distance, const ZvPoint &target) {
        ZvSnapRecord &g = guides[box.corner[boxCorner]];
        double &nearest = x ? g.alignXDistance : g.alignYDistance;
        if (distance < nearest) {
            nearest = distance;
            (x ? g.alignXPoint : g.alignYPoint) = target;
        }
    };
    auto level = [&](double edge, double t) {
        return exactLevel ? edge == t : std::fabs(edge - t) <= std::fabs(edge) * DBL_EPSILON;
    };

    // The box's two x edges (left, right) or y edges (top, bottom), each with its two
    // corners ordered from the other axis's low side to its high side.
    struct Edge
    {
        double at;
        int corners[2];
    };
    auto edgesOf = [&](bool xEdges) {
        return xEdges ? std::array<Edge, 2>{{{box.minX, {TL, BL}}, {box.maxX, {TR, BR}}}}
                      : std::array<Edge, 2>{{{box.minY, {TL, TR}}, {box.maxY, {BL, BR}}}};
    };
    // Both corners of an x edge take a vertical guide to the target, those of a y edge a
    // horizontal one, each at its distance along the edge.
    auto guideEdge = [&](bool xEdge, const Edge &edge, const ZvPoint &t) {
        const double along = xEdge ? t.y : t.x;
        const double low = xEdge ? box.minY : box.minX;
        const double high = xEdge ? box.maxY : box.maxX;
        guide(xEdge, edge.corners[0], std::fabs(along - low), t);
        guide(xEdge, edge.corners[1], std::fabs(along - high), t);
    };
    auto coordinate = [](bool x, const ZvPoint &t) { return x ? t.x : t.y; };

    // Targets level with an edge across the motion only show that they line up.
    double best = limit;
    const bool levelX = !horizontal;
    for (const ZvPoint &t : points) {
        for (const Edge &edge : edgesOf(levelX)) {
            const double target = coordinate(levelX, t);
            if (!level(edge.at, target) || !isWithinSnapDistance(edge.at, target, z)) continue;
            const double d = target - edge.at;
            best = minByMagnitude(best, d);
            if (best == d) guideEdge(levelX, edge, t);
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
    for (const ZvPoint &t : points)
        for (const Edge &edge : edgesOf(horizontal))
            if (consider(edge.at, coordinate(horizontal, t))) guideEdge(horizontal, edge, t);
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
