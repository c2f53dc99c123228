/*
 * Ties layout editing to the current scheme: the screens come from it, edits go to each screen's
 * output rectangle, and without a scheme the lists are empty and selecting does nothing.
 */
#include "app/canvas/editing/reallayoutvariant.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscreenstencil.h"

namespace {

std::shared_ptr<ZvScreenStencil> asScreen(const LayoutVariant::AreaPtr &area)
{
    // Null and areas of another kind give null, so the unchecked cast only ever sees a screen.
    return area && area->getKind() == ZvAreaBase::kScreen ? std::static_pointer_cast<ZvScreenStencil>(area) : nullptr;
}

} // namespace

std::vector<LayoutVariant::AreaList> RealLayoutVariant::candidateLists() const
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return {};
    AreaList screens;
    for (const auto &screen : scheme->getTempScreens())
        if (screen) screens.push_back(screen);
    return {screens};
}

LayoutVariant::AreaPtr RealLayoutVariant::currentArea() const
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    return scheme ? scheme->getCurrentScreen() : nullptr;
}

void RealLayoutVariant::select(const AreaPtr &area)
{
    if (const std::shared_ptr<ZvScheme> scheme = getCurScheme()) scheme->selectAreaQuiet(asScreen(area));
}

ZvAreaRect &RealLayoutVariant::subject(ZvAreaBase &area) const
{
    // The kind is not checked here: the caller must pass a screen, or the reference points into
    // the wrong type.
    return static_cast<ZvScreenStencil &>(area).outputRect;
}

void RealLayoutVariant::changeNotice(const AreaPtr &area)
{
    if (const auto screen = asScreen(area)) screen->updateOutputCenter();
}

void RealLayoutVariant::groupMoved(const std::vector<AreaPtr> &members, const AreaPtr &current, int zoom)
{
    // Each member's lock ends with its turn, before the notice goes out. Members must not be null,
    // while a null current area merely skips the notice.
    for (const AreaPtr &member : members) {
        auto lock = member->lockGeometry();
        ZvAreaRect &rect = subject(*member);
        rect.updateCenter();
        rect.updatePoints(zoom);
    }
    changeNotice(current);
}

void RealLayoutVariant::resetSnap(const AreaPtr &area)
{
    if (const auto screen = asScreen(area)) screen->resetOutputSnap();
}

void RealLayoutVariant::setAngle(int degrees)
{
    if (const auto screen = asScreen(currentArea())) screen->setOutputAngle(degrees);
}
