/*
 * Runs a subclass's render loop on a worker thread and passes the OpenGL device between that
 * thread and the GUI thread. Show and resize events record the window, its size, refresh rate and
 * exposure; createRenderData, called on the render thread, makes the device from them. StartDraw
 * goes through beginDraw to startRenderTask, and StopDraw joins the thread before drawEnded may
 * touch the device. Loops with a still picture pace themselves with frameDue and the sleep
 * methods, which a stop request ends early.
 */
#include "app/canvas/d3drenderbase.h"

#include "app/canvas/canvaslog.h"
#include "app/canvas/idleframegate.h"
#include "app/canvas/pictureinputwatch.h"

#include "zvrender/foundation/engineconfig.h"
#include "zvrender/foundation/picturechanges.h"
#include "zvrender/gpu/gpuadaptermanager.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvsurfacefactory.h"
#include "zvrender/scene/zvcanvas.h"

#include <QResizeEvent>
#include <QSize>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <QWindow>

D3DRenderBase::D3DRenderBase(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    if (!(windowFlags() & Qt::FramelessWindowHint)) setWindowFlag(Qt::FramelessWindowHint);
    // Painting on screen, together with the null paintEngine, keeps Qt's own painting out of the
    // window, and without a system background Qt does not fill it between the loop's frames.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_NoSystemBackground);
    prepareNativeWindow();
    storeSize(size());
    PictureInputWatch::install();
}

D3DRenderBase::~D3DRenderBase()
{
    // The hooks of StopDraw are not run here. The join has to come before the reset, since the
    // loop uses the render data until it returns.
    running = false;
    waitRenderTask();
    m_RenderData.reset();
}

void D3DRenderBase::onFirstShow()
{
    // inited stays set when beginDraw refuses, so a later start then goes through StartDraw. Only
    // a failed device clears it again.
    if (inited) return;
    inited = true;
    StartDraw();
}

void D3DRenderBase::StartDraw()
{
    if (running || !beginDraw()) return;
    // Set before the thread starts because the loop reads it; set afterwards, the loop could see
    // false and end at once, or a device failure that clears it could be overwritten.
    running = true;
    if (!startRenderTask()) {
        running = false;
        return;
    }
    drawStarted();
}

void D3DRenderBase::StopDraw()
{
    // After a device failure the loop has already cleared running, so neither hook is called; the
    // finished thread is joined by the next start or the destructor.
    if (!running) return;
    endingDraw();
    running = false;
    waitRenderTask();
    drawEnded();
}

bool D3DRenderBase::presentBlackFrame()
{
    if (!m_RenderData || !m_RenderData->m_D3DResource) return false;
    m_RenderData->m_D3DResource->beginFrame(0x000000, 3);
    m_RenderData->m_D3DResource->endFrame(1);
    // An OpenGL context can be current on only one thread at a time, so it is given up here for
    // the next loop's thread.
    m_RenderData->m_D3DResource->doneCurrent();
    return true;
}

void D3DRenderBase::prepareNativeWindow()
{
    QWindow *window = windowHandle();
    // A surface type and format only count before the platform window is created, so a window that
    // already has its handle is left alone.
    if (!window || window->handle()) return;
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setFormat(ZvSurfaceFactory::surfaceFormat());
}

void D3DRenderBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asking for the id forces the native window into being, so that windowHandle below has one to
    // return.
    winId();
    QWindow *window = windowHandle();
    // A loop starts once the widget is shown, which comes before the windowing system
    // shows its window: until then its frames are drawn but not presented. Installed
    // again at every show, since a new parent may have given the widget a new window.
    if (window) {
        window->installEventFilter(this);
        m_exposed->store(window->isExposed(), std::memory_order_release);
    }
    nativeWindow = window;
    storeSize(size());
    if (QScreen *display = screen()) m_refreshHz = display->refreshRate();
    // Counts as a picture change, which wakes a loop resting in sleepWhileStill.
    PictureChanges::note();
}

bool D3DRenderBase::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has taken the new state by the time the window receives the event.
    if (event->type() == QEvent::Expose && watched == nativeWindow.load())
        m_exposed->store(static_cast<QWindow *>(watched)->isExposed(), std::memory_order_release);
    // The event is only observed, never consumed, so the window still handles its own expose.
    return QWidget::eventFilter(watched, event);
}

void D3DRenderBase::resizeEvent(QResizeEvent *event)
{
    storeSize(event->size());
}

// Packs both sides into one atomic value: 1920 x 1080 is stored as 1920 << 32 | 1080. Negative
// sides of an invalid size become 0, which createRenderData refuses as "no size".
void D3DRenderBase::storeSize(const QSize &size)
{
    const auto part = [](int side) { return quint64(quint32(std::max(side, 0))); };
    m_size.store(part(size.width()) << 32 | part(size.height()), std::memory_order_relaxed);
}

QSize D3DRenderBase::widgetSize() const
{
    const quint64 packed = m_size.load(std::memory_order_relaxed);
    return QSize(int(packed >> 32), int(packed & 0xFFFFFFFFu));
}

std::shared_ptr<ZvD3DData> D3DRenderBase::renderData() const
{
    if (isDrawing()) return nullptr;
    return m_RenderData;
}

bool D3DRenderBase::startRenderTask()
{
    // A loop that ended by itself (a failed device) is joined before the next starts.
    m_renderThread.stop();
    // Set before the thread starts, so isDrawing is already true when the loop takes its first
    // step; a failed start takes it back below.
    m_loopAlive = true;
    const bool started = m_renderThread.start([this](WorkerState &) {
        // However the loop ends, the next loop or the GUI thread may then take the device.
        struct Release
        {
            D3DRenderBase *widget;
            ~Release()
            {
                // The context is released before m_loopAlive turns false: whoever sees false may
                // use the device at once from another thread.
                if (widget->m_RenderData && widget->m_RenderData->m_D3DResource)
                    widget->m_RenderData->m_D3DResource->doneCurrent();
                widget->m_loopAlive = false;
            }
        } release{this};
        renderLoop();
    });
    if (!started) m_loopAlive = false;
    return started;
}

void D3DRenderBase::waitRenderTask()
{
    m_renderThread.stop();
}

bool D3DRenderBase::createRenderData(bool configuredAdapter)
{
    // Data kept from an earlier run is reused, and configuredAdapter then has no effect.
    if (m_RenderData) return true;
    auto data = std::make_shared<ZvD3DData>();
    std::shared_ptr<const GpuAdapter> adapter;
    if (configuredAdapter) adapter = GpuAdapterManager::instance().adapterByName(EngineConfig::instance().adapterName());
    QWindow *window = nativeWindow.load();
    const QSize size = widgetSize();
    const int w = size.width();
    const int h = size.height();
    // The tests run in order and stop at the first that fails, so initWindow is only reached with
    // a window of the right surface type and a real size. A null result means success.
    const char *why = !window                                          ? "no native window"
                      : w <= 0 || h <= 0                               ? "no size"
                      : window->surfaceType() != QSurface::OpenGLSurface ? "not an OpenGL surface"
                      : !data->initWindow(window, w, h, adapter.get())  ? "no context"
                                                                        : nullptr;
    const bool made = why == nullptr;
    adapter.reset();
    if (!made) {
        // A partly made device may be current on this thread, so it is released before the data is
        // freed.
        if (data->m_D3DResource) data->m_D3DResource->doneCurrent();
        data.reset();
        inited = false;
        running = false;
        m_deviceFailures.fetch_add(1, std::memory_order_relaxed);
        qCWarning(logCanvas, "%s: no OpenGL device for a window of %d x %d (%s); it stays black until shown again",
                  metaObject()->className(), w, h, why);
        emit deviceFailed();
        return false;
    }
    data->m_D3DResource->setRefreshRate(m_refreshHz);
    if (presentsOnlyOnceShown()) data->m_D3DResource->setWindowShownFlag(m_exposed);
    m_RenderData = std::move(data);
    return true;
}

bool D3DRenderBase::sleepUntil(std::chrono::steady_clock::time_point then)
{
    const std::shared_ptr<WorkerState> state = m_renderThread.state();
    if (!state) return false;
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate is checked before the wait and after each wake-up, so a stop asked for earlier
    // returns at once and a spurious wake-up does not shorten the sleep.
    state->wake.wait_until(lock, then, [&] { return state->stopping(); });
    return !state->stopping();
}

bool D3DRenderBase::frameDue(IdleFrameGate &gate, bool moving, uint64_t view, int digits) const
{
    const IdleFrameGate::Look look{widgetSize(), digits, PictureChanges::count(), view};
    return gate.mustDraw(moving, look, std::chrono::steady_clock::now());
}

// Pass the count read before the last look at the picture. A count read only now would include a
// change made since then, and the loop would sleep through it.
bool D3DRenderBase::sleepWhileStill(uint64_t seen)
{
    const std::shared_ptr<WorkerState> state = m_renderThread.state();
    return state && PictureChanges::waitForChange(seen, *state, std::chrono::steady_clock::now() + kStillLook);
}

bool D3DRenderBase::sleepFor(std::chrono::milliseconds duration)
{
    return sleepUntil(std::chrono::steady_clock::now() + duration);
}
