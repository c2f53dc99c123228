// What a zone draws each frame: its element's picture and the editing overlays.
#include "scene/zvzone.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "scene/areageometry.h"
#include "scene/zvcanvas.h"

using namespace overlaydraw;

// Writes the vertices of a zone's picture and editing overlays into the render data's reusable
// buffers and draws them from there, so a buffer has to be filled immediately before the draw that
// reads it. Content passes through drawMappedContent, which chooses a fitted or stretched quad,
// and then renderElement, which hands the filled buffer to the element. Overlays take their shapes
// from the build methods or the layout methods and go to the helpers of overlaydraw. Geometry
// stays in canvas units until the last step, where the mapping turns it into the editing view or
// output space.
ZVRectangle ZvQuadMapping::operator()(const ZVRectangle &quad) const
{
    return output ? canvas.mapOutputQuadToView(quad) : canvas.mapPointsToView(quad);
}

// ---- Content ----

bool ZvZone::renderElement(const std::shared_ptr<ZvD3DData> &data, int canvasIndex,
                           const std::shared_ptr<ZvElement> &e)
{
    // By now drawMappedContent or drawContentInQuad has written the quad. Returning false here
    // only leaves it undrawn, and the next content draw overwrites it.
    if (!mediaAvailable || !e)
        return false;
    // The colour values are separate atomics read one by one, so an edit during this call can show
    // some new and some old values for one frame.
    return e->render(data->m_VB_Texture, data, canvasIndex, transparencyValue, brightness, saturability, contrast);
}

bool ZvZone::drawMappedContent(const ZvQuadMapping &map, const std::shared_ptr<ZvD3DData> &data, int canvasIndex,
                               bool withMargins, const std::shared_ptr<ZvElement> &element)
{
    ZvD3DBuffer &content = *data->m_VB_Texture;
    ZvMargins margins;
    // The margins come from the element passed in, not from a new read of the zone, so they belong
    // to the element that is rendered below.
    const bool cropped = withMargins && contentMargins(element.get(), margins);
    // A null crop is how the quad builders are told not to inset. Margins that are all 0 also end
    // up here as null, because contentMargins returns false for them.
    const ZvMargins *crop = cropped ? &margins : nullptr;
    // A cropped element fills the uncropped area with its background colour.
    if (keepsProportion(element.get())) {
        // Only a cropped element needs the second quad: m_VB_Position gets the full fitted area,
        // m_VB_Texture the smaller cropped one.
        if (cropped) data->m_VB_Position->setQuad(map(fittedQuad()));
        buildFittedCroppedQuad(map, content, crop);
    } else {
        // Read once, so that the background quad and the picture quad start from the same corners
        // even if the GUI thread moves the zone in between.
        const ZVRectangle corners = cornersSnapshot();
        if (cropped) data->m_VB_Position->setQuad(map(corners));
        buildStretchedQuad(map, content, crop, corners);
    }
    return renderElement(data, canvasIndex, element);
}

bool ZvZone::drawContent(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    return drawContent(canvas, data, getElement());
}

bool ZvZone::drawContent(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                         const std::shared_ptr<ZvElement> &element)
{
    // Hidden zones stop here, before a buffer is touched. The output and plain variants skip this
    // test on purpose and draw whatever displayStatus says.
    if (!displayStatus || !canvas || !data)
        return false;
    return drawMappedContent(ZvQuadMapping{*canvas, false}, data, canvasType, true, element);
}

bool ZvZone::drawContentInQuad(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                               const ZVRectangle &quad)
{
    if (!displayStatus || !canvas || !data)
        return false;
    // The given quad is filled as it is: the null margins switch cropping off, and the element's
    // proportions are not consulted.
    buildStretchedQuad(ZvQuadMapping{*canvas, false}, *data->m_VB_Texture, nullptr, quad);
    return renderElement(data, canvasType, getElement());
}

void ZvZone::drawContentForOutput(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // The element is drawn under outputCanvasIndex, not canvasType, so a program zone of type 3
    // draws with index 0.
    drawMappedContent(ZvQuadMapping{*canvas, true}, data, outputCanvasIndex(), true, getElement());
}

void ZvZone::drawContentPlain(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // Passing false for the margins removes the crop but not the fitting: an element that keeps
    // its proportions still gets its fitted quad.
    drawMappedContent(ZvQuadMapping{*canvas, false}, data, outputCanvasIndex(), false, getElement());
}

// ---- Quad builders ----

void ZvZone::buildStretchedQuad(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZvMargins *margins,
                                const ZVRectangle &quad)
{
    // The inset is made in canvas units before the mapping, so margins are scaled and moved
    // together with the corners.
    buffer.setTexturedQuad(map(stretchedQuad(margins, quad)));
}

void ZvZone::buildFittedQuad(const ZvQuadMapping &map, ZvD3DBuffer &buffer)
{
    buffer.setTexturedQuad(map(fittedQuad()));
}

void ZvZone::buildFittedQuadInTarget(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZVRectangle &target)
{
    buffer.setTexturedQuad(map(fittedQuadInTarget(target)));
}

void ZvZone::buildFittedCroppedQuad(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZvMargins *margins)
{
    buffer.setTexturedQuad(map(fittedCroppedQuad(margins)));
}

void ZvZone::buildFittedCroppedQuadInTarget(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZvMargins *margins,
                                            const ZVRectangle &target)
{
    buffer.setTexturedQuad(map(fittedCroppedQuadInTarget(margins, target)));
}

void ZvZone::buildOutputQuadVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer)
{
    // Takes the zone's full rectangle, with neither fitting nor margins.
    buffer.setTexturedQuad(canvas.mapOutputQuadToView(rectSnapshot().corners));
}

void ZvZone::buildHandleVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer, int number)
{
    // The range test protects the array index below: number 1 reads box 0 and number 8 reads box
    // 7. On return the buffer keeps its former vertices.
    if (!selected || number < 1 || number > 8)
        return;
    buffer.setQuad(canvas.mapPointsToView(rectSnapshot().handleBoxes[number - 1]));
}

void ZvZone::buildBorderVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer)
{
    buffer.setOutline(canvas.mapPointsToView(rectSnapshot().corners));
}

int ZvZone::buildSnapGuideVertices(const ZvCanvas &canvas, bool useGiven, const ZVRectangle &quad,
                                   ZvD3DBuffer &buffer)
{
    // A null pointer makes the guides start from the zone's own corners. The count returned is
    // what drawGuideLines needs to know how much of the buffer to draw.
    return writeGuideVertices(canvas, snapGuidePoints(rectSnapshot(), useGiven ? &quad : nullptr), buffer);
}

void ZvZone::buildRotateHandleVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer)
{
    buffer.setTexturedQuad(canvas.mapPointsToView(rectSnapshot().handleBoxes[ZvAreaRect::kRotateHandle]));
}

// ---- Editing overlays ----

void ZvZone::drawOutline(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!displayStatus || !canvas || !data)
        return;
    buildBorderVertices(*canvas, *data->m_VB_Lines);
    // A line strip needs five vertices to close a four-sided outline: the four corners and the
    // first one again.
    drawSolid(*data, *data->m_VB_Lines, kCyan, ZV_TOPOLOGY_LINESTRIP, 5);
}

void ZvZone::drawHandles(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!displayStatus || !selected || !canvas || !data)
        return;
    // The boxes share one buffer, so each is drawn before the next overwrites it.
    for (int number = 1; number <= 8; ++number) {
        buildHandleVertices(*canvas, *data->m_VB_Lines, number);
        drawSolid(*data, *data->m_VB_Lines, kCyan, ZV_TOPOLOGY_TRIANGLESTRIP, 4);
    }
}

void ZvZone::drawSnapGuides(const std::shared_ptr<ZvCanvas> &canvas, bool useGiven, const ZVRectangle &quad,
                            const std::shared_ptr<ZvD3DData> &data)
{
    if (!displayStatus || !canvas || !data)
        return;
    // The argument is evaluated first, so the vertices are in m_VB_Lines before drawGuideLines
    // runs.
    drawGuideLines(*data, buildSnapGuideVertices(*canvas, useGiven, quad, *data->m_VB_Lines));
}

void ZvZone::drawRotateIcon(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                            const std::shared_ptr<ZvD3DTexture> &icon)
{
    if (!displayStatus || !selected || !icon || !canvas || !data)
        return;
    buildRotateHandleVertices(*canvas, *data->m_VB_Texture);
    drawTexturedQuad(*data, *icon, false);
}

void ZvZone::drawFrameRate(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                           const ZvOverlayTextures &overlays, const std::vector<ZVRectangle> &labels)
{
    if (!displayStatus || overlays.empty() || !canvas || !data)
        return;
    ZvFrameRateCells cells;
    if (!frameRateCells(canvas->zoom, cells, labels))
        return;
    const std::pair<const ZVRectangle *, int> digits[] = {{&cells.tens, cells.tensDigit},
                                                          {&cells.units, cells.unitsDigit}};
    for (const auto &[cell, digit] : digits) {
        // Entry 0 is not a digit: digit 0 is entry 1 and digit 9 is entry 10, the numbering
        // pageNumberLayout uses too. A missing texture skips that digit only.
        ZvD3DTexture *texture = overlayEntry(overlays, digit + 1);
        if (!texture)
            continue;
        data->m_VB_Texture->setTexturedQuad(canvas->mapPointsToView(*cell));
        drawTexturedQuad(*data, *texture, false);
    }
}

void ZvZone::drawPageNumber(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                            const ZvOverlayTextures &overlays, bool output)
{
    // Without an element the layout has no cells and a default box, which must not be filled.
    if (!displayStatus || overlays.empty() || !canvas || !data || !getElement())
        return;
    const ZvQuadMapping map{*canvas, output};
    const ZvPageNumberLayout layout = pageNumberLayout();
    // The box goes first so that the characters are drawn over it.
    fillQuad(*data, map(layout.box), ZvColour{0.3f, 0.3f, 0.3f, 0.3f});
    for (const ZvPageNumberLayout::Cell &cell : layout.cells) {
        ZvD3DTexture *texture = overlayEntry(overlays, cell.textureEntry);
        if (!texture)
            continue;
        data->m_VB_Texture->setTexturedQuad(map(cell.quad));
        drawTexturedQuad(*data, *texture, false);
    }
}
