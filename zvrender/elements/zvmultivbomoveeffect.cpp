/*
 * Draws a push transition as two textured quads that share a moving edge. The inherited step
 * advances m_progress; draw reads the zone's corners from the vertex buffer, has quads cut the
 * zone at that progress, and draws each part with its own texture. During the stay phase a single
 * picture is drawn instead.
 */
#include "elements/zvmultivbomoveeffect.h"

#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"

#include <vector>

namespace {

struct Point
{
    double x, y;
};

// Linear interpolation: c = 0 gives a and c = 1 gives b.
Point between(Point a, Point b, double c)
{
    return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c};
}

void put(ZvMultiVboMoveEffect::Quad &quad, int vertex, Point p, double u, double v)
{
    // A vertex takes six floats, so vertex 2 starts at index 12.
    float *out = quad.data() + vertex * 6;
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = 0;
    out[3] = 1;
    out[4] = static_cast<float>(u);
    out[5] = static_cast<float>(v);
}

} // namespace

ZvMultiVboMoveEffect::ZvMultiVboMoveEffect(int32_t direction) : ZvMoveEffect(direction) {}

bool ZvMultiVboMoveEffect::quads(int32_t direction, double p, const double corners[4][2], Quad &outgoing,
                                 Quad &incoming)
{
    const Point c0{corners[0][0], corners[0][1]}, c1{corners[1][0], corners[1][1]};
    const Point c2{corners[2][0], corners[2][1]}, c3{corners[3][0], corners[3][1]};
    const double c = 1 - p;
    if (direction == 2 || direction == 3) {
        // At p = 0.25 the shared edge lies at c = 0.75 of the width. The outgoing quad fills the
        // left 75 percent with u from 0.25 to 1, the incoming one the right 25 percent with u from
        // 0 to 0.25. Each shows as much of its texture as it has width, so neither is stretched.
        const Point s0 = between(c0, c1, c), s2 = between(c2, c3, c);
        put(outgoing, 0, c0, p, 0);
        put(outgoing, 1, s0, 1, 0);
        put(outgoing, 2, c2, p, 1);
        put(outgoing, 3, s2, 1, 1);
        put(incoming, 0, s0, 0, 0);
        put(incoming, 1, c1, p, 0);
        put(incoming, 2, s2, 0, 1);
        put(incoming, 3, c3, p, 1);
        return true;
    }
    if (direction == 4 || direction == 5) {
        // The same cut along the height, with v in the place of u.
        const Point s0 = between(c0, c2, c), s1 = between(c1, c3, c);
        put(outgoing, 0, c0, 0, p);
        put(outgoing, 1, c1, 1, p);
        put(outgoing, 2, s0, 0, 1);
        put(outgoing, 3, s1, 1, 1);
        put(incoming, 0, s0, 0, 0);
        put(incoming, 1, s1, 1, 0);
        put(incoming, 2, c2, 0, p);
        put(incoming, 3, c3, 1, p);
        return true;
    }
    return false;
}

bool ZvMultiVboMoveEffect::draw(ZvD3DData &data, const PostParams &params)
{
    if (m_staying.load()) {
        drawStay(data, params);
        return m_passEnded.load();
    }
    std::vector<float> zone;
    data.m_VB_Texture->getVertices(zone);
    const auto &device = data.m_D3DResource;
    ZvD3DBuffer outgoingBuffer(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT), incomingBuffer(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    // Four whole vertices of six floats are needed. With fewer, or with a code without motion, the
    // buffers stay uncreated and drawWith skips them, while the end of the pass is still reported.
    if (zone.size() >= 24) {
        double corners[4][2];
        for (int i = 0; i < 4; ++i) {
            corners[i][0] = zone[size_t(i) * 6];
            corners[i][1] = zone[size_t(i) * 6 + 1];
        }
        Quad outgoing{}, incoming{};
        if (quads(m_direction, m_progress.load(), corners, outgoing, incoming)) {
            outgoingBuffer.create(device, outgoing.data(), 24, 4);
            incomingBuffer.create(device, incoming.data(), 24, 4);
        }
    }
    data.m_PS_General->setConstants(0, params);
    data.m_PS_General->bind();
    data.m_VS_General->bind();
    const auto pair = textures();
    const auto drawWith = [&](const std::shared_ptr<ZvD3DTexture> &texture, ZvD3DBuffer &buffer) {
        if (!texture || !buffer.isCreated()) return;
        texture->bind(device->device(), device->context(), 0);
        buffer.bind(0, 0);
        buffer.draw(4, 0);
    };
    drawWith(pair.second, outgoingBuffer);
    drawWith(pair.first, incomingBuffer);
    return m_passEnded.load();
}
