#pragma once

#include "elements/zvmoveeffect.h"

// Moves the picture inside the zone's own quad by shifting its texture coordinates; the
// caller binds the wrapping sampler for the draw.
class ZvSingleVboMoveEffect : public ZvMoveEffect
{
public:
    explicit ZvSingleVboMoveEffect(int32_t direction);
    bool draw(ZvD3DData &data, const PostParams &params) override;

    // The texture offsets of the previous and the current picture at progress p.
    static void offsets(int32_t direction, float p, float previous[2], float current[2]);
};
