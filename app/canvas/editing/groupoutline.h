#pragma once

#include "zvrender/foundation/zvrectangle.h"

#include <vector>

class ZvCanvas;

// The dotted outline of a rubber band or a multi-selection: one dot every 4 widget
// pixels along the rectangle's edges p0-p1-p2-p3-p0, the rhythm carried across corners,
// as (x, y, 0, 1) device-coordinate points. An edge of no length gets no dots.
std::vector<float> groupOutlineDots(const ZvCanvas &canvas, const ZVRectangle &corners);
