/*
 * Uploads pictures from memory, image files or separate Y, U and V planes into OpenGL textures,
 * reads them back and binds them for drawing. createOn records a new texture twice: as the target
 * of uploads and as the handle that draws bind; setSharedFrame later replaces only the second.
 * Whole-picture uploads copy the target out under m_mutex, get a context from ownerGL, then either
 * hold the keyed mutex around the GL calls or call markWritten after them. A draw copies the
 * current handle and binds it; bindLocked also leaves the keyed mutex held for its caller.
 */
#include "gpu/zvd3dtexture.h"

#include "foundation/log.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvglgarbage.h"
#include "gpu/zvkeyedmutex.h"

#include <QImage>
#include <QImageReader>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QString>

#include <cstring>

namespace {

// Printed as hr in the log messages below; no function here returns it.
constexpr unsigned kFail = 0x80004005u;

// Restores the texture bound to the active unit, so that an upload in the middle of a
// frame leaves the draw's bindings as they were.
class TextureBindingGuard
{
public:
    explicit TextureBindingGuard(QOpenGLFunctions_3_3_Core *gl) : m_gl(gl)
    {
        // The query covers only the active texture unit, so code under a guard must not switch
        // units, or the destructor would restore the binding on the wrong one.
        m_gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_previous);
    }
    ~TextureBindingGuard()
    {
        // updateYUV420p leaves a plane's stride here; a later upload that relies on the default
        // would step through its rows by that stride.
        m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        m_gl->glBindTexture(GL_TEXTURE_2D, GLuint(m_previous));
    }

private:
    QOpenGLFunctions_3_3_Core *m_gl;
    GLint m_previous = 0;
};

// NV12 and P010 also fall into the default and give 4, which is not their size, so callers check
// for a single plane before they use the result.
int bytesPerPixel(int format)
{
    switch (format) {
    case ZV_FORMAT_R8G8_UNORM: return 2;
    case ZV_FORMAT_R8_UNORM: return 1;
    default: return 4;
    }
}

} // namespace

ZvD3DTexture::ZvD3DTexture(int)
{
}

ZvD3DTexture::~ZvD3DTexture() = default;

// A context already current on this thread is preferred, so an upload in the middle of a frame
// does not switch contexts. Null means that the owner is gone or could not be made current.
QOpenGLFunctions_3_3_Core *ZvD3DTexture::ownerGL() const
{
    if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) return gl;
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (device && device->makeCurrent()) return device->context();
    return nullptr;
}

// The handle is copied out under the lock, so callers do their GL work without holding m_mutex
// while setSharedFrame may record another one.
ZvSharedHandle ZvD3DTexture::sharedHandle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sharedHandle;
}

int ZvD3DTexture::levelCount() const
{
    const ZvSharedHandle handle = sharedHandle();
    return handle ? handle->levelCount() : 1;
}

// Owner, format and the mipmap setting survive: the init functions set the owner before they call
// this, and setMipmapped may be called before init.
void ZvD3DTexture::reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texture.reset();
        m_sharedHandle.reset();
    }
    m_pixels.clear();
    m_width = 0;
    m_height = 0;
    m_flip = false;
    m_yuv420p = false;
}

bool ZvD3DTexture::createOn(int width, int height, bool keyedMutex)
{
    QOpenGLFunctions_3_3_Core *gl = ownerGL();
    // Creation runs before the lock is taken, so concurrent binds are not held up by it, and a
    // failure leaves both handles as they were.
    ZvSharedHandle texture = ZvSharedTexture::create(gl, m_format, width, height, keyedMutex);
    if (!texture) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both handles start as the same texture, so uploads show up in draws until setSharedFrame
    // records another handle.
    m_texture = texture;
    m_sharedHandle = texture;
    return true;
}

bool ZvD3DTexture::init(const std::shared_ptr<ZvD3DResource> &owner, const void *pixels, int width, int height,
                        bool keyedMutex, bool flip, int format)
{
    m_format = format;
    // ownerGL, called through createOn, reads the owner from this member, so it must be set before
    // the texture is made.
    m_owner = owner;
    if (width < 1 || height < 1 || !owner) return false;
    reset();
    m_width = width;
    m_height = height;
    m_format = format;
    m_flip = flip;
    if (!createOn(width, height, keyedMutex)) return false;
    // Null pixels are allowed: updatePixels returns at once and init still succeeds, with the
    // contents to be uploaded later.
    updatePixels(pixels);
    return true;
}

bool ZvD3DTexture::initYUV420p(const std::shared_ptr<ZvD3DResource> &owner, const uint8_t *yPlane, int yStride,
                               const uint8_t *uPlane, int uStride, const uint8_t *vPlane, int vStride, int width,
                               int height, bool keyedMutex, bool flip)
{
    m_owner = owner;
    // Each chroma plane is half the picture in both directions, so odd sizes are refused.
    if (width < 1 || height < 1 || (width & 1) || (height & 1) || !owner) return false;
    reset();
    m_width = width;
    m_height = height;
    m_format = ZV_FORMAT_R8_UNORM;
    m_flip = flip;
    // Only the texture has double height; m_height stays the height of the picture, and
    // updateYUV420p works out the plane positions from it.
    if (!createOn(width, height * 2, keyedMutex)) {
        logStdout("Failed to CreateTexture2D for YUV420p, hr=0x%08x\n", kFail);
        return false;
    }
    // Set after reset, which clears it, and only once the texture exists.
    m_yuv420p = true;
    if (yPlane && uPlane && vPlane) updateYUV420p(yPlane, yStride, uPlane, uStride, vPlane, vStride);
    return true;
}

bool ZvD3DTexture::loadFile(const std::shared_ptr<ZvD3DResource> &owner, const std::string &utf8Path, bool keyedMutex,
                            bool flip)
{
    m_owner = owner;
    if (!owner) return false;
    QImageReader reader(QString::fromUtf8(utf8Path.data(), int(utf8Path.size())));
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(logGpu, "ZvD3DTexture::loadFile: %s: %s", utf8Path.c_str(), qPrintable(reader.errorString()));
        return false;
    }
    image = image.convertToFormat(QImage::Format_ARGB32); // B, G, R, A bytes, straight alpha
    const int w = image.width();
    const int h = image.height();
    // init expects rows without gaps, so each scan line is copied to its packed position, whatever
    // row stride QImage uses.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels.data() + size_t(row) * size_t(w) * 4, image.constScanLine(row), size_t(w) * 4);
    return init(owner, pixels.data(), w, h, keyedMutex, flip, ZV_FORMAT_B8G8R8A8_UNORM);
}

// Works in three steps: describe the planes, convert the pixels where flip or byte order asks for
// it, then upload plane after plane from one contiguous buffer. The caller must supply the full
// size of all planes, since nothing here can check it.
void ZvD3DTexture::updatePixels(const void *pixels)
{
    if (!pixels || m_owner.expired()) return;
    ZvSharedHandle texture;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        texture = m_texture;
    }
    if (!texture) return;
    QOpenGLFunctions_3_3_Core *gl = ownerGL();
    if (!gl) return;

    // The planes as the texture holds them: one for the single-plane formats (the picture
    // size), luma and chroma for NV12 and P010.
    struct Plane
    {
        int width, height, bpp;
    };
    Plane planes[2];
    int planeCount = 1;
    if (texture->planeCount() == 2) {
        planeCount = 2;
        for (int i = 0; i < 2; ++i) {
            GLenum internalFormat, pixelFormat, type;
            int bpp;
            ZvSharedTexture::glFormatOf(m_format, i, internalFormat, pixelFormat, type, bpp);
            planes[i] = Plane{texture->planeWidth(i), texture->planeHeight(i), bpp};
        }
    } else {
        planes[0] = Plane{m_width, m_height, bytesPerPixel(m_format)};
    }
    // For NV12 at 1920 x 1080 this is 1920 * 1080 * 1 for luma plus 960 * 540 * 2 for chroma,
    // 3110400 bytes.
    size_t total = 0;
    for (int i = 0; i < planeCount; ++i) total += size_t(planes[i].width) * planes[i].height * planes[i].bpp;

    const auto *source = static_cast<const uint8_t *>(pixels);
    std::vector<uint8_t> copy;
    // Each plane is mirrored within its own byte range, so chroma still follows luma. In a plane
    // of 4 rows, row 0 goes to row 3 and row 1 to row 2.
    if (m_flip) {
        copy.resize(total);
        size_t offset = 0;
        for (int i = 0; i < planeCount; ++i) {
            const size_t rowBytes = size_t(planes[i].width) * planes[i].bpp;
            for (int row = 0; row < planes[i].height; ++row)
                std::memcpy(copy.data() + offset + size_t(planes[i].height - 1 - row) * rowBytes,
                            source + offset + size_t(row) * rowBytes, rowBytes);
            offset += rowBytes * planes[i].height;
        }
    } else if (m_format == ZV_FORMAT_R8G8B8A8_UNORM) {
        // The swap below works in place and the caller's pixels are const, so this format needs a
        // copy even without a flip.
        copy.assign(source, source + total);
    }
    if (m_format == ZV_FORMAT_R8G8B8A8_UNORM) {
        // Callers deliver B, G, R, A.
        for (size_t i = 0; i + 3 < copy.size(); i += 4) std::swap(copy[i], copy[i + 2]);
    }
    if (!copy.empty()) {
        m_pixels = std::move(copy);
        // The buffer now belongs to m_pixels, so the upload must read from there and no longer
        // from the caller's memory.
        source = m_pixels.data();
    }

    const std::shared_ptr<ZvKeyedMutex> &keyed = texture->keyedMutex();
    // Waits for pending draws of the old picture, up to the reader wait limit, and returns with
    // the mutex locked. Every path from here must reach ReleaseSync, or the next draw or upload
    // would block.
    if (keyed) keyed->AcquireSync(0);
    {
        TextureBindingGuard guard(gl);
        // Rows are packed. With the GL default of 4, a one-byte row of 5 pixels would be read as 8
        // bytes and the picture would slant.
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        size_t offset = 0;
        for (int i = 0; i < planeCount; ++i) {
            GLenum internalFormat, pixelFormat, type;
            int bpp;
            ZvSharedTexture::glFormatOf(m_format, i, internalFormat, pixelFormat, type, bpp);
            gl->glBindTexture(GL_TEXTURE_2D, texture->plane(i));
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, planes[i].width, planes[i].height, pixelFormat, type,
                                source + offset);
            offset += size_t(planes[i].width) * planes[i].height * planes[i].bpp;
        }
        if (m_mipmapped) texture->buildMipLevels(gl, source);
        else texture->dropMipLevels(gl);
    }
    // ReleaseSync fences the upload and counts it, so that each drawing context waits for it once;
    // without a keyed mutex, markWritten records the write for waitWritten.
    if (keyed) keyed->ReleaseSync(0);
    else texture->markWritten(gl);
}

// Replaces part of a one-plane picture. A rectangle that starts outside is ignored, and one that
// runs over the right or bottom edge is clipped. m_pixels is not updated.
void ZvD3DTexture::updateSubRect(const void *pixels, int x, int y, int width, int height)
{
    if (!pixels || m_owner.expired()) return;
    ZvSharedHandle texture;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        texture = m_texture;
    }
    if (!texture || texture->planeCount() != 1) return;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || width < 1 || height < 1) return;
    QOpenGLFunctions_3_3_Core *gl = ownerGL();
    if (!gl) return;
    const int bpp = bytesPerPixel(m_format);
    // At x = 1900 in a picture 1920 wide, a width of 100 is cut to 20. Subtracting x from m_width,
    // already known to be larger, cannot overflow as x + width could.
    const int w = std::min(width, m_width - x);
    const int h = std::min(height, m_height - y);
    const auto *source = static_cast<const uint8_t *>(pixels);
    const size_t sourceRow = size_t(width) * bpp; // the caller's rectangle, rows of its own width
    std::vector<uint8_t> copy;
    // Clipped rows must be repacked, because the upload reads rows of w pixels while the source
    // rows are still width pixels long. Clipping the height alone needs no copy: the last rows are
    // simply not read.
    if (m_flip || m_format == ZV_FORMAT_R8G8B8A8_UNORM || w != width) {
        // Rows keep their order; only what lies inside the texture is copied.
        copy.resize(size_t(w) * h * bpp);
        for (int row = 0; row < h; ++row)
            std::memcpy(copy.data() + size_t(row) * w * bpp, source + row * sourceRow, size_t(w) * bpp);
        if (m_format == ZV_FORMAT_R8G8B8A8_UNORM)
            for (size_t i = 0; i + 3 < copy.size(); i += 4) std::swap(copy[i], copy[i + 2]);
        source = copy.data();
    }
    GLenum internalFormat, pixelFormat, type;
    int unused;
    ZvSharedTexture::glFormatOf(m_format, 0, internalFormat, pixelFormat, type, unused);
    {
        TextureBindingGuard guard(gl);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl->glBindTexture(GL_TEXTURE_2D, texture->plane(0));
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, pixelFormat, type, source);
        // The smaller levels must show the same picture.
        if (texture->levelCount() > 1) texture->buildMipLevels(gl, nullptr);
    }
    texture->markWritten(gl);
}

// Writes three regions of one texture. For a 640 x 480 picture, Y fills rows 0 to 479, U is 320 x
// 240 from row 480, and V is the same size from row 720. m_flip does not reorder the rows here.
void ZvD3DTexture::updateYUV420p(const uint8_t *yPlane, int yStride, const uint8_t *uPlane, int uStride,
                                 const uint8_t *vPlane, int vStride)
{
    if (!yPlane || !uPlane || !vPlane || m_owner.expired()) return;
    ZvSharedHandle texture;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        texture = m_texture;
    }
    const int w = m_width;
    const int h = m_height;
    if (!texture || yStride < w || uStride < w / 2 || vStride < w / 2) return;
    QOpenGLFunctions_3_3_Core *gl = ownerGL();
    if (!gl) return;
    const std::shared_ptr<ZvKeyedMutex> &keyed = texture->keyedMutex();
    if (keyed) keyed->AcquireSync(0);
    {
        TextureBindingGuard guard(gl);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glBindTexture(GL_TEXTURE_2D, texture->plane(0));
        // Row length counts pixels, and at one byte per pixel that equals the stride in bytes, so
        // padded planes upload without a repacking copy.
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, yStride);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE, yPlane);
        if (h > 1) {
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, uStride);
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h, w / 2, h / 2, GL_RED, GL_UNSIGNED_BYTE, uPlane);
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, vStride);
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h + h / 2, w / 2, h / 2, GL_RED, GL_UNSIGNED_BYTE, vPlane);
        }
    }
    if (keyed) keyed->ReleaseSync(0);
    else texture->markWritten(gl);
}

bool ZvD3DTexture::readPixels(void *destination)
{
    if (!destination || m_owner.expired()) return false;
    ZvSharedHandle texture;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        texture = m_texture;
    }
    // The plane check comes with the size check because bytesPerPixel also gives 4 for NV12 and
    // P010.
    if (!texture || texture->planeCount() != 1 || bytesPerPixel(m_format) != 4) return false;
    QOpenGLFunctions_3_3_Core *gl = ownerGL();
    if (!gl) return false;
    GLenum internalFormat, pixelFormat, type;
    int bpp;
    if (!ZvSharedTexture::glFormatOf(m_format, 0, internalFormat, pixelFormat, type, bpp)) return false;

    texture->waitWritten(gl);
    GLint previous = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // OpenGL 3.3 reads pixels from a framebuffer, so the texture is attached to a temporary one,
    // and the caller's read framebuffer is bound again afterwards.
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->plane(0), 0);
    bool ok = gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // Rows are stored top first, so they come back top first.
        std::vector<uint8_t> rows(size_t(m_width) * m_height * 4);
        // Drops errors left by earlier calls, so that the check after the read tells only of this
        // read.
        while (gl->glGetError() != GL_NO_ERROR) {}
        gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl->glReadPixels(0, 0, m_width, m_height, pixelFormat, GL_UNSIGNED_BYTE, rows.data());
        ok = gl->glGetError() == GL_NO_ERROR;
        // Reading into rows first keeps the destination untouched when the read fails.
        if (ok) std::memcpy(destination, rows.data(), rows.size());
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    gl->glDeleteFramebuffers(1, &fbo);
    return ok;
}

bool ZvD3DTexture::bindHandle(QOpenGLFunctions_3_3_Core *gl, const ZvSharedHandle &handle, int slot)
{
    // setSharedFrame can change the format while m_yuv420p stays set; the bind is then refused,
    // and bindLocked returns empty.
    if (m_yuv420p && m_format != ZV_FORMAT_R8_UNORM) return false;
    handle->waitWritten(gl);
    if (handle->planeCount() == 2) {
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, handle->plane(0));
        gl->glActiveTexture(GL_TEXTURE1);
        gl->glBindTexture(GL_TEXTURE_2D, handle->plane(1));
        gl->glActiveTexture(GL_TEXTURE0);
        return true;
    }
    gl->glActiveTexture(GL_TEXTURE0 + GLenum(slot));
    gl->glBindTexture(GL_TEXTURE_2D, handle->plane(0));
    // Unit 0 stays the active one for everyone after; a picture on unit 0, as every zone
    // draws, leaves it so already.
    if (slot != 0) gl->glActiveTexture(GL_TEXTURE0);
    return true;
}

void ZvD3DTexture::reportMissingHandle()
{
    // exchange lets exactly one caller see false, even when several render loops get here
    // together.
    if (!m_missingReported.exchange(true)) logStdout("Failed to open shared texture, hr=0x%08x\n", kFail);
}

void ZvD3DTexture::bind(QOpenGLContext *device, QOpenGLFunctions_3_3_Core *context, int slot)
{
    // Bindings belong to the current context, so a device that is not current on this thread is
    // ignored.
    if (!device || !context || slot < 0 || device != QOpenGLContext::currentContext()) return;
    if (m_owner.expired()) return;
    const ZvSharedHandle handle = sharedHandle();
    if (!handle) {
        reportMissingHandle();
        return;
    }
    bindHandle(context, handle, slot);
}

std::shared_ptr<ZvKeyedMutex> ZvD3DTexture::bindLocked(QOpenGLContext *device, QOpenGLFunctions_3_3_Core *context,
                                                       int slot)
{
    if (!device || !context || slot < 0 || device != QOpenGLContext::currentContext()) return {};
    const ZvSharedHandle handle = sharedHandle();
    if (!handle) {
        reportMissingHandle();
        return {};
    }
    std::shared_ptr<ZvKeyedMutex> keyed = handle->keyedMutex();
    // The lock is taken before the texture is bound, so no upload through the keyed mutex can
    // change the picture between here and the caller's ReleaseSync.
    if (keyed) keyed->AcquireRead(context);
    if (!bindHandle(context, handle, slot)) {
        // The caller gets an empty result and cannot release the mutex, so it must be released
        // here.
        if (keyed) keyed->ReleaseSync(0);
        return {};
    }
    return keyed;
}

// Leaves m_texture alone, so later uploads still go to the texture's own storage while draws use
// the recorded frame.
void ZvD3DTexture::setSharedFrame(const ZvSharedHandle &handle, int width, int height, int format, int64_t timestamp,
                                  int32_t flag)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sharedHandle = handle;
    }
    m_width = width;
    m_height = height;
    m_format = format;
    m_frameTimestamp = timestamp;
    m_frameFlag = flag;
}
