#include "app/canvas/d3doutputwidget.h"

#include "app/canvas/idleframegate.h"

#include "zvrender/foundation/picturechanges.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

D3DOutputWidget::D3DOutputWidget(QWidget *parent) : D3DRenderBase(parent) {}

D3DOutputWidget::~D3DOutputWidget()
{
    running = false;
    waitRenderTask();
    m_RenderData.reset();
    m_overlays.clear();
    m_Canvas.reset();
}

D3DOutputWidget::Bounds D3DOutputWidget::computeScreensBounds(const std::list<std::shared_ptr<ZvScreenStencil>> &screens)
{
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto &screen : screens) {
        if (!screen) continue;
        const ZvAreaRect rect = screen->outputRectSnapshot();
        left = std::min(left, rect.minX());
        top = std::min(top, rect.minY());
        right = std::max(right, rect.maxX());
        bottom = std::max(bottom, rect.maxY());
    }
    return Bounds{left, top, std::fabs(right - left), std::fabs(bottom - top)};
}

bool D3DOutputWidget::beginDraw()
{
    if (!inited) return false;
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    m_Canvas = scheme ? scheme->outputCanvas : nullptr;
    if (m_Canvas) {
        m_Canvas->setViewportHeight(height());
        m_Canvas->setViewportWidth(width());
    }
    return true;
}

void D3DOutputWidget::drawEnded()
{
    if (presentBlackFrame()) ++m_blackFrames;
}

void D3DOutputWidget::renderLoop()
{
    using Clock = std::chrono::steady_clock;
    if (!createRenderData()) return;
    const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
    QSize laidOut = widgetSize();
    int w = laidOut.width();
    int h = laidOut.height();
    device->resize(uint32_t(w), uint32_t(h));
    device->setViewport(0, 0, uint32_t(w), uint32_t(h));

    IdleFrameGate gate(kKeepAlive);
    while (running) {
        const Clock::time_point t0 = Clock::now();
        const uint64_t seen = PictureChanges::count();
        const std::shared_ptr<ZvScheme> shown = getCurScheme();
        const std::shared_ptr<ZvScence> real = shown ? shown->getRealScence() : nullptr;
        const ZvScence::ZoneList zones = real ? real->getDrawList() : ZvScence::ZoneList();
        const uint64_t view = ZvScence::lookHash(zones) ^ uint64_t(reinterpret_cast<uintptr_t>(shown.get()));
        if (!frameDue(gate, ZvScence::anyPlaying(zones, 0), view)) {
            if (!sleepWhileStill(seen)) break;
            continue;
        }
        if (widgetSize() != laidOut) {
            laidOut = widgetSize();
            w = laidOut.width();
            h = laidOut.height();
            device->resize(uint32_t(w), uint32_t(h));
            device->setViewport(0, 0, uint32_t(w), uint32_t(h));
        }
        const std::shared_ptr<ZvScheme> scheme = getCurScheme();
        const ZvScheme::ScreenList screens = scheme ? scheme->getScreens() : ZvScheme::ScreenList();
        device->beginFrame(0x000000, 3);
        if (!screens.empty() && m_Canvas) {
            m_bounds = computeScreensBounds(screens);
            m_Canvas->setViewportWidth(w);
            m_Canvas->setViewportHeight(h);
            m_Canvas->setCanvasSize(float(w), float(h));
            m_Canvas->setOrigin(float(m_bounds.left), float(m_bounds.top));
            m_Canvas->setOutputAspect(float(m_bounds.width), float(m_bounds.height));
            if (const std::shared_ptr<ZvScence> scene = scheme->getRealScence())
                scene->render(m_Canvas, m_RenderData, m_overlays);
        }
        device->endFrame(0);
        countFrame();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
        if (elapsed.count() < kFrameMs && !sleepUntil(Clock::now() + std::chrono::milliseconds(kFrameMs) - elapsed))
            break;
    }
}

void D3DOutputWidget::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event);
}
