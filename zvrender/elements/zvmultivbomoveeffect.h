#pragma once

#include "elements/zvmoveeffect.h"

#include <array>

// Slides the previous picture out of the zone while the current one slides in, each in a
// quad of its own (codes 2 and 3 to the left, 4 and 5 upwards), without scaling either.
class ZvMultiVboMoveEffect : public ZvMoveEffect
{
public:
    explicit ZvMultiVboMoveEffect(int32_t direction);
    bool draw(ZvD3DData &data, const PostParams &params) override;

    // Four vertices of x, y, z, w, u, v.
    using Quad = std::array<float, 24>;
    // The outgoing and incoming quads at progress p for the zone corners top-left,
    // top-right, bottom-left, bottom-right (x, y each); false for a code without motion.
    static bool quads(int32_t direction, double p, const double corners[4][2], Quad &outgoing, Quad &incoming);
};
