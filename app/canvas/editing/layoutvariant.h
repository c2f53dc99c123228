#pragma once

#include <memory>
#include <vector>

class ZvAreaBase;
class ZvAreaRect;

// What the two layout canvases of screen management do differently: which areas they
// show and in which order they are searched, which rectangle of an area they show and
// edit (the subject rectangle), which area is current and how it is selected, and what
// is told after a change. The layout editor and snapper work through this alone.
// GUI thread only.
class LayoutVariant
{
public:
    using AreaPtr = std::shared_ptr<ZvAreaBase>;
    using AreaList = std::vector<AreaPtr>;

    virtual ~LayoutVariant();

    // The candidate areas as lists in search order (a later list wins a tie).
    virtual std::vector<AreaList> candidateLists() const = 0;
    // The areas whose corners a dragged rectangle snaps to, in search order.
    virtual std::vector<AreaList> snapTargetLists() const = 0;
    virtual AreaPtr currentArea() const = 0;
    virtual void select(const AreaPtr &area) = 0;
    // The rectangle this canvas shows of the area; the caller holds its geometry lock.
    virtual ZvAreaRect &subject(ZvAreaBase &area) const = 0;
    // After the subject rectangle moved: its centre again, and the notice of the change.
    virtual void changeNotice(const AreaPtr &area) = 0;
    // After a group step: every member's rectangle and the notices.
    virtual void groupMoved(const std::vector<AreaPtr> &members, const AreaPtr &current, int zoom) = 0;
    // At the end of a gesture: guides and gathered pull cleared.
    virtual void resetSnap(const AreaPtr &area) = 0;
    // How many handle boxes the current area offers (8 without the rotate handle).
    virtual int handleBoxes() const = 0;
    // The rotate handle's angle for the current area.
    virtual void setAngle(int degrees) = 0;

    // A copy of the subject rectangle, taken under the area's lock.
    ZvAreaRect subjectSnapshot(const AreaPtr &area) const;
};
