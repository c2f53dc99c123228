#pragma once

#include "foundation/zvrectangle.h"
#include "gpu/zvd3dtypes.h"

#include <qopengl.h>

#include <cstdint>
#include <memory>
#include <vector>

class ZvD3DResource;

// One GPU buffer of a device: the vertex buffers that zones, screens, displays, effects
// and players draw their quads, outlines, lines and points through, and the constant
// buffers of the shaders. Vertex buffers keep a CPU copy of what was last written.
//
// Vertex positions are normalised device coordinates (x -1 left to +1 right, y +1 top
// to -1 bottom); a position vertex is x, y, z, w (16 bytes), a textured vertex adds u, v
// (24 bytes) with v 0 at the picture's top.
class ZvD3DBuffer
{
public:
    explicit ZvD3DBuffer(int kind = ZV_BUFFER_VERTEX, int usage = ZV_USAGE_DEFAULT);
    virtual ~ZvD3DBuffer();
    ZvD3DBuffer(const ZvD3DBuffer &) = delete;
    ZvD3DBuffer &operator=(const ZvD3DBuffer &) = delete;

    bool create(const std::shared_ptr<ZvD3DResource> &owner, const void *data, uint32_t stride, uint32_t count);
    // A point list of count vertices of floatsPerVertex floats each.
    bool createPoints(const std::shared_ptr<ZvD3DResource> &owner, const float *data, uint32_t count,
                      uint32_t floatsPerVertex);

    // Vertex: input for the next draws with its stride and this byte offset, and its
    // topology; index: the index buffer; constant: register slot of every stage.
    void bind(uint32_t slot, uint32_t offset);
    // Draws count vertices (0: all) from start with the stored topology.
    virtual void draw(uint32_t count, uint32_t start);
    void drawVertices(uint32_t count, uint32_t start);
    void setTopology(int topology);

    void update(const void *data);
    void updateRange(const void *data, uint32_t first, uint32_t n);
    // Rewrites n position vertices; a new count makes a new point-list buffer.
    void setVertices(const float *data, uint32_t n);
    void getVertices(std::vector<float> &out);
    // The CPU copy of the vertices, as last written.
    const std::vector<float> &writtenVertices() const { return m_vertices; }

    // The closed outline p0, p1, p2, p3, p0.
    void setOutline(const ZVRectangle &rect);
    // The strip p0, p1, p3, p2.
    void setQuad(const ZVRectangle &rect);
    // The strip p0 (u 0, v 0), p1 (1, 0), p3 (0, 1), p2 (1, 1): the picture upright.
    void setTexturedQuad(const ZVRectangle &rect);

    int kind() const { return m_kind; }
    int usage() const { return m_usage; }
    uint32_t stride() const { return m_stride; }
    uint32_t count() const { return m_count; }
    int topology() const { return m_topology; }
    uint32_t byteWidth() const { return m_byteWidth; }
    bool isCreated() const { return m_buffer != 0; }
    GLuint glBuffer() const { return m_buffer; }

private:
    void releaseBuffer(const std::shared_ptr<ZvD3DResource> &device);
    // False when nothing was written.
    bool writeBytes(const std::shared_ptr<ZvD3DResource> &device, uint32_t byteOffset, const void *data,
                    uint32_t bytes);
    void storeVertexFloats(uint32_t firstFloat, const float *floats, size_t n);
    void fill(const float *vertices, uint32_t floatsPerVertex, uint32_t n);

    std::weak_ptr<ZvD3DResource> m_owner;
    GLuint m_buffer = 0;
    int m_kind;
    int m_usage;
    uint32_t m_stride = 0;
    uint32_t m_count = 0;
    int m_topology = ZV_TOPOLOGY_TRIANGLESTRIP;
    std::vector<float> m_vertices;
    uint32_t m_byteWidth = 0; // size of the GPU buffer
    // A constant buffer's bytes as update() last wrote them (empty when unknown): zones
    // that draw with the same values upload nothing.
    std::vector<uint8_t> m_constants;
};
