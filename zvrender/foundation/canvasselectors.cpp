/*
 * Keeps both selectors in atomics, so any thread can read a whole value without taking a lock.
 */
#include "canvasselectors.h"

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

void setVideoPlayerType(int type)
{
    playerType.store(type);
}

int videoPlayerType()
{
    return playerType.load();
}
