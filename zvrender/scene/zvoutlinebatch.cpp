#include "scene/zvoutlinebatch.h"

#include "gpu/zvd3ddata.h"
#include "scene/overlaydraw.h"

ZvOutlineBatch::ZvOutlineBatch(ZvD3DData &data) : m_data(data)
{
    m_vertices.reserve(size_t(ZvD3DData::kOutlineVertices) * 4);
}

void ZvOutlineBatch::add(const ZVRectangle &points)
{
    // A side a line of its own: the same pixels as the strip through the corners, since
    // each side of a strip is drawn as a line of its own too.
    for (int side = 0; side < 4; ++side) {
        for (const ZvPoint &p : {points[side], points[(side + 1) % 4]}) {
            m_vertices.push_back(float(p.x));
            m_vertices.push_back(float(p.y));
            m_vertices.push_back(0.0f);
            m_vertices.push_back(1.0f);
        }
    }
    if (m_vertices.size() / 4 + 8 > ZvD3DData::kOutlineVertices) flush();
}

void ZvOutlineBatch::flush()
{
    const auto count = uint32_t(m_vertices.size() / 4);
    if (count == 0) return;
    if (ZvD3DBuffer *buffer = m_data.m_VB_Outlines.get()) {
        buffer->updateRange(m_vertices.data(), 0, count);
        overlaydraw::drawSolid(m_data, *buffer, overlaydraw::kCyan, ZV_TOPOLOGY_LINELIST, count);
    }
    m_vertices.clear();
}
