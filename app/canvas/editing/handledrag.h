#pragma once

// What a dragged handle does to a rectangle's corners, shared by the zone editor and the
// layout editor: resizing by the eight handles, turned and quarter-turned, and the angle
// the rotate handle points to. Canvas units; corners in ZvAreaRect's order.

#include "zvrender/foundation/zvrectangle.h"

namespace handledrag {

int mod4(int v);

// A turned rectangle (angle not a multiple of 90): the opposite corner or side stays and
// the dragged one follows the pointer along the rectangle's own axes. False, and the
// corners unchanged, when a side would get shorter than the geometry allows.
bool resizeTurned(ZVRectangle &corners, int handle, const ZvPoint &pointer, int angle);

// A quarter-turned rectangle: whether putting handle 0..7 at (x, y) comes closer than gap
// to the corner or side it pulls against.
bool quarterTurnRefused(const ZVRectangle &corners, int handle, double x, double y, double gap);
// Puts handle 0..7 at (x, y): a corner takes the point and its neighbours one coordinate
// each, a side moves its two corners.
void resizeQuarterTurned(ZVRectangle &corners, int handle, double x, double y, int angle);

// The rotate handle's angle for a pointer at (x, y): 0 straight above the centre, growing
// clockwise, plus 360 (callers keep it modulo 360).
int pointerAngle(const ZvPoint &centre, double x, double y);

} // namespace handledrag
