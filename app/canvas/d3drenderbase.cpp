#include "app/canvas/d3drenderbase.h"

#include "app/canvas/canvaslog.h"

#include "zvrender/foundation/engineconfig.h"
#include "zvrender/gpu/gpuadaptermanager.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvsurfacefactory.h"
#include "zvrender/scene/zvcanvas.h"

#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

D3DRenderBase::D3DRenderBase(QWidget *parent) : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_NoSystemBackground);
    prepareNativeWindow();
    m_width = width();
    m_height = height();
}

D3DRenderBase::~D3DRenderBase()
{
    running = false;
    waitRenderTask();
    m_RenderData.reset();
}

void D3DRenderBase::prepareNativeWindow()
{
    QWindow *window = windowHandle();
    if (!window || window->handle()) return;
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setFormat(ZvSurfaceFactory::surfaceFormat());
}

void D3DRenderBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    winId();
    nativeWindow = windowHandle();
    m_width = width();
    m_height = height();
    if (QScreen *display = screen()) m_refreshHz = display->refreshRate();
}

void D3DRenderBase::resizeEvent(QResizeEvent *event)
{
    m_width = event->size().width();
    m_height = event->size().height();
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
    m_loopAlive = true;
    const bool started = m_renderThread.start([this](WorkerState &) {
        // However the loop ends, the next loop or the GUI thread may then take the device.
        struct Release
        {
            D3DRenderBase *widget;
            ~Release()
            {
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
    if (m_RenderData) return true;
    auto data = std::make_shared<ZvD3DData>();
    std::shared_ptr<const GpuAdapter> adapter;
    if (configuredAdapter) adapter = GpuAdapterManager::instance().adapterByName(EngineConfig::instance().adapterName());
    QWindow *window = nativeWindow.load();
    const int w = widgetWidth();
    const int h = widgetHeight();
    const bool made = window && w > 0 && h > 0 && window->surfaceType() == QSurface::OpenGLSurface &&
                      data->initWindow(window, w, h, adapter.get());
    adapter.reset();
    if (!made) {
        if (data->m_D3DResource) data->m_D3DResource->doneCurrent();
        data.reset();
        inited = false;
        running = false;
        m_deviceFailures.fetch_add(1, std::memory_order_relaxed);
        qCWarning(logCanvas, "%s: no OpenGL device for a window of %d x %d; it stays black until shown again",
                  metaObject()->className(), w, h);
        emit deviceFailed();
        return false;
    }
    data->m_D3DResource->setRefreshRate(m_refreshHz);
    m_RenderData = std::move(data);
    return true;
}

bool D3DRenderBase::sleepUntil(std::chrono::steady_clock::time_point then)
{
    const std::shared_ptr<WorkerState> state = m_renderThread.state();
    if (!state) return false;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->wake.wait_until(lock, then, [&] { return state->stopping(); });
    return !state->stopping();
}

bool D3DRenderBase::sleepFor(std::chrono::milliseconds duration)
{
    return sleepUntil(std::chrono::steady_clock::now() + duration);
}
