/*
 * Converts widget pixels to canvas units, holds a dragged point inside the area with its pixel and
 * unit values kept in step, and breaks a diagonal pointer step into one step per axis.
 */
#include "app/canvas/editing/canvasarea.h"

#include "zvrender/scene/zvcanvas.h"

namespace canvasarea {

void widgetToCanvas(const ZvCanvas &canvas, int x, int y, double *outX, double *outY)
{
    const int zoom = canvas.getZoom();
    *outX = double(zoom) * x + canvas.getViewX();
    *outY = double(zoom) * y + canvas.getViewY();
}

bool clampAxis(int *widget, double *canvas, double low, double high, int zoom)
{
    double edge = 0;
    // At zoom 10, a coordinate of 100250 against a high edge of 100000 is 250 units over, so the
    // widget value drops by 25 and the coordinate becomes 100000.
    if (*canvas < low)
        edge = low;
    else if (*canvas > high)
        edge = high;
    else
        return false;
    *widget = int(*widget - (*canvas - edge) / zoom);
    *canvas = edge;
    return true;
}

bool clampToArea(const ZvCanvas &canvas, int *widgetX, int *widgetY, double *canvasX, double *canvasY)
{
    const int zoom = canvas.getZoom();
    const double ox = canvas.canvasOriginX;
    const double oy = canvas.canvasOriginY;
    bool corrected = clampAxis(widgetX, canvasX, ox, ox + kWidth, zoom);
    // The call stands left of the || so that y is corrected even when x already was.
    corrected = clampAxis(widgetY, canvasY, oy, oy + kHeight, zoom) || corrected;
    return corrected;
}

void splitPointerStep(const int (&last)[2], int x, int y, const std::function<void(int, int)> &step)
{
    // These copies keep the starting point, because step may change last before the second part is
    // checked.
    const int lx = last[0];
    const int ly = last[1];
    if (x == lx && y == ly) return;
    if (x == lx || y == ly) {
        step(x, y);
        return;
    }
    step(lx, y);
    if (last[0] != x || last[1] != y) step(x, y);
}

} // namespace canvasarea

#include "zvrender/scene/zvarearect.h"

#include <algorithm>
#include <cmath>

namespace canvasarea {

void setBandRect(const ZvCanvas &canvas, const int (&from)[2], int x, int y, ZvAreaRect &rect)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    widgetToCanvas(canvas, from[0], from[1], &ax, &ay);
    widgetToCanvas(canvas, x, y, &bx, &by);
    rect.setRect(int(std::min(ax, bx)), int(std::min(ay, by)), uint32_t(std::trunc(std::fabs(bx - ax))),
                 uint32_t(std::trunc(std::fabs(by - ay))), canvas.getZoom());
}

} // namespace canvasarea
