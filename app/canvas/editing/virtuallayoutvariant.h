#pragma once

#include "app/canvas/editing/layoutvariant.h"

// The mapping canvas: the temporary displays and, over them, the temporary screens, each
// by its own rectangle; the current area is the project's current display-side area.
class VirtualLayoutVariant : public LayoutVariant
{
public:
    std::vector<AreaList> candidateLists() const override;
    std::vector<AreaList> snapTargetLists() const override;
    AreaPtr currentArea() const override;
    void select(const AreaPtr &area) override;
    ZvAreaRect &subject(ZvAreaBase &area) const override;
    void changeNotice(const AreaPtr &area) override;
    void groupMoved(const std::vector<AreaPtr> &members, const AreaPtr &current, int zoom) override;
    void resetSnap(const AreaPtr &area) override;
    int handleBoxes() const override { return 8; }
    void setAngle(int) override {}
};
