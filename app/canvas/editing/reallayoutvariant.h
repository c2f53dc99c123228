#pragma once

#include "app/canvas/editing/layoutvariant.h"

// The screen layout canvas: the temporary screens by their output rectangles, which may
// also be turned; the current area is the project's current screen.
class RealLayoutVariant : public LayoutVariant
{
public:
    std::vector<AreaList> candidateLists() const override;
    std::vector<AreaList> snapTargetLists() const override { return candidateLists(); }
    AreaPtr currentArea() const override;
    void select(const AreaPtr &area) override;
    ZvAreaRect &subject(ZvAreaBase &area) const override;
    void changeNotice(const AreaPtr &area) override;
    void groupMoved(const std::vector<AreaPtr> &members, const AreaPtr &current, int zoom) override;
    void resetSnap(const AreaPtr &area) override;
    int handleBoxes() const override { return 9; }
    void setAngle(int degrees) override;
};
