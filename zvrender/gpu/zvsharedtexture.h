#pragma once

#include <qopengl.h>

#include <atomic>
#include <memory>
#include <mutex>

class QOpenGLFunctions_3_3_Core;
class ZvKeyedMutex;

// The OpenGL side of one shareable texture: one or two texture names in the render share
// group (two for NV12 and P010: luma and interleaved chroma), the keyed mutex when it was
// made with one, and the fence after the last write of a texture without. Every context
// of the share group can draw it; a ZvD3DTexture on another device records it as its
// shared frame. The names are deleted when the last holder lets go.
class ZvSharedTexture
{
public:
    // Makes the names for a texture of that format and picture size; null on failure.
    static std::shared_ptr<ZvSharedTexture> create(QOpenGLFunctions_3_3_Core *gl, int format, int width,
                                                   int height, bool keyedMutex);
    ~ZvSharedTexture();
    ZvSharedTexture(const ZvSharedTexture &) = delete;
    ZvSharedTexture &operator=(const ZvSharedTexture &) = delete;

    int format() const { return m_format; }
    int planeCount() const { return m_planeCount; }
    GLuint plane(int i) const { return m_planes[i]; }
    int planeWidth(int i) const { return m_planeWidth[i]; }
    int planeHeight(int i) const { return m_planeHeight[i]; }
    // Null for a texture made without a keyed mutex.
    const std::shared_ptr<ZvKeyedMutex> &keyedMutex() const { return m_keyedMutex; }

    // After a write outside the keyed mutex: fence and flush the writer's work ...
    void markWritten(QOpenGLFunctions_3_3_Core *gl);
    // ... and make a reader's context wait for it.
    void waitWritten(QOpenGLFunctions_3_3_Core *gl);

    // Rebuilds the smaller levels of a one-plane texture from level 0, for a picture that
    // is written once and drawn shrunk many times: sampled from them it neither aliases nor
    // reads the whole large level per draw. The caller writes level 0 just before, on a
    // current context of the share group, under the same keyed mutex hold, and passes the
    // pixels it wrote (tightly packed, in the texture's byte order), or null to have level 0
    // read back.
    void buildMipLevels(QOpenGLFunctions_3_3_Core *gl, const void *level0);
    // Back to level 0 alone, for a texture that takes changing frames from now on.
    void dropMipLevels(QOpenGLFunctions_3_3_Core *gl);
    // How a draw that shrinks a picture with smaller levels samples them: bilinear within
    // the smallest level still at least as large as the picture shown (the nearest level
    // to a level of detail taken half a step finer), so every pixel of that level counts and
    // nothing aliases. One lookup, as for a picture of one level: blending the two nearest
    // levels costs a software rasteriser more than reading the whole picture did, and the
    // nearest level alone often is the smaller one, which blurs.
    static constexpr GLenum kLevelFilter = GL_LINEAR_MIPMAP_NEAREST;
    static constexpr float kLevelBias = -0.5f;

    // Levels a draw may sample: 1 without smaller ones. Read by drawing threads: one that
    // reads the count before the levels' write reaches its context samples level 0 alone,
    // the picture all the same.
    int levelCount() const { return m_levels.load(); }

    // Internal format, pixel format and type of an upload into plane i.
    static bool glFormatOf(int format, int plane, GLenum &internalFormat, GLenum &pixelFormat, GLenum &type,
                           int &bytesPerPixel);

private:
    ZvSharedTexture() = default;

    int m_format = 0;
    int m_planeCount = 0;
    GLuint m_planes[2] = {0, 0};
    int m_planeWidth[2] = {0, 0};
    int m_planeHeight[2] = {0, 0};
    std::shared_ptr<ZvKeyedMutex> m_keyedMutex;
    std::atomic<int> m_levels{1}; // written only by the texture's writer
    int m_definedLevels = 1;      // levels given storage so far (the writer's)
    std::mutex m_fenceMutex;
    GLsync m_writeFence = nullptr;
};

using ZvSharedHandle = std::shared_ptr<ZvSharedTexture>;
