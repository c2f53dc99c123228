#include "canvasselectors.h"

#include "project/zvscheme.h"

#include <atomic>

namespace {
std::atomic<int> canvasType{0};
std::atomic<int> playerType{1};
} // namespace

void setCurrentCanvasType(int type)
{
    canvasType.store(type);
}

int currentCanvasType()
{
    return canvasType.load();
}

std::shared_ptr<ZvScence> currentCanvasScene()
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return nullptr;
    return currentCanvasType() != 0 ? scheme->getPreScence() : scheme->getRealScence();
}

void setVideoPlayerType(int type)
{
    playerType.store(type);
}

int videoPlayerType()
{
    return playerType.load();
}
