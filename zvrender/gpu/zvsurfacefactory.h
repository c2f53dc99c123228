#pragma once

#include <QSurfaceFormat>

#include <memory>
#include <mutex>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;

// Makes the surfaces that render contexts draw on. On X11 a surface must be created and
// destroyed on the GUI thread, while its context may then be current on any thread: every
// surface of the render library comes from here. It also names the context that every
// render context shares textures, buffers and shaders with.
class ZvSurfaceFactory
{
public:
    static ZvSurfaceFactory &instance();

    // OpenGL 3.3 core, 8-bit RGBA, depth 24, stencil 8, swap interval 0.
    static QSurfaceFormat surfaceFormat();

    // An off-screen surface made on the GUI thread. From another thread the call waits
    // for the GUI thread at most timeoutMs and then gives up (null), so that a GUI thread
    // that is itself waiting for the caller cannot hang both. The surface is destroyed on
    // the GUI thread when the last owner lets it go.
    std::shared_ptr<QOffscreenSurface> createOffscreenSurface(int timeoutMs = 5000);

    // The context all render contexts share with: Qt's global share context when the
    // application set Qt::AA_ShareOpenGLContexts, else one of our own.
    QOpenGLContext *shareContext();

    // Whether ctx belongs to the render library's share group.
    bool inShareGroup(QOpenGLContext *ctx);

    // Destroys a surface on the GUI thread (the deleter of the surfaces handed out).
    void release(QOffscreenSurface *surface);

private:
    struct Request;
    ZvSurfaceFactory();
    // On the GUI thread: makes the surfaces asked for and destroys the ones given back.
    // Work travels through our own mutex-guarded lists, not through the posted call.
    void serve();
    void post();
    static void destroyReleased();

    std::mutex m_mutex;
    QOpenGLContext *m_ownRoot = nullptr;
    std::vector<std::shared_ptr<Request>> m_requests;
    std::vector<QOffscreenSurface *> m_released;
    // The exit routine has run: the application is going, its events are over.
    bool m_exitDrained = false;
};
