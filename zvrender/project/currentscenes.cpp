/*
 * Looks up the open project anew on each call to find the scene being edited, or to check both
 * canvas scenes for an element.
 */
#include "project/currentscenes.h"

#include "foundation/canvasselectors.h"
#include "project/zvscheme.h"
#include "scene/zvscence.h"

std::shared_ptr<ZvScence> currentCanvasScene()
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return nullptr;
    return currentCanvasType() != 0 ? scheme->getPreScence() : scheme->getRealScence();
}

bool isElementFreeInCurrentScenes(const std::shared_ptr<ZvElement> &element)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // Without a project there is no scene that could show the element.
    if (!scheme) return true;
    return scheme->getRealScence()->findZonesOfElement(element).empty() &&
           scheme->getPreScence()->findZonesOfElement(element).empty();
}
