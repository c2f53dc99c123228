// Editing decorations of displays and screens on the layout canvases.
#include "scene/zvareabase.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "scene/areageometry.h"
#include "scene/overlaydraw.h"
#include "scene/zvcanvas.h"

using namespace overlaydraw;

// Works on a copy of the rectangle, so a GUI edit during the mapping can't mix old and new
// corners. Being virtual, it also lets a derived area give drawRotateHandle another quad.
void ZvAreaBase::buildVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer)
{
    buffer.setTexturedQuad(canvas.mapPointsToView(rectSnapshot().handleBoxes[ZvAreaRect::kRotateHandle]));
}

int ZvAreaBase::buildSnapGuideVertices(const ZvCanvas &canvas, bool useGiven, const ZVRectangle &points,
                                       ZvD3DBuffer &buffer)
{
    return writeGuideVertices(canvas, snapGuidePoints(rectSnapshot(), useGiven ? &points : nullptr), buffer);
}

void ZvAreaBase::drawSnapGuides(const std::shared_ptr<ZvCanvas> &canvas, bool useGiven, const ZVRectangle &points,
                                const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    // The vertex count from the fill goes straight into the draw call. The same line buffer also
    // carries the handle boxes, so filling and drawing must stay paired.
    drawGuideLines(*data, buildSnapGuideVertices(*canvas, useGiven, points, *data->m_VB_Lines));
}

void ZvAreaBase::drawRotateHandle(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                                  const std::shared_ptr<ZvD3DTexture> &icon)
{
    if (!selected || !icon || !canvas || !data)
        return;
    // The quad has to be in the texture buffer before drawTexturedQuad runs.
    buildVertices(*canvas, *data->m_VB_Texture);
    drawTexturedQuad(*data, *icon, true);
}

void ZvAreaBase::drawHandleBoxes(const ZvAreaRect &area, const ZvCanvas &canvas, ZvD3DData &data) const
{
    if (!selected)
        return;
    // Box 8, the rotate handle, is left to drawRotateHandle. The eight boxes share one buffer, so
    // each is drawn before the next overwrites it.
    for (int box = 0; box < 8; ++box) {
        data.m_VB_Lines->setQuad(canvas.mapPointsToView(area.handleBoxes[box]));
        drawSolid(data, *data.m_VB_Lines, kCyan, ZV_TOPOLOGY_TRIANGLESTRIP, 4);
    }
}

void ZvAreaBase::drawHandles(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data)
        return;
    drawHandleBoxes(rectSnapshot(), *canvas, *data);
}
