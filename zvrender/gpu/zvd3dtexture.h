#pragma once

#include "gpu/zvd3dtypes.h"
#include "gpu/zvsharedtexture.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class ZvD3DResource;
class ZvKeyedMutex;

// The picture type of the render library: made on one device (its owner) as a texture of
// the render share group, optionally with a keyed mutex, and drawn on any device. Held by
// shared pointer; elements hand textures to render loops by copying the pointer.
//
// Pixels are tightly packed, top row first; four-byte formats in B, G, R, A byte order.
// NV12 and P010 are two textures (luma, and interleaved chroma of half the size); their
// whole-picture upload is the luma plane followed by the chroma plane.
class ZvD3DTexture
{
public:
    // dimension: 0, a two-dimensional texture (the only kind).
    explicit ZvD3DTexture(int dimension = 0);
    virtual ~ZvD3DTexture();
    ZvD3DTexture(const ZvD3DTexture &) = delete;
    ZvD3DTexture &operator=(const ZvD3DTexture &) = delete;

    bool init(const std::shared_ptr<ZvD3DResource> &owner, const void *pixels, int width, int height,
              bool keyedMutex, bool flip, int format);
    // One R8 texture of width x 2 height: Y rows, then U and V rows in their left halves.
    bool initYUV420p(const std::shared_ptr<ZvD3DResource> &owner, const uint8_t *yPlane, int yStride,
                     const uint8_t *uPlane, int uStride, const uint8_t *vPlane, int vStride, int width, int height,
                     bool keyedMutex, bool flip);
    // Decodes the first frame of an image file into B8G8R8A8.
    bool loadFile(const std::shared_ptr<ZvD3DResource> &owner, const std::string &utf8Path, bool keyedMutex,
                  bool flip);

    void updatePixels(const void *pixels);
    void updateSubRect(const void *pixels, int x, int y, int width, int height);
    void updateYUV420p(const uint8_t *yPlane, int yStride, const uint8_t *uPlane, int uStride,
                       const uint8_t *vPlane, int vStride);
    // width x height x 4 bytes, top row first, in the texture's byte order (four-byte
    // formats only). False, with the destination untouched, on failure.
    bool readPixels(void *destination);

    // Binds the texture for the pixel shader of that device (its context is current):
    // one texture at slot; NV12 and P010 luma at 0 and chroma at 1.
    void bind(QOpenGLContext *device, QOpenGLFunctions_3_3_Core *context, int slot);
    // As bind, holding the keyed mutex for drawing; the caller draws and then calls
    // ReleaseSync(0) on the result. Empty when the texture has no keyed mutex (it is bound all the same) or
    // cannot be bound.
    std::shared_ptr<ZvKeyedMutex> bindLocked(QOpenGLContext *device, QOpenGLFunctions_3_3_Core *context, int slot);

    // Records a frame that another device made; bind and bindLocked then draw it.
    void setSharedFrame(const ZvSharedHandle &handle, int width, int height, int format, int64_t timestamp,
                        int32_t flag);

    ZvSharedHandle sharedHandle() const;
    int format() const { return m_format; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool flip() const { return m_flip; }
    bool isYUV420p() const { return m_yuv420p; }
    int64_t frameTimestamp() const { return m_frameTimestamp; }
    // Whether every pixel of the picture is known to be opaque (its producer says so):
    // drawn at full alpha it then needs no blending.
    bool isOpaque() const { return m_opaque.load(); }
    void setOpaque(bool opaque) { m_opaque.store(opaque); }
    // Whether whole-picture uploads of a one-plane texture build its smaller levels: for a
    // still picture, written once and drawn often, perhaps much smaller than it is. Frames
    // that change every few draws would pay more for the levels than the draws save. Set
    // before init or the next upload.
    void setMipmapped(bool mipmapped) { m_mipmapped = mipmapped; }
    bool isMipmapped() const { return m_mipmapped; }
    // Levels of the picture a draw samples now (1 without smaller ones).
    int levelCount() const;
    int32_t frameFlag() const { return m_frameFlag; }
    // The converted copy of the last whole-picture upload (empty when none was needed).
    const std::vector<uint8_t> &pixels() const { return m_pixels; }
    std::shared_ptr<ZvD3DResource> owner() const { return m_owner.lock(); }

private:
    void reset();
    bool createOn(int width, int height, bool keyedMutex);
    void reportMissingHandle();
    bool bindHandle(QOpenGLFunctions_3_3_Core *gl, const ZvSharedHandle &handle, int slot);
    // The functions of a current context of the share group, making the owner current when
    // this thread has none.
    QOpenGLFunctions_3_3_Core *ownerGL() const;

    std::weak_ptr<ZvD3DResource> m_owner;
    ZvSharedHandle m_texture; // made on the owner
    // Read by render loops while a decoder's hand-over ring records the next frame.
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_format{ZV_FORMAT_B8G8R8A8_UNORM};
    bool m_flip = false;
    std::vector<uint8_t> m_pixels;
    ZvSharedHandle m_sharedHandle; // own texture, or the recorded shared frame
    std::atomic<int64_t> m_frameTimestamp{0};
    std::atomic<int32_t> m_frameFlag{0};
    std::atomic<bool> m_opaque{false};
    // A texture whose picture never loaded is drawn every frame: it says so once, not at
    // the frame rate.
    std::atomic<bool> m_missingReported{false};
    bool m_mipmapped = false; // the writer's setting
    mutable std::mutex m_mutex; // guards m_texture and m_sharedHandle against concurrent binds
    bool m_yuv420p = false;
};
