/*
 * Issues the draw calls for overlay shapes: quads and lines in one colour, and textured quads.
 * fillQuad and drawGuideLines share the buffer m_VB_Lines, so its content is whatever was written
 * last. Guide lines therefore need writeGuideVertices on that buffer, then drawGuideLines with the
 * returned count, with no fillQuad between. Drawing is skipped when a needed shader or buffer is
 * missing.
 */
#include "scene/overlaydraw.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvkeyedmutex.h"
#include "scene/zvarearect.h"
#include "scene/zvcanvas.h"

namespace overlaydraw {

void drawSolid(ZvD3DData &data, ZvD3DBuffer &buffer, const ZvColour &colour, int topology, unsigned count)
{
    if (!data.m_VS_Color || !data.m_PS_Color || count == 0)
        return;
    const float constants[4] = {colour.r, colour.g, colour.b, colour.a};
    data.m_PS_Color->setConstants(0, constants);
    buffer.setTopology(topology);
    buffer.bind(0, 0);
    data.m_VS_Color->bind();
    data.m_PS_Color->bind();
    buffer.draw(count, 0);
}

void fillQuad(ZvD3DData &data, const ZVRectangle &quad, const ZvColour &colour)
{
    if (!data.m_VB_Lines)
        return;
    data.m_VB_Lines->setQuad(quad);
    drawSolid(data, *data.m_VB_Lines, colour, ZV_TOPOLOGY_TRIANGLESTRIP, 4);
}

void drawTexturedQuad(ZvD3DData &data, ZvD3DTexture &texture, bool locked)
{
    const auto &device = data.m_D3DResource;
    if (!device || !data.m_VB_Texture || !data.m_VS_General || !data.m_PS_General)
        return;
    static const float neutral[4] = {1, 0, 1, 1};
    data.m_PS_General->setConstants(0, neutral);
    data.m_VB_Texture->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    data.m_VB_Texture->bind(0, 0);
    data.m_VS_General->bind();
    data.m_PS_General->bind();
    if (locked) {
        // The returned mutex is kept across the draw and released only afterwards, so other users
        // of the shared texture wait until the draw is issued; null means there is nothing to
        // release.
        const std::shared_ptr<ZvKeyedMutex> mutex = texture.bindLocked(device->device(), device->context(), 0);
        data.m_VB_Texture->draw(4, 0);
        if (mutex)
            mutex->ReleaseSync(0);
    } else {
        texture.bind(device->device(), device->context(), 0);
        data.m_VB_Texture->draw(4, 0);
    }
}

ZVRectangle outlinePoints(const ZvCanvas &canvas, const ZVRectangle &corners)
{
    ZVRectangle out;
    for (int i = 0; i < 4; ++i)
        out[i] = {canvas.mapXToView(truncToInt(corners[i].x)), canvas.mapYToView(truncToInt(corners[i].y))};
    return out;
}

void drawGuideLines(ZvD3DData &data, int count)
{
    // A line list joins vertices in pairs, as snapGuidePoints delivers them: count 4 draws two
    // lines.
    if (count > 0 && data.m_VB_Lines)
        drawSolid(data, *data.m_VB_Lines, kYellow, ZV_TOPOLOGY_LINELIST, static_cast<unsigned>(count));
}

int writeGuideVertices(const ZvCanvas &canvas, const std::vector<ZvPoint> &points, ZvD3DBuffer &buffer)
{
    if (points.empty())
        return 0;
    std::vector<float> vertices;
    // Four floats per vertex, x, y, 0 and 1, so two points take eight floats; updateRange below
    // gets the number of vertices, not of floats.
    vertices.reserve(points.size() * 4);
    for (const ZvPoint &p : points) {
        vertices.push_back(static_cast<float>(canvas.mapXToView(truncToInt(p.x))));
        vertices.push_back(static_cast<float>(canvas.mapYToView(truncToInt(p.y))));
        vertices.push_back(0.0f);
        vertices.push_back(1.0f);
    }
    const auto count = static_cast<unsigned>(points.size());
    buffer.updateRange(vertices.data(), 0, count);
    return static_cast<int>(count);
}

ZvD3DTexture *overlayEntry(const ZvOverlayTextures &overlays, int entry)
{
    // The sign is tested first, because a negative entry cast to size_t would become a huge
    // number.
    if (entry < 0 || static_cast<size_t>(entry) >= overlays.size())
        return nullptr;
    return overlays[static_cast<size_t>(entry)].get();
}

} // namespace overlaydraw
