/*
 * Makes and destroys off-screen surfaces on the GUI thread for callers on any thread, and supplies
 * the context that others share with. A call from another thread queues a request or a returned
 * surface under m_mutex and posts serve(), which empties both lists on the GUI thread; the
 * requester sleeps on its own request until it is finished or timed out. Once the application is
 * going, an exit routine takes over the deletion of returned surfaces from serve().
 */
#include "gpu/zvsurfacefactory.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QThread>

#include <chrono>
#include <condition_variable>

namespace {

// The GUI application, or null in a program of QCoreApplication (qGuiApp would cast it
// blindly).
QGuiApplication *guiApp()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

// False without a GUI application too, so release() has to test for that case separately.
bool onGuiThread()
{
    return guiApp() && QThread::currentThread() == guiApp()->thread();
}

// Must run on the GUI thread, as both callers see to. Returns null when the platform gives no
// valid surface.
QOffscreenSurface *makeSurface()
{
    auto *surface = new QOffscreenSurface;
    surface->setFormat(ZvSurfaceFactory::surfaceFormat());
    surface->create();
    if (!surface->isValid()) {
        qCWarning(logGpu, "ZvSurfaceFactory: the off-screen surface could not be created");
        delete surface;
        return nullptr;
    }
    return surface;
}

// Second pointer to m_ownRoot, since an exit routine takes no arguments and cannot reach the
// member.
QOpenGLContext *s_ownRootForCleanup = nullptr;

void deleteOwnRoot()
{
    delete s_ownRootForCleanup;
    s_ownRootForCleanup = nullptr;
}

} // namespace

// One waiting call, owned by both the waiter and the queue, so it outlives a waiter that gave up.
// Its mutex guards the fields: either finished or abandoned is set first, and that decides who
// owns the surface.
struct ZvSurfaceFactory::Request
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    QOffscreenSurface *surface = nullptr;
};

ZvSurfaceFactory::ZvSurfaceFactory()
{
    // Surfaces given back from other threads after the last event was served; one given
    // back later still, while the application goes, arms the routine again (release).
    if (QCoreApplication::instance()) qAddPostRoutine(&ZvSurfaceFactory::destroyReleased);
}

ZvSurfaceFactory &ZvSurfaceFactory::instance()
{
    static ZvSurfaceFactory factory;
    return factory;
}

// Shared by the off-screen surfaces and our own root context, since a context can only be made
// current on a surface of a compatible format.
QSurfaceFormat ZvSurfaceFactory::surfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(0);
    return format;
}

std::shared_ptr<QOffscreenSurface> ZvSurfaceFactory::createOffscreenSurface(int timeoutMs)
{
    const auto deleter = [](QOffscreenSurface *surface) { ZvSurfaceFactory::instance().release(surface); };
    if (!guiApp()) {
        qCWarning(logGpu, "ZvSurfaceFactory: no GUI application, no surface");
        return {};
    }
    // Waiting here would block the very thread that serves requests, so the surface is made
    // directly. If it is null, the deleter still runs with null, which release() accepts.
    if (onGuiThread()) return std::shared_ptr<QOffscreenSurface>(makeSurface(), deleter);

    auto request = std::make_shared<Request>();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        post();
    }
    std::unique_lock<std::mutex> lock(request->mutex);
    // The predicate is checked before sleeping, so a surface finished before this point is not
    // missed. On timeout the lock is held again, so abandoned is set before serve() can look: with
    // 5000 ms allowed and a surface ready after 5100, serve() deletes it.
    if (!request->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return request->finished; })) {
        request->abandoned = true;
        qCWarning(logGpu, "ZvSurfaceFactory: the GUI thread did not make a surface within %d ms", timeoutMs);
        return {};
    }
    return std::shared_ptr<QOffscreenSurface>(request->surface, deleter);
}

void ZvSurfaceFactory::release(QOffscreenSurface *surface)
{
    if (!surface) return;
    if (onGuiThread() || !guiApp()) {
        delete surface;
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released.push_back(surface);
    if (!m_exitDrained) {
        post();
        return;
    }
    // The application is going and no event will serve the list again: its destructor
    // runs the exit routines until none is left, this one among them.
    m_exitDrained = false;
    qAddPostRoutine(&ZvSurfaceFactory::destroyReleased);
}

// Called under m_mutex: the posted call is made before the GUI thread can take the
// mutex in serve(), which orders it after the poster for every checker of threads.
void ZvSurfaceFactory::post()
{
    if (QGuiApplication *app = guiApp())
        QMetaObject::invokeMethod(app, [] { ZvSurfaceFactory::instance().serve(); }, Qt::QueuedConnection);
}

void ZvSurfaceFactory::serve()
{
    std::vector<std::shared_ptr<Request>> requests;
    std::vector<QOffscreenSurface *> released;
    {
        // Taking both lists at once lets other threads queue work while surfaces are made and
        // deleted. One pass may answer several posted calls; the later ones then find the lists
        // empty.
        std::lock_guard<std::mutex> lock(m_mutex);
        requests.swap(m_requests);
        released.swap(m_released);
    }
    for (QOffscreenSurface *surface : released) delete surface;
    for (const auto &request : requests) {
        QOffscreenSurface *surface = makeSurface();
        std::lock_guard<std::mutex> lock(request->mutex);
        // The surface was made without the request's lock, so the waiter may have timed out
        // meanwhile; nobody else would delete it then.
        if (request->abandoned) {
            delete surface;
            continue;
        }
        request->surface = surface;
        // Set even when the surface is null, so a failure wakes the waiter at once instead of
        // using up its timeout.
        request->finished = true;
        request->done.notify_all();
    }
}

void ZvSurfaceFactory::destroyReleased()
{
    ZvSurfaceFactory &factory = instance();
    std::vector<QOffscreenSurface *> released;
    {
        std::lock_guard<std::mutex> lock(factory.m_mutex);
        released.swap(factory.m_released);
        // Set in the same hold as the swap: a concurrent release() either got its surface into
        // this batch or sees the flag and arms the routine again.
        factory.m_exitDrained = true;
    }
    for (QOffscreenSurface *surface : released) delete surface;
}

QOpenGLContext *ZvSurfaceFactory::shareContext()
{
    if (QOpenGLContext *global = QOpenGLContext::globalShareContext()) return global;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ownRoot) {
        qCWarning(logGpu, "ZvSurfaceFactory: Qt::AA_ShareOpenGLContexts is not set; using a share context of our own");
        m_ownRoot = new QOpenGLContext;
        m_ownRoot->setFormat(surfaceFormat());
        if (!m_ownRoot->create()) qCWarning(logGpu, "ZvSurfaceFactory: the share context could not be created");
        s_ownRootForCleanup = m_ownRoot;
        qAddPostRoutine(deleteOwnRoot);
    }
    return m_ownRoot;
}

bool ZvSurfaceFactory::inShareGroup(QOpenGLContext *ctx)
{
    return ctx && QOpenGLContext::areSharing(ctx, shareContext());
}
