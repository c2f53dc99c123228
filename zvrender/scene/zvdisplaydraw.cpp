// A display's output window frame through its regions, and the display on the virtual
// layout.
#include "scene/zvdisplay.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "scene/areageometry.h"
#include "scene/labeltexture.h"
#include "scene/zvcanvas.h"
#include "scene/zvscreenstencil.h"
#include "scene/zvzone.h"

using namespace overlaydraw;

void ZvDisplay::renderRegions(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                              const std::vector<std::shared_ptr<ZvZone>> &zones, const ZvOverlayTextures &overlays)
{
    if (!canvas || !data || !data->m_D3DResource)
        return;
    for (const DisplayRegion &region : regions) {
        if (region.width <= 0 || region.height <= 0)
            continue;
        data->m_D3DResource->setViewport(region.x, region.y, static_cast<uint32_t>(region.width),
                                         static_cast<uint32_t>(region.height));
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
            if (!quadsIntersect(region.outputCorners, corners)
                || quadIntersectionPolygon(region.outputCorners, corners).empty())
                continue;
            zone->drawContent(canvas, data);
            const auto element = zone->getElement();
            if (element && element->isDocument() && element->showsPageNumber())
                zone->drawPageNumber(canvas, data, overlays, false);
        }
    }
}

void ZvDisplay::drawAreaLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    const ZvAreaRect area = rectSnapshot();
    std::shared_ptr<ZvD3DTexture> label;
    {
        std::lock_guard<std::mutex> guard(labelMutex);
        if (!m_name.empty()) {
            if (!labelTexture) {
                labelTexture = std::make_shared<ZvD3DTexture>(0);
                renderLabelTexture(*data, m_name, *labelTexture, 16);
            }
            label = labelTexture;
        }
    }
    if (label && label->width() > 0 && label->height() > 0) {
        // Upright whatever the rectangle's angle.
        const ZVRectangle quad = centeredLabelQuad(area.corners, label->width(), label->height(), canvas->zoom, 0);
        data->m_VB_Texture->setTexturedQuad(canvas->mapPointsToView(quad));
        drawTexturedQuad(*data, *label, true);
    }
    data->m_VB_Lines->setOutline(outlinePoints(*canvas, area.corners));
    drawSolid(*data, *data->m_VB_Lines, kCyan, ZV_TOPOLOGY_LINESTRIP, 5);
}
