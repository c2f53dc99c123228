#pragma once

#include "elements/zveffect.h"

// Shows the picture at rest; reports the end of a pass every `travel` frames.
class ZvStaticEffect : public ZvEffect
{
public:
    ZvStaticEffect();
    bool draw(ZvD3DData &data, const PostParams &params) override;
    void step() override;
};
