#include "app/canvas/d3dwidget.h"

#include "zvrender/foundation/debuglog.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"

#include <QMouseEvent>

#include <string>

namespace {

// The truncation of (coordinate - excess / zoom): moves a widget coordinate back by the
// canvas units it overshot.
int pullBack(int coordinate, double excess, int zoom)
{
    return int(coordinate - excess / zoom);
}

// Corrects one axis of a widget point whose canvas coordinate c overshoots [low, high];
// the low edge first. True when it did.
bool clampAxis(int *widget, double *canvas, double low, double high, int zoom)
{
    if (*canvas < low) {
        *widget = pullBack(*widget, *canvas - low, zoom);
        *canvas = low;
        return true;
    }
    if (*canvas > high) {
        *widget = pullBack(*widget, *canvas - high, zoom);
        *canvas = high;
        return true;
    }
    return false;
}

} // namespace

D3DWidget::D3DWidget(QWidget *parent) : D3DRenderBase(parent), groupRect(std::make_unique<ZvAreaRect>())
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    qRegisterMetaType<DRAG_TYPE>("DRAG_TYPE");
}

D3DWidget::~D3DWidget()
{
    running = false;
    waitRenderTask();
    m_RenderData.reset();
}

void D3DWidget::onFirstShow()
{
    if (inited) return;
    inited = true;
    StartDraw();
}

int D3DWidget::canvasToWidget(int x, int y, int *outX, int *outY)
{
    const int zoom = m_Canvas->getZoom();
    *outX = (x - m_Canvas->getViewX()) / zoom;
    *outY = (y - m_Canvas->getViewY()) / zoom;
    return 0;
}

int D3DWidget::widgetToCanvas(int x, int y, double *outX, double *outY)
{
    const int zoom = m_Canvas->getZoom();
    *outX = double(zoom) * x + m_Canvas->getViewX();
    *outY = double(zoom) * y + m_Canvas->getViewY();
    return 0;
}

void D3DWidget::onPointerMoved(int x, int y)
{
    const int lx = lastPoint[0];
    const int ly = lastPoint[1];
    if (x == lx && y == ly) return;
    if (x == lx || y == ly) {
        decideMoveState(x, y);
        return;
    }
    decideMoveState(lx, y);
    if (lastPoint[0] != x || lastPoint[1] != y) decideMoveState(x, y);
}

void D3DWidget::zoomIn()
{
    m_Canvas->zoomIn();
    emit ReloadScrollValue();
}

void D3DWidget::zoomOut()
{
    m_Canvas->zoomOut();
    emit ReloadScrollValue();
}

void D3DWidget::scrollHorizontal(int steps)
{
    m_Canvas->scrollHorizontally(steps);
}

void D3DWidget::scrollVertical(int steps)
{
    m_Canvas->scrollVertically(steps);
}

void D3DWidget::setScrollPosX(int page)
{
    m_Canvas->setScrollPosX(page);
}

void D3DWidget::setScrollPosY(int page)
{
    m_Canvas->setScrollPosY(page);
}

void D3DWidget::resetView()
{
    m_Canvas->resetViewPosition();
    emit ReloadScrollValue();
}

void D3DWidget::emitAddFinish()
{
    emit AddFinish();
}

void D3DWidget::setDragOffset(ZvAreaRect *rect, double x, double y)
{
    double cx = 0, cy = 0;
    widgetToCanvas(int(x), int(y), &cx, &cy);
    rect->setDragAnchor(cx, cy);
}

bool D3DWidget::clampToCanvasArea(int *widgetX, int *widgetY, double *canvasX, double *canvasY)
{
    const int zoom = m_Canvas->getZoom();
    const double ox = m_Canvas->canvasOriginX;
    const double oy = m_Canvas->canvasOriginY;
    bool corrected = clampAxis(widgetX, canvasX, ox, ox + kAreaWidth, zoom);
    corrected = clampAxis(widgetY, canvasY, oy, oy + kAreaHeight, zoom) || corrected;
    insideArea = !corrected;
    return corrected;
}

bool D3DWidget::clampGroupRect(int *x, int *y)
{
    const int zoom = m_Canvas->getZoom();
    const double ox = m_Canvas->canvasOriginX;
    const double oy = m_Canvas->canvasOriginY;
    const ZVRectangle corners = groupRect->corners;
    for (int i = 0; i < 4; ++i) {
        double cx = double(*x - lastPoint[0]) * zoom + corners[i].x;
        double cy = double(*y - lastPoint[1]) * zoom + corners[i].y;
        bool corrected = clampAxis(x, &cx, ox, ox + kAreaWidth, zoom);
        corrected = clampAxis(y, &cy, oy, oy + kAreaHeight, zoom) || corrected;
        if (corrected) {
            insideArea = false;
            return true;
        }
    }
    insideArea = true;
    return false;
}

void D3DWidget::applyPendingResize()
{
    std::lock_guard<std::mutex> lock(sizeMutex);
    const int w = widgetWidth();
    const int h = widgetHeight();
    if (m_RenderData && m_RenderData->m_D3DResource) {
        m_RenderData->m_D3DResource->resize(uint32_t(w), uint32_t(h));
        m_RenderData->m_D3DResource->setViewport(0, 0, uint32_t(w), uint32_t(h));
    }
    m_Canvas->setCanvasSize(float(w), float(h));
    m_Canvas->setViewportHeight(h);
    m_Canvas->setViewportWidth(w);
    WriteDebugLog("ZvMainWidget size changed to : " + std::to_string(w) + "*" + std::to_string(h));
    emit ReloadScrollValue();
}

void D3DWidget::onFrameReady()
{
    update();
}

void D3DWidget::mousePressEvent(QMouseEvent *) {}

bool D3DWidget::nativeEvent(const QByteArray &, void *, long *)
{
    return false;
}
