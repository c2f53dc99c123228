/*
 * Creates the GL textures behind a shared picture, one per plane, and keeps track of when their
 * contents are ready for other contexts. A writer uploads, may build or drop the smaller levels,
 * and then calls markWritten(); a context about to draw calls waitWritten(), which queues a wait
 * on the GPU. The write fence passes between threads under m_fenceMutex. The optional keyed mutex
 * is a separate matter that the users take themselves.
 */
#include "gpu/zvsharedtexture.h"

#include "gpu/zvd3dtypes.h"
#include "gpu/zvglgarbage.h"
#include "gpu/zvkeyedmutex.h"

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cstdint>
#include <vector>

// Describes one plane, not the whole picture: NV12 plane 1 is GL_RG8 with 2 bytes per texel, the
// chroma of P010 GL_RG16 with 4. False means an unknown format or a plane the format lacks; in the
// second case the outputs have been written all the same, so the result must be checked.
bool ZvSharedTexture::glFormatOf(int format, int plane, GLenum &internalFormat, GLenum &pixelFormat,
                                 GLenum &type, int &bytesPerPixel)
{
    switch (format) {
    case ZV_FORMAT_B8G8R8A8_UNORM:
        internalFormat = GL_RGBA8, pixelFormat = GL_BGRA, type = GL_UNSIGNED_BYTE, bytesPerPixel = 4;
        return plane == 0;
    case ZV_FORMAT_R8G8B8A8_UNORM:
        internalFormat = GL_RGBA8, pixelFormat = GL_RGBA, type = GL_UNSIGNED_BYTE, bytesPerPixel = 4;
        return plane == 0;
    case ZV_FORMAT_R8_UNORM:
        internalFormat = GL_R8, pixelFormat = GL_RED, type = GL_UNSIGNED_BYTE, bytesPerPixel = 1;
        return plane == 0;
    case ZV_FORMAT_R8G8_UNORM:
        internalFormat = GL_RG8, pixelFormat = GL_RG, type = GL_UNSIGNED_BYTE, bytesPerPixel = 2;
        return plane == 0;
    case ZV_FORMAT_NV12:
        if (plane == 0) internalFormat = GL_R8, pixelFormat = GL_RED, bytesPerPixel = 1;
        else internalFormat = GL_RG8, pixelFormat = GL_RG, bytesPerPixel = 2;
        type = GL_UNSIGNED_BYTE;
        return plane < 2;
    case ZV_FORMAT_P010:
        if (plane == 0) internalFormat = GL_R16, pixelFormat = GL_RED, bytesPerPixel = 2;
        else internalFormat = GL_RG16, pixelFormat = GL_RG, bytesPerPixel = 4;
        type = GL_UNSIGNED_SHORT;
        return plane < 2;
    default: return false;
    }
}

std::shared_ptr<ZvSharedTexture> ZvSharedTexture::create(QOpenGLFunctions_3_3_Core *gl, int format, int width,
                                                         int height, bool keyedMutex)
{
    if (!gl || width < 1 || height < 1) return {};
    const bool twoPlanes = format == ZV_FORMAT_NV12 || format == ZV_FORMAT_P010;
    // Chroma has half the size in both directions: 640 x 360 luma goes with 320 x 180 chroma, and
    // an odd side could not be halved evenly.
    if (twoPlanes && ((width & 1) || (height & 1))) return {};
    std::shared_ptr<ZvSharedTexture> t(new ZvSharedTexture);
    t->m_format = format;
    t->m_planeCount = twoPlanes ? 2 : 1;
    t->m_planeWidth[0] = width;
    t->m_planeHeight[0] = height;
    t->m_planeWidth[1] = width / 2;
    t->m_planeHeight[1] = height / 2;

    // Errors left by earlier calls are cleared, or the check at the end would blame them on this
    // texture.
    while (gl->glGetError() != GL_NO_ERROR) {}
    GLint previous = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    for (int i = 0; i < t->m_planeCount; ++i) {
        GLenum internalFormat, pixelFormat, type;
        int bpp;
        // Can fail in the first round only, for an unknown format, when nothing has been bound yet
        // and there is no binding to restore.
        if (!glFormatOf(format, i, internalFormat, pixelFormat, type, bpp)) return {};
        gl->glGenTextures(1, &t->m_planes[i]);
        gl->glBindTexture(GL_TEXTURE_2D, t->m_planes[i]);
        // One level until a still picture asks for smaller ones (buildMipLevels).
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A null source reserves storage only; the contents are undefined until the first upload.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), t->m_planeWidth[i], t->m_planeHeight[i], 0,
                         pixelFormat, type, nullptr);
    }
    gl->glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    if (gl->glGetError() != GL_NO_ERROR) return {}; // the destructor gives the names back
    if (keyedMutex) t->m_keyedMutex = std::make_shared<ZvKeyedMutex>();
    return t;
}

namespace {

// Binds plane for its parameters and restores the previous binding of the active unit.
class PlaneBinding
{
public:
    // The active texture unit must stay the same for the object's lifetime, as the destructor
    // restores whichever unit is active then.
    PlaneBinding(QOpenGLFunctions_3_3_Core *gl, GLuint plane) : m_gl(gl)
    {
        m_gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_previous);
        m_gl->glBindTexture(GL_TEXTURE_2D, plane);
    }
    ~PlaneBinding() { m_gl->glBindTexture(GL_TEXTURE_2D, GLuint(m_previous)); }

private:
    QOpenGLFunctions_3_3_Core *m_gl;
    GLint m_previous = 0;
};

// Counts halvings of the longer side down to 1: 1920 x 1080 gives 1920, 960, 480, 240, 120, 60,
// 30, 15, 7, 3, 1, so 11 levels.
int fullLevelCount(int width, int height)
{
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

// The next smaller level of a tightly packed picture of 8-bit channels: each pixel the
// rounded mean of the 2 x 2 pixels it covers (an odd last row or column is left out, a side
// of one pixel is kept).
void halvePicture(const uint8_t *source, int width, int height, int bytesPerPixel, std::vector<uint8_t> &out)
{
    // A 5 x 3 picture becomes 2 x 1; its fifth column and third row are not read.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    out.resize(size_t(w) * size_t(h) * size_t(bytesPerPixel));
    const size_t sourceRow = size_t(width) * size_t(bytesPerPixel);
    // A step of 0 reads the same pixel twice where a side is one pixel long, instead of reading
    // past the picture.
    const int stepX = width > 1 ? bytesPerPixel : 0;
    const size_t stepY = height > 1 ? sourceRow : 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t *top = source + size_t(2 * y) * (height > 1 ? sourceRow : 0);
        const uint8_t *bottom = top + stepY;
        uint8_t *row = out.data() + size_t(y) * size_t(w) * size_t(bytesPerPixel);
        for (int x = 0; x < w; ++x) {
            const size_t left = size_t(width > 1 ? 2 * x : 0) * size_t(bytesPerPixel);
            for (int c = 0; c < bytesPerPixel; ++c) {
                const unsigned sum = unsigned(top[left + c]) + top[left + stepX + c] + bottom[left + c] +
                                     bottom[left + stepX + c];
                // Adding 2 before the division rounds to nearest: 1, 2, 2, 2 sum to 7, and (7 + 2)
                // / 4 gives 2 where plain division gives 1.
                row[size_t(x) * size_t(bytesPerPixel) + c] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

} // namespace

// level0, when given, must be the tightly packed pixels of the full picture in the texture's own
// format. Pictures of two planes are left alone, which also rules out 16-bit channels, so bytes
// per pixel equals the number of channels that halvePicture() averages.
void ZvSharedTexture::buildMipLevels(QOpenGLFunctions_3_3_Core *gl, const void *level0)
{
    if (!gl || m_planeCount != 1) return;
    GLenum internalFormat, pixelFormat, type;
    int bpp;
    if (!glFormatOf(m_format, 0, internalFormat, pixelFormat, type, bpp)) return;
    const int levels = fullLevelCount(m_planeWidth[0], m_planeHeight[0]);
    PlaneBinding binding(gl, m_planes[0]);
    std::vector<uint8_t> readBack;
    // Without the caller's pixels they are read back from the texture, and that makes the CPU wait
    // for the GPU to finish writing them.
    if (!level0) {
        readBack.resize(size_t(m_planeWidth[0]) * size_t(m_planeHeight[0]) * size_t(bpp));
        // Rows must come without padding: at the default alignment of 4, a row of five one-byte
        // pixels would take 8 bytes and overrun readBack.
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl->glGetTexImage(GL_TEXTURE_2D, 0, pixelFormat, type, readBack.data());
        level0 = readBack.data();
    }
    // The sampling parameters belong to the texture object, so they are set again only when the
    // number of levels in use changes.
    if (levels != m_levels.load()) {
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(kLevelFilter));
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, kLevelBias);
    }
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The levels are made here rather than drawn by the driver (glGenerateMipmap): a
    // software rasteriser keeps a texture it drew into as a render target of this context,
    // and another context that binds it for a draw flushes its own queued work first; the
    // drawing thread then waits for the rasteriser several times a frame.
    const bool defined = m_definedLevels >= levels;
    std::vector<uint8_t> larger, smaller;
    const auto *source = static_cast<const uint8_t *>(level0);
    int width = m_planeWidth[0], height = m_planeHeight[0];
    for (int level = 1; level < levels; ++level) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        halvePicture(source, width, height, bpp, smaller);
        if (defined)
            gl->glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, pixelFormat, type, smaller.data());
        else
            gl->glTexImage2D(GL_TEXTURE_2D, level, GLint(internalFormat), w, h, 0, pixelFormat, type, smaller.data());
        // The level just made becomes the next source, and the older buffer is reused for output.
        // Without the swap, halvePicture() would write over the pixels it is reading.
        larger.swap(smaller);
        source = larger.data();
        width = w;
        height = h;
    }
    if (!defined) {
        // The first smaller level made the driver allocate room for all of them; level 0,
        // written before into storage of its own, moves there too (else the first draw
        // would copy it).
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), m_planeWidth[0], m_planeHeight[0], 0, pixelFormat,
                         type, level0);
        m_definedLevels = levels;
    }
    // Stored last, when the levels and their parameters have been specified.
    m_levels.store(levels);
}

// Limits sampling to level 0, for when the smaller levels no longer match the picture. Their
// storage stays for the next build.
void ZvSharedTexture::dropMipLevels(QOpenGLFunctions_3_3_Core *gl)
{
    if (!gl || m_levels.load() == 1) return;
    PlaneBinding binding(gl, m_planes[0]);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, 0.0f);
    m_levels.store(1);
}

ZvSharedTexture::~ZvSharedTexture()
{
    // Handed over instead of deleted, since the last owner may let go on a thread where no context
    // is current.
    for (GLuint name : m_planes) ZvGLGarbage::instance().release(ZvGLGarbage::Texture, name);
    ZvGLGarbage::instance().releaseSync(m_writeFence);
}

// Call after the upload, on the context that made it, because a fence covers only commands issued
// before it in its own context.
void ZvSharedTexture::markWritten(QOpenGLFunctions_3_3_Core *gl)
{
    GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without the flush the fence might stay in this context's queue, and another context could
    // wait for it without end.
    gl->glFlush();
    GLsync old;
    {
        std::lock_guard<std::mutex> lock(m_fenceMutex);
        old = m_writeFence;
        m_writeFence = fence;
    }
    // Nobody can still be using the old fence: waitWritten() works on it under the mutex, and the
    // exchange has already taken it out of reach.
    if (old) gl->glDeleteSync(old);
}

void ZvSharedTexture::waitWritten(QOpenGLFunctions_3_3_Core *gl)
{
    // Held through the GL calls, so that markWritten() cannot replace and delete the fence while
    // it is being waited for.
    std::lock_guard<std::mutex> lock(m_fenceMutex);
    if (!m_writeFence) return;
    // A write that has completed needs no more waiting by anyone.
    GLint status = GL_UNSIGNALED;
    gl->glGetSynciv(m_writeFence, GL_SYNC_STATUS, 1, nullptr, &status);
    if (status == GL_SIGNALED) {
        gl->glDeleteSync(m_writeFence);
        m_writeFence = nullptr;
        return;
    }
    // Only the GPU waits; the call returns at once. The fence is kept, as other contexts may have
    // to wait for the same write.
    gl->glWaitSync(m_writeFence, 0, GL_TIMEOUT_IGNORED);
}

