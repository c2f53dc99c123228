/*
 * Manages one GL buffer and, for vertex data, a CPU copy of its floats. create() allocates the
 * storage; the update and quad methods funnel through writeBytes(), which clamps to the allocated
 * size, and then refresh the copy. bind() hands the buffer to the owning device and draw() asks
 * that device to draw, so bind() has to come first. The owner is held weakly: once it is gone,
 * binding, drawing and updating do nothing, while the GL name is still released through the
 * garbage list.
 */
#include "gpu/zvd3dbuffer.h"

#include "gpu/zvd3dresource.h"
#include "gpu/zvglgarbage.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cstring>

namespace {

// These are hints about expected access to the driver; the ban on writing immutable and staging
// buffers is enforced in writeBytes().
GLenum glUsage(int usage)
{
    switch (usage) {
    case ZV_USAGE_IMMUTABLE: return GL_STATIC_DRAW;
    case ZV_USAGE_DYNAMIC: return GL_STREAM_DRAW;
    case ZV_USAGE_STAGING: return GL_DYNAMIC_READ;
    default: return GL_DYNAMIC_DRAW;
    }
}

// The functions of a current context of the share group; the device is made current when
// this thread has none.
QOpenGLFunctions_3_3_Core *sharedGL(const std::shared_ptr<ZvD3DResource> &device)
{
    // Most writes come from the owner's drawing thread, once a zone: no lookup then.
    if (device && device->device() && device->device() == QOpenGLContext::currentContext()) return device->context();
    if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) return gl;
    return device && device->makeCurrent() ? device->context() : nullptr;
}

} // namespace

ZvD3DBuffer::ZvD3DBuffer(int kind, int usage) : m_kind(kind), m_usage(usage)
{
}

ZvD3DBuffer::~ZvD3DBuffer()
{
    // The owner may already be destroyed; lock() then gives null and only the step of telling the
    // device is left out.
    releaseBuffer(m_owner.lock());
}

void ZvD3DBuffer::releaseBuffer(const std::shared_ptr<ZvD3DResource> &device)
{
    if (!m_buffer) return;
    // The device caches buffer names as bound, so it must drop this one before the name can be
    // given out again.
    if (device) device->forgetVertexBuffer(m_buffer);
    m_constants.clear();
    ZvGLGarbage::instance().release(ZvGLGarbage::Buffer, m_buffer);
    m_buffer = 0;
    m_byteWidth = 0;
}

bool ZvD3DBuffer::create(const std::shared_ptr<ZvD3DResource> &owner, const void *data, uint32_t stride,
                         uint32_t count)
{
    // Stored before the checks, so a create() with a count of 0 fails yet leaves the owner known,
    // and a later setVertices() can make the real buffer.
    m_owner = owner;
    if (!stride || !count || !owner) return false;
    QOpenGLFunctions_3_3_Core *gl = sharedGL(owner);
    if (!gl) return false;
    // From here on the old buffer is gone, also when the new allocation fails.
    releaseBuffer(owner);
    m_vertices.clear();
    m_stride = stride;
    m_count = count;
    uint32_t bytes = stride * count;
    // Uniform blocks are sized in 16-byte steps: 20 bytes become (20 + 15) / 16 * 16 = 32, and 16
    // stay 16.
    if (m_kind == ZV_BUFFER_CONSTANT) bytes = (bytes + 15) / 16 * 16;

    // Clears errors left by earlier calls, so that the check below judges this allocation alone.
    while (gl->glGetError() != GL_NO_ERROR) {}
    GLuint buffer = 0;
    gl->glGenBuffers(1, &buffer);
    gl->glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // Without initial data the buffer starts zeroed.
    const std::vector<uint8_t> zeros(data ? 0 : bytes, 0);
    gl->glBufferData(GL_COPY_WRITE_BUFFER, bytes, data ? nullptr : zeros.data(), glUsage(m_usage));
    // Copied apart from the allocation because the rounded size can exceed the data: with 20 bytes
    // given and 32 allocated, passing the pointer above would read 12 bytes too many.
    if (data) gl->glBufferSubData(GL_COPY_WRITE_BUFFER, 0, stride * count, data);
    gl->glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (gl->glGetError() != GL_NO_ERROR) {
        gl->glDeleteBuffers(1, &buffer);
        return false;
    }
    m_buffer = buffer;
    m_byteWidth = bytes;
    if (data && m_kind == ZV_BUFFER_VERTEX) {
        const auto *floats = static_cast<const float *>(data);
        m_vertices.assign(floats, floats + stride * count / 4);
    }
    return true;
}

bool ZvD3DBuffer::createPoints(const std::shared_ptr<ZvD3DResource> &owner, const float *data, uint32_t count,
                               uint32_t floatsPerVertex)
{
    // Set ahead of create() so that the point topology stays even when a count of 0 makes no
    // buffer.
    m_topology = ZV_TOPOLOGY_POINTLIST;
    return create(owner, data, floatsPerVertex * 4, count);
}

// A vertex or constant buffer goes through the device's record of bindings, which skips repeated
// work; slot matters to constant buffers alone and offset to vertex buffers alone.
void ZvD3DBuffer::bind(uint32_t slot, uint32_t offset)
{
    if (!m_buffer) return;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || !device->makeCurrent()) return;
    QOpenGLFunctions_3_3_Core *gl = device->context();
    switch (m_kind) {
    case ZV_BUFFER_VERTEX:
        device->setVertexBuffer(m_buffer, m_stride, offset);
        device->setTopology(m_topology);
        break;
    case ZV_BUFFER_INDEX:
        // Part of the device's vertex array; the index size (16 bits for a stride of 2,
        // else 32) is the stride.
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffer);
        break;
    case ZV_BUFFER_CONSTANT: device->bindUniformBuffer(slot, m_buffer); break;
    default: break;
    }
}

// Draws from the vertex buffer last set on the device, which is this one only after bind(); the
// device gets just the topology and the range from here.
void ZvD3DBuffer::draw(uint32_t count, uint32_t start)
{
    if (m_kind != ZV_BUFFER_VERTEX || !m_buffer) return;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device) return;
    if (count == 0) count = m_count;
    // Never past the end of the GPU buffer (a vertex count changed without new data).
    const uint32_t capacity = m_stride ? m_byteWidth / m_stride : 0;
    if (start >= capacity) return;
    // With 512 bytes and a stride of 16 the capacity is 32, so start 30 and count 10 draw 2
    // vertices. The subtraction cannot wrap, as start is below the capacity here.
    count = std::min(count, capacity - start);
    device->setTopology(m_topology);
    device->drawVertices(count, start);
}

void ZvD3DBuffer::drawVertices(uint32_t count, uint32_t start)
{
    draw(count, start);
}

void ZvD3DBuffer::setTopology(int topology)
{
    m_topology = topology;
}

bool ZvD3DBuffer::writeBytes(const std::shared_ptr<ZvD3DResource> &device, uint32_t byteOffset, const void *data,
                             uint32_t bytes)
{
    if (m_usage == ZV_USAGE_IMMUTABLE || m_usage == ZV_USAGE_STAGING) return false;
    // Also turns away a buffer without storage, whose width is 0, and keeps the subtraction below
    // from wrapping.
    if (byteOffset >= m_byteWidth) return false;
    bytes = std::min(bytes, m_byteWidth - byteOffset);
    // Forgotten before the write, so any path other than update() leaves the constants unknown and
    // the next update() uploads again.
    m_constants.clear();
    QOpenGLFunctions_3_3_Core *gl = sharedGL(device);
    if (!gl) return false;
    // Left bound: the next write, mostly to the same buffer (every zone's quad goes through
    // one), then binds nothing anew.
    gl->glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    gl->glBufferSubData(GL_COPY_WRITE_BUFFER, byteOffset, bytes, data);
    return true;
}

void ZvD3DBuffer::storeVertexFloats(uint32_t firstFloat, const float *floats, size_t n)
{
    if (m_kind != ZV_BUFFER_VERTEX) return;
    // Grows but never shrinks, so a partial write keeps the floats around it; a gap before
    // firstFloat is filled with zeros.
    if (m_vertices.size() < firstFloat + n) m_vertices.resize(firstFloat + n);
    std::copy(floats, floats + n, m_vertices.begin() + firstFloat);
}

void ZvD3DBuffer::update(const void *data)
{
    if (!m_buffer || !data) return;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device) return;
    const uint32_t bytes = m_count * m_stride;
    if (m_kind == ZV_BUFFER_CONSTANT) {
        const auto *first = static_cast<const uint8_t *>(data);
        // Compares against the last successful upload; equal bytes make the whole call a no-op.
        if (m_constants.size() == bytes && std::equal(first, first + bytes, m_constants.begin())) return;
        if (writeBytes(device, 0, data, bytes)) m_constants.assign(first, first + bytes);
        return;
    }
    writeBytes(device, 0, data, bytes);
    if (m_kind == ZV_BUFFER_VERTEX) {
        const auto *floats = static_cast<const float *>(data);
        m_vertices.assign(floats, floats + m_count * m_stride / 4);
    }
}

// Positions count in vertices, not bytes: with 4 vertices of 16 bytes, first 2 and n 5 shrink to n
// 2, written at byte 32 and stored from float 8.
void ZvD3DBuffer::updateRange(const void *data, uint32_t first, uint32_t n)
{
    if (!m_buffer || !data || first >= m_count || n == 0) return;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device) return;
    n = std::min(n, m_count - first);
    writeBytes(device, first * m_stride, data, n * m_stride);
    storeVertexFloats(first * m_stride / 4, static_cast<const float *>(data), size_t(n) * m_stride / 4);
}

void ZvD3DBuffer::setVertices(const float *data, uint32_t n)
{
    // An equal count rewrites the existing storage and leaves the topology as it was; only the
    // path below switches to a point list.
    if (n == m_count) {
        update(data);
        return;
    }
    m_count = n;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || !data) return;
    releaseBuffer(device);
    m_vertices.clear();
    if (create(device, data, 16, n)) m_topology = ZV_TOPOLOGY_POINTLIST;
}

// Hands out the CPU copy; only a staging vertex buffer without one is read back from the GPU, and
// that result is kept for later calls.
void ZvD3DBuffer::getVertices(std::vector<float> &out)
{
    out = m_vertices;
    if (!out.empty() || m_kind != ZV_BUFFER_VERTEX || m_usage != ZV_USAGE_STAGING || !m_buffer) return;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    QOpenGLFunctions_3_3_Core *gl = sharedGL(device);
    if (!device || !gl) return;
    std::vector<float> floats(m_stride * m_count / 4);
    gl->glBindBuffer(GL_COPY_READ_BUFFER, m_buffer);
    gl->glGetBufferSubData(GL_COPY_READ_BUFFER, 0, GLsizeiptr(floats.size() * 4), floats.data());
    gl->glBindBuffer(GL_COPY_READ_BUFFER, 0);
    m_vertices = floats;
    out = std::move(floats);
}

void ZvD3DBuffer::fill(const float *vertices, uint32_t floatsPerVertex, uint32_t n)
{
    if (!m_buffer || m_count == 0 || m_stride < 4) return;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device) return;
    n = std::min(n, m_count);
    // Laid out with the buffer's own vertex size.
    const uint32_t perVertex = m_stride / 4;
    if (floatsPerVertex == perVertex) {
        // Already in the buffer's layout: written as given, without a copy on the heap
        // (a zone's quad is written every frame).
        writeBytes(device, 0, vertices, n * perVertex * 4);
        storeVertexFloats(0, vertices, size_t(n) * perVertex);
        return;
    }
    // Shorter input leaves zeros and longer input is cut: 4 floats into a 24-byte vertex give u
    // and v 0, while 6 floats into a 16-byte vertex lose u and v.
    std::vector<float> laid(size_t(n) * perVertex, 0.0f);
    const uint32_t copied = std::min(perVertex, floatsPerVertex);
    for (uint32_t i = 0; i < n; ++i)
        std::copy(vertices + i * floatsPerVertex, vertices + i * floatsPerVertex + copied, laid.begin() + i * perVertex);
    writeBytes(device, 0, laid.data(), uint32_t(laid.size() * 4));
    storeVertexFloats(0, laid.data(), laid.size());
}

void ZvD3DBuffer::setOutline(const ZVRectangle &r)
{
    // Meant for a line strip: the repeated first corner closes the loop. fill() cuts to the
    // buffer's count, so fewer than 5 vertices would leave it open.
    const float v[5][4] = {
        {float(r[0].x), float(r[0].y), 0, 1}, {float(r[1].x), float(r[1].y), 0, 1},
        {float(r[2].x), float(r[2].y), 0, 1}, {float(r[3].x), float(r[3].y), 0, 1},
        {float(r[0].x), float(r[0].y), 0, 1},
    };
    fill(&v[0][0], 4, 5);
}

void ZvD3DBuffer::setQuad(const ZVRectangle &r)
{
    // The last two corners are swapped because a strip makes the triangles p0 p1 p3 and p1 p3 p2,
    // which together cover the rectangle; in outline order they would overlap and leave a part
    // empty.
    const float v[4][4] = {
        {float(r[0].x), float(r[0].y), 0, 1},
        {float(r[1].x), float(r[1].y), 0, 1},
        {float(r[3].x), float(r[3].y), 0, 1},
        {float(r[2].x), float(r[2].y), 0, 1},
    };
    fill(&v[0][0], 4, 4);
}

void ZvD3DBuffer::setTexturedQuad(const ZVRectangle &r)
{
    const float v[4][6] = {
        {float(r[0].x), float(r[0].y), 0, 1, 0, 0},
        {float(r[1].x), float(r[1].y), 0, 1, 1, 0},
        {float(r[3].x), float(r[3].y), 0, 1, 0, 1},
        {float(r[2].x), float(r[2].y), 0, 1, 1, 1},
    };
    fill(&v[0][0], 6, 4);
}
