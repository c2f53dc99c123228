#pragma once

// The view maths the editing canvases share: widget pixels to canvas units through the
// canvas's view position and integer zoom, and the 100000 x 50000 unit area a dragged
// point is held in.

#include <functional>

class ZvCanvas;

namespace canvasarea {

constexpr int kWidth = 100000;
constexpr int kHeight = 50000;

// zoom x widget + view.
void widgetToCanvas(const ZvCanvas &canvas, int x, int y, double *outX, double *outY);

// Pulls a dragged point back into the area: a canvas coordinate beyond an edge is set on
// the edge and the widget coordinate moves back by the excess divided by the zoom
// (truncated). True when either axis needed it.
bool clampToArea(const ZvCanvas &canvas, int *widgetX, int *widgetY, double *canvasX, double *canvasY);

// One corrected axis: the low edge first. True when it corrected.
bool clampAxis(int *widget, double *canvas, double low, double high, int zoom);

// A pointer step from `last` to (x, y) as the snapping step takes it: nothing for no
// movement, one step for one axis, and a diagonal as its vertical part first. `last` is
// read again between the two parts, since the first may have moved it.
void splitPointerStep(const int (&last)[2], int x, int y, const std::function<void(int, int)> &step);

} // namespace canvasarea

class ZvAreaRect;

namespace canvasarea {

// The axis-aligned rectangle between the widget points `from` and (x, y), in whole canvas
// units at the canvas's zoom.
void setBandRect(const ZvCanvas &canvas, const int (&from)[2], int x, int y, ZvAreaRect &rect);

} // namespace canvasarea
