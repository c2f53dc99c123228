/*
 * Copies an area's subject rectangle under its lock, for reading afterwards without it.
 */
#include "app/canvas/editing/layoutvariant.h"

#include "zvrender/scene/zvareabase.h"

LayoutVariant::~LayoutVariant() = default;

ZvAreaRect LayoutVariant::subjectSnapshot(const AreaPtr &area) const
{
    auto lock = area->lockGeometry();
    return subject(*area);
}
