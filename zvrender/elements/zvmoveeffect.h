#pragma once

#include "elements/zveffect.h"

// What both move effects share: the direction code and the step through a pass. Even
// codes 2 to 8 stay at the end of a pass, odd codes 3 to 9 wrap round.
class ZvMoveEffect : public ZvEffect
{
public:
    explicit ZvMoveEffect(int32_t direction);
    void step() override;
    int32_t direction() const { return m_direction; }
    static bool wraps(int32_t direction) { return direction == 3 || direction == 5 || direction == 7 || direction == 9; }

protected:
    // The picture at rest during the stay phase: the previous one when there is one.
    void drawStay(ZvD3DData &data, const PostParams &params);

    int32_t m_direction;
};
