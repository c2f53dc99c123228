// A display's output window frame through its regions, and the display on the virtual
// layout.
#include "scene/zvdisplay.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "foundation/geometryhelpers.h"
#include "scene/areageometry.h"
#include "scene/labeltexture.h"
#include "scene/zvcanvas.h"
#include "scene/zvscreenstencil.h"
#include "scene/zvzone.h"

#include <algorithm>

using namespace overlaydraw;

// Reuses the one canvas for each region in turn by overwriting its view and transform. Those
// values stay on the canvas afterwards, so it must not be one whose view is still needed.
void ZvDisplay::renderRegions(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                              const std::vector<std::shared_ptr<ZvZone>> &zones, const ZvOverlayTextures &overlays)
{
    if (!canvas || !data || !data->m_D3DResource)
        return;
    for (const DisplayRegion &region : regions) {
        // Box edges are whole pixels, so a very thin screen can end up with no width: edges at
        // 10.2 and 10.8 both truncate to 10.
        if (region.width <= 0 || region.height <= 0)
            continue;
        data->m_D3DResource->setViewport(region.x, region.y, static_cast<uint32_t>(region.width),
                                         static_cast<uint32_t>(region.height));
        // The view has to be set before any zone is drawn, since the zones receive only the canvas
        // and no region.
        canvas->viewX = region.x;
        canvas->viewY = region.y;
        canvas->canvasWidth = region.width;
        canvas->canvasHeight = region.height;
        canvas->setViewportHeight(region.height);
        canvas->transform = region.transform;
        for (const std::shared_ptr<ZvZone> &zone : zones) {
            if (!zone)
                continue;
            const ZVRectangle corners = zone->rectSnapshot().corners;
            // The overlap test runs first, and the intersection polygon is computed only for zones
            // that pass it.
            if (!quadsIntersect(region.outputCorners, corners)
                || quadIntersectionPolygon(region.outputCorners, corners).empty())
                continue;
            zone->drawContent(canvas, data);
            const auto element = zone->getElement();
            // Drawn after the zone's content so that the number lies on top of it.
            if (element && element->isDocument() && element->showsPageNumber())
                zone->drawPageNumber(canvas, data, overlays, false);
        }
    }
}

void ZvDisplay::drawAreaLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // The line buffer belongs to the shared render data, not to the display, so it is filled right
    // before the draw that uses it.
    data->m_VB_Lines->setOutline(outlinePoints(*canvas, rectSnapshot().corners));
    drawSolid(*data, *data->m_VB_Lines, kCyan, ZV_TOPOLOGY_LINESTRIP, 5);
}

void ZvDisplay::drawNameLabel(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                              std::vector<ZVRectangle> &drawn)
{
    if (!canvas || !data)
        return;
    const ZvAreaRect area = rectSnapshot();
    std::shared_ptr<ZvD3DTexture> label;
    {
        // The lock covers the check and the creation, so setName() cannot change the name halfway.
        // The local reference then keeps the texture alive if setName() drops it during the
        // drawing below.
        std::lock_guard<std::mutex> guard(labelMutex);
        if (!m_name.empty()) {
            if (!labelTexture) {
                labelTexture = std::make_shared<ZvD3DTexture>(0);
                renderLabelTexture(*data, m_name, *labelTexture, 16);
            }
            label = labelTexture;
        }
    }
    if (!label || label->width() < 1 || label->height() < 1)
        return;
    // In the middle the name would lie under the names of the screens that split the
    // display; a corner is clear of them unless a screen is very small.
    const double zoom = canvas->zoom;
    // Multiplying by the zoom turns pixels into canvas units, so the label keeps its size on
    // screen: at zoom 4, a label 100 pixels wide spans 400 units with a margin of 16.
    const double w = label->width() * zoom, h = label->height() * zoom, margin = 4 * zoom;
    const double left = area.minX() + margin;
    const auto at = [&](double x, double y) {
        ZVRectangle quad;
        quad[0] = {x, y};
        quad[1] = {x + w, y};
        quad[2] = {x + w, y + h};
        quad[3] = {x, y + h};
        return quad;
    };
    const ZVRectangle places[] = {
        at(left, area.minY() + margin), at(left, area.maxY() - margin - h),
        centeredLabelQuad(area.corners, label->width(), label->height(), canvas->zoom, 0)};
    for (const ZVRectangle &quad : places) {
        // Compared in canvas units, so the quads in the list must come from the same zoom. The
        // list must also start empty for each frame, or the display's own earlier quad would block
        // its place.
        if (std::any_of(drawn.begin(), drawn.end(), [&](const ZVRectangle &other) { return quadsIntersect(quad, other); }))
            continue;
        data->m_VB_Texture->setTexturedQuad(canvas->mapPointsToView(quad));
        drawTexturedQuad(*data, *label, true);
        drawn.push_back(quad);
        return;
    }
}
