/*
 * Collects quads and textures until sixteen are waiting or someone flushes, then sends them to the
 * GPU as one multi-draw. Vertices are copied on add(), while the textures are kept by handle with
 * their keyed mutexes held. Drawing binds picture i to texture unit i and gives it strip i of the
 * vertex buffer, which is how the shader's draw number finds the right texture. The mutexes go
 * back after the draw call has been issued. open() must have succeeded before add() takes
 * anything.
 */
#include "gpu/zvpicturebatch.h"

#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvkeyedmutex.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cstring>

// Makes no GL call; the shaders and the vertex buffer are tried at the first open().
ZvPictureBatch::ZvPictureBatch(ZvD3DData &data) : m_data(data)
{
}

ZvPictureBatch::~ZvPictureBatch()
{
    // Pictures still gathered here are dropped undrawn, but their mutexes must be released or
    // their writers would wait for good.
    releaseAll();
}

bool ZvPictureBatch::available()
{
    // Below zero means not yet decided; 0 and 1 are final answers, so the checks below run to
    // their end once.
    if (m_available >= 0) return m_available == 1;
    const std::shared_ptr<ZvD3DResource> &device = m_data.m_D3DResource;
    QOpenGLContext *context = device ? device->device() : nullptr;
    // Asked again at the next open when the device is not drawing on this thread.
    if (!context || context != QOpenGLContext::currentContext()) return false;
    // Set before the checks, so that each early return below leaves a lasting refusal.
    m_available = 0;
    if (!m_data.m_VS_Pictures || !m_data.m_PS_Pictures) return false;
    const QSurfaceFormat format = context->format();
    const auto version = format.version();
    if (version < qMakePair(4, 0)) return false;
    if (version < qMakePair(4, 6) && !context->hasExtension("GL_ARB_shader_draw_parameters")) return false;
    GLint units = 0;
    device->context()->glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    if (units < kMaxPictures) return false;
    // Bound once here, they compile; the next draw binds its own shaders.
    m_data.m_VS_Pictures->bind();
    m_data.m_PS_Pictures->bind();
    if (!device->linksProgram(m_data.m_VS_Pictures->shader(), m_data.m_PS_Pictures->shader())) return false;
    m_vertices = std::make_unique<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    if (!m_vertices->create(device, nullptr, kVertexFloats * 4, kMaxPictures * 4)) {
        m_vertices.reset();
        return false;
    }
    // Four vertices make the two triangles of a quad, and each range of the multi-draw starts a
    // new strip.
    m_vertices->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    m_available = 1;
    return true;
}

void ZvPictureBatch::open()
{
    if (!m_open) m_open = available();
}

void ZvPictureBatch::close()
{
    flush();
    m_open = false;
}

bool ZvPictureBatch::add(ZvD3DTexture &texture, const ZvD3DBuffer &quad)
{
    if (!m_open) return false;
    const std::shared_ptr<ZvD3DResource> &device = m_data.m_D3DResource;
    if (device->device() != QOpenGLContext::currentContext()) return false;
    const std::vector<float> &vertices = quad.writtenVertices();
    if (quad.stride() != kVertexFloats * 4 || vertices.size() < kQuadFloats || texture.isYUV420p()) return false;
    ZvSharedHandle handle = texture.sharedHandle();
    if (!handle || handle->planeCount() != 1) return false;
    // A picture is gathered once: its mutex is not taken twice.
    const std::shared_ptr<ZvKeyedMutex> &lock = handle->keyedMutex();
    // Both are compared because a texture may have no mutex. Without the flush, AcquireRead would
    // wait for a mutex this thread itself holds.
    const auto same = [&](const Picture &p) { return p.handle == handle || (lock && p.lock == lock); };
    if (std::any_of(m_pictures, m_pictures + m_count, same)) flush();

    QOpenGLFunctions_3_3_Core *gl = device->context();
    // A free slot is certain: the batch is flushed below as soon as the sixteenth is filled.
    Picture &picture = m_pictures[m_count];
    picture.lock = lock;
    if (picture.lock) picture.lock->AcquireRead(gl);
    handle->waitWritten(gl);
    picture.levels = handle->levelCount() > 1;
    // Moved last, since the lines above still read through handle.
    picture.handle = std::move(handle);
    std::memcpy(m_quads + size_t(m_count) * kQuadFloats, vertices.data(), kQuadFloats * sizeof(float));
    if (++m_count == kMaxPictures) flush();
    return true;
}

void ZvPictureBatch::flush()
{
    if (m_count == 0) return;
    ZvD3DResource &device = *m_data.m_D3DResource;
    QOpenGLFunctions_3_3_Core *gl = device.context();
    m_vertices->updateRange(m_quads, 0, uint32_t(m_count) * 4);
    m_data.m_VS_Pictures->bind();
    m_data.m_PS_Pictures->bind();
    m_vertices->bind(0, 0);
    GLint firsts[kMaxPictures];
    GLsizei counts[kMaxPictures];
    for (int i = 0; i < m_count; ++i) {
        gl->glActiveTexture(GL_TEXTURE0 + GLenum(i));
        gl->glBindTexture(GL_TEXTURE_2D, m_pictures[i].handle->plane(0));
        device.setMipFiltering(i, m_pictures[i].levels);
        // Picture 2 draws vertices 8 to 11, has draw number 2 and samples unit 2.
        firsts[i] = 4 * i;
        counts[i] = 4;
    }
    device.setBlending(false);
    device.drawVertexRanges(firsts, counts, m_count);
    device.setBlending(true);
    // Units past the first hold no picture after: a texture deleted elsewhere is not kept
    // alive by this context, and unit 0 stays the active one for everyone.
    for (int i = 0; i < m_count; ++i) device.setMipFiltering(i, false);
    for (int i = 1; i < m_count; ++i) {
        gl->glActiveTexture(GL_TEXTURE0 + GLenum(i));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    m_gathered += uint64_t(m_count);
    // Comes after the draw, so that a fence made on release also covers it.
    releaseAll();
}

void ZvPictureBatch::releaseAll()
{
    for (int i = 0; i < m_count; ++i) {
        if (m_pictures[i].lock) m_pictures[i].lock->ReleaseSync(0);
        m_pictures[i] = Picture();
    }
    m_count = 0;
}
