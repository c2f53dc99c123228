/*
 * Gives layout editing the current scheme's temporary displays and screens. The list methods
 * rebuild their lists on each call, so a change of scheme shows at the next one. With no current
 * scheme the lists are empty, the current area is null and a selection request is dropped. Edits
 * act on an area's own rect, and its centre is refreshed afterwards through changeNotice() or
 * groupMoved().
 */
#include "app/canvas/editing/virtuallayoutvariant.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvareabase.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

namespace {

LayoutVariant::AreaList displaysOf(const ZvScheme &scheme)
{
    LayoutVariant::AreaList list;
    // Null entries are left out, so users of the list can dereference what they get.
    for (const auto &display : scheme.getTempDisplays())
        if (display) list.push_back(display);
    return list;
}

LayoutVariant::AreaList screensOf(const ZvScheme &scheme)
{
    LayoutVariant::AreaList list;
    for (const auto &screen : scheme.getTempScreens())
        if (screen) list.push_back(screen);
    return list;
}

} // namespace

std::vector<LayoutVariant::AreaList> VirtualLayoutVariant::candidateLists() const
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return {};
    return {displaysOf(*scheme), screensOf(*scheme)};
}

std::vector<LayoutVariant::AreaList> VirtualLayoutVariant::snapTargetLists() const
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return {};
    // Screens come first here, the reverse of candidateLists().
    return {screensOf(*scheme), displaysOf(*scheme)};
}

LayoutVariant::AreaPtr VirtualLayoutVariant::currentArea() const
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    return scheme ? scheme->getCurrentDisplay() : nullptr;
}

void VirtualLayoutVariant::select(const AreaPtr &area)
{
    if (const std::shared_ptr<ZvScheme> scheme = getCurScheme()) scheme->selectArea(area);
}

ZvAreaRect &VirtualLayoutVariant::subject(ZvAreaBase &area) const
{
    return area.rect;
}

void VirtualLayoutVariant::changeNotice(const AreaPtr &area)
{
    // A screen's own update also carries a linked output rectangle along.
    if (area) area->updateCenter();
}

void VirtualLayoutVariant::groupMoved(const std::vector<AreaPtr> &members, const AreaPtr &, int)
{
    // Members must be non-null here, while changeNotice() also takes null.
    for (const AreaPtr &member : members) member->updateCenter();
}

void VirtualLayoutVariant::resetSnap(const AreaPtr &area)
{
    if (area) area->resetSnapBounds();
}
