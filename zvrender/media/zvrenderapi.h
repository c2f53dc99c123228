#pragma once

#include <cstdint>
#include <functional>

// Where a player draws its current picture when it draws itself (ZvAVPlayer::renderVideo):
// target receives the picture as B, G, R, A bytes, rows top first, tightly packed, at the
// player's video surface size.
struct ZvRenderApi
{
    std::function<void(const uint8_t *bgra, int width, int height)> target;
    int buffers = 2;
};
