/*
 * Chooses between the open project's two canvas scenes by the current canvas type.
 */
#include "project/canvasscene.h"

#include "foundation/canvasselectors.h"
#include "project/zvscheme.h"

std::shared_ptr<ZvScence> currentCanvasScene()
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return nullptr;
    return currentCanvasType() != 0 ? scheme->getPreScence() : scheme->getRealScence();
}
