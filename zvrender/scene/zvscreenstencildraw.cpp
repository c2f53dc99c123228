// An output screen on the virtual layout, the real-output layout and the scene canvases.
#include "scene/zvscreenstencil.h"

#include "foundation/stencilpalette.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "foundation/geometryhelpers.h"
#include "scene/areageometry.h"
#include "scene/labeltexture.h"
#include "scene/overlaydraw.h"
#include "scene/zvcanvas.h"

#include <algorithm>

using namespace overlaydraw;

namespace {

// Shared by the area label and the output label, so both are rendered at the same size.
constexpr int kLabelSize = 16;

} // namespace

void ZvScreenStencil::buildVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer)
{
    // The handle comes from the output rectangle, not from the area, and is mapped to the view of
    // the given canvas.
    buffer.setTexturedQuad(canvas.mapPointsToView(outputRectSnapshot().handleBoxes[ZvAreaRect::kRotateHandle]));
}

std::shared_ptr<ZvD3DTexture> ZvScreenStencil::renderOutputLabel(ZvD3DData &data)
{
    // Held through the rendering, so two render loops cannot both make the texture and setName()
    // cannot change m_name halfway. m_name is read directly because getName() would lock the same
    // mutex again.
    std::lock_guard<std::mutex> guard(labelMutex);
    if (!outputLabelTexture) {
        // Kept even when the name renders to nothing, so that it is not tried every frame.
        outputLabelTexture = std::make_shared<ZvD3DTexture>(0);
        renderLabelTexture(data, m_name, *outputLabelTexture, kLabelSize);
    }
    // The returned pointer keeps the texture alive for the caller even if setName() drops it
    // meanwhile.
    return outputLabelTexture;
}

bool ZvScreenStencil::labelQuad(const ZvCanvas &canvas, const std::shared_ptr<ZvD3DTexture> &label,
                                const ZvAreaRect &area, ZVRectangle &quad)
{
    // Covers both a missing texture and one left without a size by a name that rendered to
    // nothing; quad is then left as it was.
    if (!label || label->width() < 1 || label->height() < 1)
        return false;
    quad = centeredLabelQuad(area.corners, label->width(), label->height(), canvas.zoom, area.angle);
    return true;
}

void ZvScreenStencil::drawLabel(const ZvCanvas &canvas, ZvD3DData &data, const std::shared_ptr<ZvD3DTexture> &label,
                                const ZvAreaRect &area)
{
    ZVRectangle quad;
    if (!labelQuad(canvas, label, area, quad))
        return;
    // The quad buffer is shared by the drawing methods, so it is filled right before the draw that
    // uses it.
    data.m_VB_Texture->setTexturedQuad(canvas.mapPointsToView(quad));
    drawTexturedQuad(data, *label, true);
}

// Uses the same texture and rectangle as drawOutputLabel(), so the two agree while name and
// geometry stay unchanged. It may have to render the label first, which is why it needs the device
// data.
bool ZvScreenStencil::outputLabelQuad(const ZvCanvas &canvas, ZvD3DData &data, ZVRectangle &quad)
{
    return labelQuad(canvas, renderOutputLabel(data), outputRectSnapshot(), quad);
}

void ZvScreenStencil::drawLayoutOutline(const ZvCanvas &canvas, ZvD3DData &data, const ZvAreaRect &area, uint32_t rgb)
{
    data.m_VB_Lines->setOutline(outlinePoints(canvas, area.corners));
    // Each byte of 0xRRGGBB becomes a fraction of 255: 0xFF8000 gives red 1.0, green 128/255,
    // about 0.5, and blue 0.
    const ZvColour colour{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
    // A line strip needs five points to close four sides, the last one returning to the first
    // corner.
    drawSolid(data, *data.m_VB_Lines, colour, ZV_TOPOLOGY_LINESTRIP, 5);
}

void ZvScreenStencil::drawAreaLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                                     std::vector<ZVRectangle> &drawn)
{
    if (!canvas || !data)
        return;
    if (showName) {
        // Only the pointer is fetched under the lock; the quad test and the drawing run after its
        // release. With an empty name it stays null and labelQuad() refuses it.
        std::shared_ptr<ZvD3DTexture> label;
        {
            std::lock_guard<std::mutex> guard(labelMutex);
            if (!m_name.empty()) {
                if (!areaLabelTexture) {
                    // Stored before rendering, so a name that renders to nothing is not tried
                    // again at every draw.
                    areaLabelTexture = std::make_shared<ZvD3DTexture>(0);
                    renderLabelTexture(*data, m_name, *areaLabelTexture, kLabelSize);
                }
                label = areaLabelTexture;
            }
        }
        ZVRectangle quad;
        if (labelQuad(*canvas, label, rectSnapshot(), quad)
            && std::none_of(drawn.begin(), drawn.end(), [&](const ZVRectangle &other) { return quadsIntersect(quad, other); })) {
            data->m_VB_Texture->setTexturedQuad(canvas->mapPointsToView(quad));
            drawTexturedQuad(*data, *label, true);
            // Only a label really drawn is added, so a skipped one does not block later screens.
            // When two names overlap, the screen drawn first keeps its label.
            drawn.push_back(quad);
        }
    }
    // The virtual layout takes no palette colour of its own.
    const uint32_t rgb = color;
    // While the colour is still 0 no outline is drawn; once drawOutputLayout() has picked one, it
    // is used here too.
    if (rgb != 0)
        drawLayoutOutline(*canvas, *data, rectSnapshot(), rgb);
}

void ZvScreenStencil::drawOutputLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // One snapshot serves the label and the outline, so they match even if the screen is moved
    // during the draw.
    const ZvAreaRect output = outputRectSnapshot();
    // getName() has released labelMutex by the time renderOutputLabel() takes it, so the two calls
    // do not block each other.
    if (showName && !getName().empty())
        drawLabel(*canvas, *data, renderOutputLabel(*data), output);
    uint32_t rgb = color;
    if (rgb == 0) {
        rgb = static_cast<uint32_t>(nextStencilColor());
        // Stored so that later frames keep this colour instead of taking the next one from the
        // palette.
        color = rgb;
    }
    drawLayoutOutline(*canvas, *data, output, rgb);
}

void ZvScreenStencil::drawOutputHandles(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    drawHandleBoxes(outputRectSnapshot(), *canvas, *data);
}

int ZvScreenStencil::buildOutputSnapGuideVertices(const ZvCanvas &canvas, bool useGiven, const ZVRectangle &points,
                                                  ZvD3DBuffer &buffer)
{
    // The given points count only with useGiven; otherwise a null pointer is passed and the
    // argument is ignored.
    const int count =
        writeGuideVertices(canvas, snapGuidePoints(outputRectSnapshot(), useGiven ? &points : nullptr), buffer);
    outputGuideCount = count;
    return count;
}

void ZvScreenStencil::drawOutputSnapGuides(const std::shared_ptr<ZvCanvas> &canvas, bool useGiven,
                                           const ZVRectangle &points, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // The argument is evaluated before the call, so the line buffer is filled before it is drawn.
    // The returned count is used, not outputGuideCount, which another render loop may have changed
    // since.
    drawGuideLines(*data, buildOutputSnapGuideVertices(*canvas, useGiven, points, *data->m_VB_Lines));
}

void ZvScreenStencil::fillOutputArea(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // A dark grey with an alpha of 0.3, unlike the opaque fill of fillOutputMask().
    fillQuad(*data, canvas->mapPointsToView(outputRectSnapshot().corners), ZvColour{0.1f, 0.1f, 0.1f, 0.3f});
}

void ZvScreenStencil::drawOutputFrame(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    data->m_VB_Lines->setOutline(outlinePoints(*canvas, outputRectSnapshot().corners));
    // The frame is white whatever colour the layouts use for this screen.
    drawSolid(*data, *data->m_VB_Lines, kWhite, ZV_TOPOLOGY_LINESTRIP, 5);
}

void ZvScreenStencil::drawOutputLabel(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // showName is not consulted, and an empty name needs no check here because drawLabel() skips a
    // texture without a size.
    drawLabel(*canvas, *data, renderOutputLabel(*data), outputRectSnapshot());
}

void ZvScreenStencil::fillOutputMask(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // Maps through the canvas's output mapping, where fillOutputArea() uses the view mapping, so
    // the two quads need not coincide.
    fillQuad(*data, canvas->mapOutputQuadToView(outputRectSnapshot().corners),
             ZvColour{0.09375f, 0.11328125f, 0.140625f, 1.0f});
}
