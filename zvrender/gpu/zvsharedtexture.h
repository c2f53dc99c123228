#pragma once

#include <qopengl.h>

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
    std::mutex m_fenceMutex;
    GLsync m_writeFence = nullptr;
};

using ZvSharedHandle = std::shared_ptr<ZvSharedTexture>;
