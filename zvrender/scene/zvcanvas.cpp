/*
 * Holds the view onto an editing area and turns canvas coordinates into device coordinates, where
 * the surface spans -1 to 1. The view is a top-left point in canvas units plus a zoom that counts
 * units per pixel, so a larger zoom shows more. Zooming, scrolling and fitting change those values
 * first, then pass the zoom to the drawn zones for their handle boxes and recompute the scroll bar
 * state. Output geometry takes another path: setOutputAspect fits the output into the surface, and
 * mapOutputQuadToView applies that fit before the ordinary mapping.
 */
#include "scene/zvcanvas.h"

#include "foundation/xmlvalues.h"
#include "scene/zvarearect.h"
#include "scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace pt = boost::property_tree;

namespace {

// Sizes and ratios of the output: finite, not negative, and as far as a rectangle goes.
constexpr double kSizeHigh = ZvAreaRect::kPointLimit;

double sizeAttr(const pt::wptree &node, const wchar_t *name)
{
    return xmlAttrDouble(node, name, 0.0, 0.0, kSizeHigh);
}

void putSize(pt::wptree &node, const wchar_t *name, double v)
{
    xmlPutDouble(node, name, v, XmlDigits::Float, 0.0, 0.0, kSizeHigh);
}

// The view may stand a canvas area beyond a rectangle's farthest position; what a
// scroll leaves there reads back.
int positionAttr(const pt::wptree &node, const wchar_t *name, int fallback)
{
    const int limit = static_cast<int>(ZvAreaRect::kPointLimit);
    return xmlAttrInt(node, name, fallback, -limit, limit);
}

// The truncating quotient, one more when the division leaves a remainder.
int quotientUp(int a, int b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

// A surface half-size that never divides by zero.
double half(double size)
{
    return size != 0 ? size * 0.5 : 1.0;
}

} // namespace

ZvCanvas::ZvCanvas() : scene(std::make_shared<ZvScence>())
{
    updateZoneHandles();
}

std::shared_ptr<ZvCanvas> ZvCanvas::load(const pt::wptree &node)
{
    auto canvas = std::make_shared<ZvCanvas>();
    canvas->viewX = positionAttr(node, L"viewX", 0);
    canvas->viewY = positionAttr(node, L"viewY", 0);
    canvas->zoom = std::clamp(xmlAttrInt(node, L"scale", 1), kMinZoom, kMaxZoom);
    // The file holds one "initWidth", which stands for both sizes.
    canvas->initWidth = static_cast<float>(sizeAttr(node, L"initWidth"));
    canvas->initHeight = static_cast<float>(sizeAttr(node, L"initWidth"));
    canvas->rate = sizeAttr(node, L"rate");
    canvas->rateInit = static_cast<float>(sizeAttr(node, L"rateInit"));
    canvas->originX = positionAttr(node, L"originX", 0);
    canvas->originY = positionAttr(node, L"originY", 0);
    canvas->canvasOriginX = positionAttr(node, L"canvasOriginX", -4000);
    canvas->canvasOriginY = positionAttr(node, L"canvasOriginY", -4000);
    canvas->globalDisplayStatus = xmlAttrBool(node, L"globalDisplayStatus", true);
    canvas->transform = Mat4::identity();
    if (const auto sceneNode = node.get_child_optional(L"scence"))
        canvas->scene = std::make_shared<ZvScence>(*sceneNode);
    // Has to come after the zoom and the scene are in place, since it hands the one to the zones
    // of the other.
    canvas->updateZoneHandles();
    return canvas;
}

void ZvCanvas::save(pt::wptree &node) const
{
    xmlPutInt(node, L"viewX", viewX);
    xmlPutInt(node, L"viewY", viewY);
    xmlPutInt(node, L"scale", zoom);
    putSize(node, L"initWidth", initWidth);
    // Written again under the same name: the file keeps the height.
    putSize(node, L"initWidth", initHeight);
    putSize(node, L"rate", rate);
    putSize(node, L"rateInit", rateInit);
    xmlPutInt(node, L"originX", originX);
    xmlPutInt(node, L"originY", originY);
    xmlPutBool(node, L"globalDisplayStatus", globalDisplayStatus);
    xmlPutInt(node, L"canvasOriginX", canvasOriginX);
    xmlPutInt(node, L"canvasOriginY", canvasOriginY);
    scene->save(node.add_child(L"scence", pt::wptree()));
}

// ---- Mapping ----

double ZvCanvas::toDeviceX(int x, int vx, int z, double width) const
{
    // The zoom turns units from the view's left edge into pixels, which are then measured in
    // half-widths. With x 400, view 0, zoom 4 and width 200, 100 pixels over 100 give 1, and minus
    // 1 that is 0, the middle.
    return (static_cast<double>(x) - vx) / z / half(width) - 1.0;
}

double ZvCanvas::toDeviceY(int y, int vy, int z, double height, int vpHeight) const
{
    // Device y grows upwards, hence the subtraction. The last term lowers the view when the
    // surface is taller than the viewport: with height 300 and viewport 200, the view's top lands
    // at 1 - 100 / 150, about 0.33, which is 100 pixels below the surface's top.
    return 1.0 - (static_cast<double>(y) - vy) / z / half(height) - (height - vpHeight) / half(height);
}

double ZvCanvas::mapXToView(int x) const
{
    return toDeviceX(x, viewX, zoom, canvasWidth);
}

double ZvCanvas::mapYToView(int y) const
{
    return toDeviceY(y, viewY, zoom, canvasHeight, viewportHeight);
}

ZVRectangle ZvCanvas::mapPointsToView(const ZVRectangle &quad) const
{
    // One reading of the view for all four corners.
    const int vx = viewX, vy = viewY, z = zoom, vpHeight = viewportHeight;
    const double width = canvasWidth, height = canvasHeight;
    ZVRectangle out;
    for (int i = 0; i < 4; ++i) {
        const Vec4f p = transformMatrix4(transform, {static_cast<float>(quad[i].x), static_cast<float>(quad[i].y), 0, 1});
        out[i] = {toDeviceX(truncToInt(p.x), vx, z, width), toDeviceY(truncToInt(p.y), vy, z, height, vpHeight)};
    }
    return out;
}

bool ZvCanvas::hasOutputAspect() const
{
    // Read once, so both tests see the same value. NaN fails the first test and infinity the
    // second.
    const double r = rate;
    return r > 0 && std::isfinite(r);
}

ZVRectangle ZvCanvas::mapOutputQuadToView(const ZVRectangle &quad) const
{
    ZVRectangle out;
    // A canvas read without "rate" has no output aspect until setOutputAspect.
    if (!hasOutputAspect())
        return out;
    const int vx = viewX, vy = viewY, z = zoom, vpHeight = viewportHeight, ox = originX, oy = originY;
    const double width = canvasWidth, height = canvasHeight, iw = initWidth, ih = initHeight, r = rate;
    const float offsetX = static_cast<float>(width >= iw ? (width - iw) * 0.5 : 0.0);
    const float offsetY = static_cast<float>(height >= ih ? (height - ih) * 0.5 : 0.0);
    for (int i = 0; i < 4; ++i) {
        // The rate turns output units into surface units. With 1920 by 1080 fitted into 960 by 800
        // the rate is 2 and the y offset 130, so output point 1920,0 with origin 0,0 becomes
        // 960,130.
        const int sx = truncToInt((quad[i].x - ox) / r + offsetX);
        const int sy = truncToInt((quad[i].y - oy) / r + offsetY);
        out[i] = {toDeviceX(sx, vx, z, width), toDeviceY(sy, vy, z, height, vpHeight)};
    }
    return out;
}

// ---- View ----

void ZvCanvas::clampView(double &x, double &y, int z) const
{
    // The upper limit is applied last and wins when the zoomed viewport is larger than the area; x
    // then ends below canvasOriginX.
    const double lowX = canvasOriginX;
    const double lowY = canvasOriginY;
    const double highX = canvasOriginX + kAreaWidth - static_cast<double>(viewportWidth) * z;
    const double highY = canvasOriginY + kAreaHeight - static_cast<double>(viewportHeight) * z;
    if (x < lowX)
        x = lowX;
    if (y < lowY)
        y = lowY;
    if (x > highX)
        x = highX;
    if (y > highY)
        y = highY;
}

void ZvCanvas::zoomIn()
{
    if (zoom <= kMinZoom)
        return;
    zoom = zoom - 1;
    updateZoneHandles();
    updateScrollRanges();
}

void ZvCanvas::zoomOut()
{
    if (zoom >= kMaxZoom)
        return;
    zoom = zoom + 1;
    updateZoneHandles();
    updateScrollRanges();
}

void ZvCanvas::scrollHorizontally(int steps)
{
    const double z = zoom;
    const double high = canvasOriginX + kAreaWidth - z * viewportWidth;
    // Steps are screen pixels, so they are multiplied by the zoom, and a positive step moves back
    // towards the origin: within the limits, 10 steps at zoom 4 take viewX from 0 to -40.
    viewX = truncToInt(std::min(high, std::max<double>(canvasOriginX, viewX - z * steps)));
    updateZoneHandles();
    updateScrollRanges();
}

void ZvCanvas::scrollVertically(int steps)
{
    const double z = zoom;
    const double high = canvasOriginY + kAreaHeight - z * viewportHeight;
    viewY = truncToInt(std::min(high, std::max<double>(canvasOriginY, viewY - z * steps)));
    updateZoneHandles();
    updateScrollRanges();
}

// Positions count pages from the canvas origin, a started page included. It has to run after the
// view, zoom or viewport changes, since the position setters below read the ranges and remainders
// it leaves.
void ZvCanvas::updateScrollRanges()
{
    scrollPosY = quotientUp(viewY - canvasOriginY, pageHeight);
    scrollPosX = quotientUp(viewX - canvasOriginX, pageWidth);
    int spanX = kAreaWidth - zoom * viewportWidth;
    if (spanX <= 0)
        spanX = 1;
    scrollRangeX = quotientUp(spanX, pageWidth);
    remainderX = spanX % pageWidth;
    int spanY = kAreaHeight - zoom * viewportHeight;
    if (spanY <= 0)
        spanY = 1;
    scrollRangeY = quotientUp(spanY, pageHeight);
    remainderY = spanY % pageHeight;
}

void ZvCanvas::setScrollPosX(int p)
{
    // An echoed position leaves the view alone. Otherwise a view 250 units in, shown as position 3
    // with a page of 100, could jump to 300.
    if (p == scrollPosX)
        return;
    // The last position may stand for part of a page. With page 100 and a span of 250 the range is
    // 3 and the remainder 50, so position 3 gives 200 + 50, the exact end. A position beyond the
    // range is stored without moving the view.
    if (p < scrollRangeX)
        viewX = canvasOriginX + p * pageWidth;
    else if (p == scrollRangeX)
        viewX = remainderX != 0 ? canvasOriginX + (p - 1) * pageWidth + remainderX : canvasOriginX + p * pageWidth;
    qDebug() << "m_nViewX" << viewX.load();
    scrollPosX = p;
}

void ZvCanvas::setScrollPosY(int p)
{
    if (p == scrollPosY)
        return;
    if (p < scrollRangeY)
        viewY = canvasOriginY + p * pageHeight;
    else if (p == scrollRangeY)
        viewY = remainderY != 0 ? canvasOriginY + (p - 1) * pageHeight + remainderY : canvasOriginY + p * pageHeight;
    qDebug() << "m_nViewY: " << viewY.load();
    scrollPosY = p;
}

void ZvCanvas::snapToPage(double x, double y, int &snappedX, int &snappedY) const
{
    const int dx = truncToInt(x) - canvasOriginX;
    const int dy = truncToInt(y) - canvasOriginY;
    // Drops the partial page counted from the origin. With origin -4000, page 300 and x -3250 the
    // distance 750 becomes 600, giving -3400.
    snappedX = canvasOriginX + dx - dx % pageWidth;
    snappedY = canvasOriginY + dy - dy % pageHeight;
}

void ZvCanvas::zoomToFit(double &x, double &y, double width, double height)
{
    // With nothing to fit, a default view is chosen, which depends on whether the canvas starts at
    // a negative x.
    if (width == 0 && height == 0) {
        if (canvasOriginX < 0) {
            zoom = 4;
            viewX = -7 * pageWidth;
            viewY = -7 * pageHeight;
        } else {
            zoom = 8;
            viewX = 0;
            viewY = 0;
        }
    } else {
        bool fitted = false;
        // Tries the closest zoom first and stops at the first whose view holds the whole
        // rectangle. The page snap can put the view's corner before x, so the size alone doesn't
        // decide. With viewport width 800, page 100, origin -4000, x 50 and width 1500, zoom 1
        // covers 800 units and fails, while zoom 2 covers 0 to 1600 and fits in x. The clamped x
        // and y stay in the caller's variables.
        for (int z = 1; z <= 31 && !fitted; ++z) {
            clampView(x, y, z);
            int sx = 0, sy = 0;
            snapToPage(x, y, sx, sy);
            const ZvAxisRect view{static_cast<double>(sx), static_cast<double>(sy),
                                  static_cast<double>(viewportWidth) * z, static_cast<double>(viewportHeight) * z};
            if (rectContains(view, {x, y, width, height})) {
                zoom = z;
                viewX = sx;
                viewY = sy;
                fitted = true;
            }
        }
        if (!fitted) {
            zoom = kMaxZoom;
            x = std::min<double>(std::max<double>(x, canvasOriginX),
                                 canvasOriginX + kAreaWidth - static_cast<double>(viewportWidth) * kMaxZoom);
            y = std::min<double>(std::max<double>(y, canvasOriginY),
                                 canvasOriginY + kAreaHeight - static_cast<double>(viewportHeight) * kMaxZoom);
            int sx = 0, sy = 0;
            snapToPage(x, y, sx, sy);
            viewX = sx;
            viewY = sy;
        }
    }
    updateZoneHandles();
    updateScrollRanges();
    updateZoneHandles();
}

void ZvCanvas::zoomToRect(const ZvAreaRect &rect)
{
    double x = std::min(rect.minX(), 1e9);
    double y = std::min(rect.minY(), 1e9);
    const double width = std::fabs(std::max(rect.maxX(), -1e9) - x);
    const double height = std::fabs(std::max(rect.maxY(), -1e9) - y);
    zoomToFit(x, y, width, height);
}

void ZvCanvas::resetDefaultView()
{
    zoom = 4;
    viewX = -7 * pageWidth;
    viewY = -7 * pageHeight;
    updateZoneHandles();
    updateScrollRanges();
    updateZoneHandles();
}

void ZvCanvas::resetViewPosition()
{
    viewX = 0;
    viewY = 0;
    updateScrollRanges();
}

void ZvCanvas::setViewPosition(int x, int y)
{
    // Stored unclamped and without new scroll ranges; updateScrollRanges is left to the caller.
    viewX = x;
    viewY = y;
}

bool ZvCanvas::setViewportHeight(int pixels)
{
    const bool changed = viewportHeight != pixels;
    viewportHeight = pixels;
    updateScrollRanges();
    return changed;
}

// Unlike the height setter this leaves the scroll ranges alone; setting the width first lets
// setViewportHeight compute them from both sizes.
bool ZvCanvas::setViewportWidth(int pixels)
{
    const bool changed = viewportWidth != pixels;
    viewportWidth = pixels;
    return changed;
}

void ZvCanvas::setCanvasSize(float width, float height)
{
    canvasWidth = width;
    canvasHeight = height;
}

void ZvCanvas::setOrigin(float x, float y)
{
    originX = truncToInt(x);
    originY = truncToInt(y);
}

void ZvCanvas::setCanvasOrigin(int x, int y)
{
    canvasOriginX = x;
    canvasOriginY = y;
}

void ZvCanvas::setOutputAspect(float w, float h)
{
    // An unset rate (a canvas read without one) is recomputed whatever the sizes.
    if (static_cast<double>(w) == initWidth && static_cast<double>(h) == initHeight && hasOutputAspect())
        return;
    const double width = canvasWidth;
    const double height = canvasHeight;
    // Leaves the previous fit untouched and keeps zero out of the divisions below.
    if (h == 0 || w == 0 || width <= 0 || height <= 0)
        return;
    const float aspect = w / h;
    const float surfaceAspect = static_cast<float>(width / height);
    rateInit = aspect;
    // An output wider in shape than the surface takes its full width, a narrower one its full
    // height. For 1920 by 1080 in 960 by 800, 1.78 is above 1.2, so the fit is 960 by 540 and the
    // rate 1080 / 540, so 2.
    if (aspect >= surfaceAspect) {
        initWidth = width;
        initHeight = width / aspect;
        rate = h / initHeight;
    } else {
        initHeight = height;
        initWidth = height * aspect;
        rate = w / initWidth;
    }
}

std::shared_ptr<ZvZone> ZvCanvas::getSelectedZone() const
{
    return scene->getSelectedZone();
}

int ZvCanvas::getCanvasWidth() const
{
    return truncToInt(canvasWidth);
}

int ZvCanvas::getCanvasHeight() const
{
    return truncToInt(canvasHeight);
}

void ZvCanvas::updateZoneHandles()
{
    // One zoom reading serves the whole pass, so a zoom change during the loop can't give the
    // zones different scales.
    const int z = zoom;
    const ZvScence::DrawList drawn = scene->drawListSnapshot();
    for (const auto &zone : *drawn)
        zone->updatePoints(z);
}
