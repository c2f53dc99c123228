/*
 * Turns mouse, wheel, key and drop events into edits of one canvas and its scene, and draws the
 * outline of the rubber band or group over it. Pointer steps go to panCanvas in pan mode and to
 * MoveStateMachine otherwise; both work from edit.lastPoint. The GUI thread edits the state in
 * edit, while the render thread reads the published group view. A resize is applied to the device
 * and the canvas together under sizeMutex. View changes are announced with ReloadScrollValue so
 * that scroll bars can follow.
 */
#include "app/canvas/d3dwidget.h"

#include "app/canvas/editing/canvasarea.h"
#include "app/canvas/editing/groupoutline.h"
#include "app/canvas/editing/zonecommandsink.h"
#include "app/canvas/overlaytextures.h"
#include "app/common/dragpayload.h"

#include "net/zonemessages.h"

#include "zvrender/foundation/debuglog.h"
#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvd3dtypes.h"
#include "zvrender/project/currentscenes.h"
#include "zvrender/scene/overlaydraw.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAction>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <string>

namespace {

// One handler shared by all canvases, made on first use and empty until setMainKeyHandler is
// called; keyPressEvent tests for that.
std::function<void(QKeyEvent *)> &mainKeyHandler()
{
    static std::function<void(QKeyEvent *)> handler;
    return handler;
}

// A pan cursor with its hot spot in the middle; a hand when the picture is missing.
QCursor panCursor(bool pressed)
{
    const QPixmap picture(pressed ? QStringLiteral(":/resource/programEditor/move_canvas_press.png")
                                  : QStringLiteral(":/resource/programEditor/move_canvas_normal.png"));
    if (picture.isNull()) return QCursor(pressed ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace

D3DWidget::D3DWidget(QWidget *parent) : D3DRenderBase(parent), m_commandSink(&ZoneCommandSink::commandClient())
{
    setAcceptDrops(true);
    // Keys only arrive at a focused widget; strong focus lets both a click and the Tab key give
    // it.
    setFocusPolicy(Qt::StrongFocus);
    qRegisterMetaType<DRAG_TYPE>("DRAG_TYPE");
}

D3DWidget::~D3DWidget()
{
    // The loop uses this class's members, such as the outline dots and the published group, so it
    // has to return before they are destroyed.
    running = false;
    waitRenderTask();
    m_RenderData.reset();
}

void D3DWidget::setMainKeyHandler(std::function<void(QKeyEvent *)> handler)
{
    mainKeyHandler() = std::move(handler);
}

// Null without a canvas, so callers test the result before using it.
std::shared_ptr<ZvScence> D3DWidget::scene() const
{
    return m_Canvas ? m_Canvas->getScene() : nullptr;
}

// The zoom is the number of canvas units per widget pixel. With the view at 100 and a zoom of 4,
// canvas x 500 lands on pixel (500 - 100) / 4 = 100; fractions are cut off. A canvas must be
// bound, and the result is 0 in every case.
int D3DWidget::canvasToWidget(int x, int y, int *outX, int *outY)
{
    const int zoom = m_Canvas->getZoom();
    *outX = (x - m_Canvas->getViewX()) / zoom;
    *outY = (y - m_Canvas->getViewY()) / zoom;
    return 0;
}

int D3DWidget::widgetToCanvas(int x, int y, double *outX, double *outY)
{
    canvasarea::widgetToCanvas(*m_Canvas, x, y, outX, outY);
    return 0;
}

// The helper measures the step from edit.lastPoint and reports to decideMoveState through the
// lambda.
void D3DWidget::onPointerMoved(int x, int y)
{
    canvasarea::splitPointerStep(edit.lastPoint, x, y, [this](int a, int b) { decideMoveState(a, b); });
}

// Zooming changes the view without the scroll bars, so their values have to be read again; the
// scroll methods below emit nothing.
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

// Takes widget pixels and stores the anchor in canvas units. Fractions of a pixel are dropped
// first: 12.7 is converted as 12.
void D3DWidget::setDragOffset(ZvAreaRect *rect, double x, double y)
{
    double cx = 0, cy = 0;
    widgetToCanvas(int(x), int(y), &cx, &cy);
    rect->setDragAnchor(cx, cy);
}

// Corrects the point in place, in widget and canvas units alike. True means it had to be moved;
// insideArea keeps the opposite for later steps.
bool D3DWidget::clampToCanvasArea(int *widgetX, int *widgetY, double *canvasX, double *canvasY)
{
    const bool corrected = canvasarea::clampToArea(*m_Canvas, widgetX, widgetY, canvasX, canvasY);
    insideArea = !corrected;
    return corrected;
}

// Tests where each corner of the group would land if the pointer went from edit.lastPoint to (*x,
// *y). With a zoom of 2, a pointer going from 50 to 60 takes a corner at 100 to 10 * 2 + 100 =
// 120. The first corner found outside the area corrects the pointer and ends the test with true.
bool D3DWidget::clampGroupRect(int *x, int *y)
{
    const int zoom = m_Canvas->getZoom();
    const double ox = m_Canvas->canvasOriginX;
    const double oy = m_Canvas->canvasOriginY;
    const ZVRectangle corners = edit.groupRect.corners;
    for (int i = 0; i < 4; ++i) {
        double cx = double(*x - edit.lastPoint[0]) * zoom + corners[i].x;
        double cy = double(*y - edit.lastPoint[1]) * zoom + corners[i].y;
        bool corrected = canvasarea::clampAxis(x, &cx, ox, ox + kAreaWidth, zoom);
        // The call stands left of the || so that the vertical axis is clamped even when the
        // horizontal one was already corrected.
        corrected = canvasarea::clampAxis(y, &cy, oy, oy + kAreaHeight, zoom) || corrected;
        if (corrected) {
            insideArea = false;
            return true;
        }
    }
    insideArea = true;
    return false;
}

void D3DWidget::applyResizeIfChanged()
{
    {
        // Held only for the comparison: applyPendingResize takes the same mutex, which is not
        // recursive, so calling it with the lock held would deadlock.
        std::lock_guard<std::mutex> lock(sizeMutex);
        if (widgetSize() == appliedSize) return;
    }
    applyPendingResize();
}

void D3DWidget::applyPendingResize()
{
    std::lock_guard<std::mutex> lock(sizeMutex);
    // Read once, so that the device, the viewport and the canvas all get the same pair even if the
    // widget is resized meanwhile.
    appliedSize = widgetSize();
    const int w = appliedSize.width();
    const int h = appliedSize.height();
    // Without a device only the canvas takes the size.
    if (m_RenderData && m_RenderData->m_D3DResource) {
        m_RenderData->m_D3DResource->resize(uint32_t(w), uint32_t(h));
        m_RenderData->m_D3DResource->setViewport(0, 0, uint32_t(w), uint32_t(h));
    }
    m_Canvas->setCanvasSize(float(w), float(h));
    m_Canvas->setViewportHeight(h);
    m_Canvas->setViewportWidth(w);
    WriteDebugLog("ZvMainWidget size changed to : " + std::to_string(w) + "*" + std::to_string(h));
    // Emitted with sizeMutex still held, so a directly connected slot must not call back into the
    // resize methods.
    emit ReloadScrollValue();
}

void D3DWidget::onFrameReady()
{
    update();
}

// ---- Rubber band, angle, cursor, pan ----

void D3DWidget::updateRubberBand(int x, int y)
{
    canvasarea::setBandRect(*m_Canvas, edit.lastPoint, x, y, edit.groupRect);
}

void D3DWidget::clearRubberBand()
{
    // An empty rectangle still needs a zoom; 1 is used while no canvas is bound.
    edit.groupRect.setRect(0, 0, 0, 0, m_Canvas ? m_Canvas->getZoom() : 1);
}

void D3DWidget::setSelectedZoneAngle(int angle)
{
    if (!m_Canvas) return;
    if (const std::shared_ptr<ZvZone> zone = m_Canvas->getSelectedZone()) zone->setAngle(angle);
}

// The point is relative to cursorWidget when one is set, otherwise to this widget, and is turned
// into screen coordinates.
void D3DWidget::setCursorPos(int x, int y)
{
    QWidget *from = cursorWidget ? cursorWidget : this;
    QCursor::setPos(from->mapToGlobal(QPoint(x, y)));
}

void D3DWidget::setGlobalCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
}

// Switches pan mode over at each call, and the cursor with it. The mode changes even when there is
// no cursorWidget to show it.
void D3DWidget::updatePanCursor()
{
    if (panMode) {
        if (cursorWidget) cursorWidget->setCursor(Qt::ArrowCursor);
        panMode = false;
    } else {
        if (cursorWidget) cursorWidget->setCursor(panCursor(false));
        panMode = true;
    }
}

// Kind 1 begins a pan, 2 moves it and 3 ends it. From (100, 100) to (110, 95) a move emits
// SetWheelVertical(-5), then SetWheelHorizontal(10). The last point advances with each move, so
// each signal carries only the newest step.
void D3DWidget::panCanvas(int x, int y, int kind)
{
    switch (kind) {
    case 1:
        edit.lastPoint[0] = x;
        edit.lastPoint[1] = y;
        if (cursorWidget) cursorWidget->setCursor(panCursor(true));
        panning = true;
        break;
    case 2:
        // Moves that come before a kind 1 have no starting point and are ignored.
        if (!panning) break;
        // Vertical first, like every pointer step.
        if (y != edit.lastPoint[1]) emit SetWheelVertical(y - edit.lastPoint[1]);
        if (x != edit.lastPoint[0]) emit SetWheelHorizontal(x - edit.lastPoint[0]);
        edit.lastPoint[0] = x;
        edit.lastPoint[1] = y;
        break;
    case 3:
        edit.lastPoint[0] = 0;
        edit.lastPoint[1] = 0;
        panning = false;
        // The pan has ended but pan mode stays on, so the unpressed pan cursor returns rather than
        // the arrow.
        if (cursorWidget) cursorWidget->setCursor(panCursor(false));
        break;
    default: break;
    }
}

// Drops only the flags; the band's rectangle stays until clearRubberBand empties it.
void D3DWidget::resetDragState()
{
    edit.zonePressed = false;
    ctrlHeld = false;
    edit.rubberBandActive = false;
    panMode = false;
    panning = false;
}

// ---- Global display, fit, undo ----

void D3DWidget::toggleGlobalDisplay()
{
    if (isGlobalDisplay())
        disableGlobalDisplay();
    else
        enableGlobalDisplay();
}

void D3DWidget::disableGlobalDisplay()
{
    if (m_Canvas) m_Canvas->disableGlobalDisplay();
    if (dropWidget) dropWidget->dropsAccepted = false;
}

void D3DWidget::enableGlobalDisplay()
{
    if (m_Canvas) m_Canvas->enableGlobalDisplay();
    // Permission to drop follows the global display: granted here and withdrawn in
    // disableGlobalDisplay, with or without a canvas.
    if (dropWidget) dropWidget->dropsAccepted = true;
}

bool D3DWidget::isGlobalDisplay()
{
    return m_Canvas && m_Canvas->getGlobalDisplayStatus();
}

// Returns the state before the switch: a canvas that was not fitted becomes fitted and the result
// is false.
bool D3DWidget::toggleFitToScreen()
{
    const bool was = m_Canvas->isFitToScreen();
    m_Canvas->fitToScreen = !was;
    return was;
}

bool D3DWidget::isFitToScreen()
{
    return m_Canvas && m_Canvas->isFitToScreen();
}

void D3DWidget::undo()
{
    if (const auto s = scene()) s->undo();
    // The step may have removed or replaced zones that the multiple selection still names.
    clearMultiSelection();
}

void D3DWidget::redo()
{
    if (const auto s = scene()) s->redo();
    clearMultiSelection();
}

// Changes the local scene first, then sends the same step as a command through m_commandSink. The
// menu data selects the step, and an unknown value returns before anything is sent.
void D3DWidget::onLayerAction()
{
    const auto *action = qobject_cast<QAction *>(sender());
    const std::shared_ptr<ZvScence> s = scene();
    if (!action || !s) return;
    const wchar_t *code = nullptr;
    switch (action->data().toInt()) {
    case 0: s->bringZoneToFront(); code = L"0"; break;
    case 1: s->sendZoneToBack(); code = L"1"; break;
    // The command's 2 is one place toward the front, 3 one toward the back.
    case 2: s->moveZoneBackward(); code = L"3"; break;
    case 3: s->moveZoneForward(); code = L"2"; break;
    default: return;
    }
    // Without a selected zone there is nothing to name in the command, so none is sent.
    if (const std::shared_ptr<ZvZone> zone = s->getSelectedZone())
        m_commandSink->sendCommandText(buildLevelAdjustMessage(zone, code, s->getCanvasType()));
}

// ---- Overlays (render thread) ----

void D3DWidget::loadOverlayTextures()
{
    // Needs the device and runs once; later calls find the list filled.
    if (!overlayTextures.empty() || !m_RenderData) return;
    overlayTextures = loadOverlayPictures(m_RenderData->m_D3DResource);
}

void D3DWidget::drawGroupOutline()
{
    if (!m_RenderData || !m_RenderData->m_VB_Points || !m_Canvas) return;
    // A published view is read instead of edit.groupRect, which the GUI thread may be changing
    // while this frame is drawn.
    const std::shared_ptr<const GroupView> group = edit.published.read();
    // A single selected zone needs no group outline: it takes an active band or at least two
    // members.
    if (!group->bandActive && group->members < 2)
        m_outlineDots.clear();
    else
        m_outlineDots = groupOutlineDots(*m_Canvas, group->corners);
    // Each vertex takes four values, so 400 entries make 100 points. An empty list is uploaded
    // too, which removes the previous outline.
    m_RenderData->m_VB_Points->setVertices(m_outlineDots.data(), uint32_t(m_outlineDots.size() / 4));
}

void D3DWidget::drawOverlays()
{
    // Has to come first, as it fills the point buffer that is counted and drawn below.
    drawGroupOutline();
    if (!m_RenderData || !m_RenderData->m_VB_Points) return;
    ZvD3DBuffer &points = *m_RenderData->m_VB_Points;
    if (points.count() == 0) return;
    overlaydraw::drawSolid(*m_RenderData, points, ZvColour{1, 0, 0, 1}, ZV_TOPOLOGY_POINTLIST, points.count());
}

// ---- Events ----

void D3DWidget::mousePressEvent(QMouseEvent *) {}

void D3DWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Both receivers use the same step numbers, 2 for a move and 3 for a release.
    if (panMode)
        panCanvas(event->pos().x(), event->pos().y(), 2);
    else
        MoveStateMachine(event->pos().x(), event->pos().y(), 2);
}

void D3DWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (panMode)
        panCanvas(event->pos().x(), event->pos().y(), 3);
    else
        MoveStateMachine(event->pos().x(), event->pos().y(), 3);
}

void D3DWidget::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a common wheel. A delta of 60 divides to 0 and is ignored;
    // beyond that only the sign counts, so 240 also gives one zoom step or one scroll of 64.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    if (event->modifiers() & Qt::ControlModifier) {
        if (notches > 0)
            zoomIn();
        else
            zoomOut();
    } else {
        emit SetWheelVertical(notches > 0 ? 64 : -64);
    }
}

// Runs the canvas's own shortcuts and uses toMainWindow to decide who else sees the key. Keys
// without a case here, and L, go to the main window's handler; the others end here.
void D3DWidget::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl) ctrlHeld = true;
    if (event->modifiers() & Qt::ShiftModifier) shiftHeld = true;

    const std::shared_ptr<ZvScence> s = scene();
    bool toMainWindow = false;
    switch (event->key()) {
    case Qt::Key_Space:
        // Playback acts on the current canvas's scene, which is looked up separately from the
        // scene() used by the editing keys.
        if (const std::shared_ptr<ZvScence> current = currentCanvasScene()) {
            if (!current->isPlaying())
                current->play();
            else
                current->pause();
        }
        break;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so accepting both lets Ctrl and that
    // key zoom in without Shift.
    case Qt::Key_Equal:
        if (ctrl) zoomIn();
        break;
    case Qt::Key_Minus:
        if (ctrl) zoomOut();
        break;
    case Qt::Key_D:
        if (ctrl) emit NewScence();
        if ((event->modifiers() & Qt::ShiftModifier) && s) emit UpdateScenceFromGuid(QString::fromStdWString(s->getSourceGuid()));
        break;
    case Qt::Key_L:
        if (ctrl && m_Canvas)
            if (const std::shared_ptr<ZvZone> zone = m_Canvas->getSelectedZone()) zone->postEvent19();
        // Passed on even after the zone has been given its event, with or without Ctrl.
        toMainWindow = true;
        break;
    case Qt::Key_R:
        if (ctrl) resetView();
        break;
    case Qt::Key_Y:
        if (ctrl) redo();
        break;
    case Qt::Key_Z:
        // Ctrl+Shift+Z is the desktop's other redo key: it must not undo.
        if (ctrl && (event->modifiers() & Qt::ShiftModifier))
            redo();
        else if (ctrl)
            undo();
        break;
    // Shift turns "[" into "{": both stand for the layer keys that the zone menu shows.
    case Qt::Key_BraceLeft:
    case Qt::Key_BracketLeft:
        // The pair is tested before Ctrl alone, which also holds when both are down: Ctrl+Shift+[
        // sends the zone to the back, Ctrl+[ moves it one place.
        if (s && ctrlHeld && shiftHeld)
            s->sendZoneToBack();
        else if (s && ctrl)
            s->moveZoneBackward();
        break;
    case Qt::Key_BraceRight:
    case Qt::Key_BracketRight:
        if (s && ctrlHeld && shiftHeld)
            s->bringZoneToFront();
        else if (s && ctrl)
            s->moveZoneForward();
        break;
    case Qt::Key_Delete:
        // With Ctrl the whole scene is emptied; without it only the selection goes.
        if (ctrl) {
            if (s) s->removeAllZones();
            // The zones are gone; a later Delete must not name them.
            clearMultiSelection();
            clearRubberBand();
        } else {
            deleteSelection();
        }
        break;
    default: toMainWindow = true; break;
    }
    if (toMainWindow && mainKeyHandler()) {
        // Handled there: passed on to the parents as well, the window would act twice.
        mainKeyHandler()(event);
        event->accept();
        return;
    }
    if (!toMainWindow) {
        // The canvas's own keys, also those it swallows for want of their modifier: let
        // through, they reach the main window, whose handler would undo a second step.
        event->accept();
        return;
    }
    // Reached only when no main handler is set; the default handling ignores unused keys, so they
    // travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void D3DWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control) ctrlHeld = false;
    if (event->modifiers() & Qt::ShiftModifier) shiftHeld = false;
}

void D3DWidget::focusInEvent(QFocusEvent *event)
{
    // The base handler is not called, since it would request a repaint that a widget drawn by its
    // own loop has no use for.
    event->ignore();
}

void D3DWidget::focusOutEvent(QFocusEvent *event)
{
    event->ignore();
}

void D3DWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Each drag is accepted on entry, because Qt sends move events only after that; dragMoveEvent
    // then decides whether it may be dropped.
    event->acceptProposedAction();
}

void D3DWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!dropsAccepted) {
        event->ignore();
        return;
    }
    // A drag of none of the three keeps the kind an earlier move of it found.
    const CanvasDropKind kind = canvasDropKind(event->mimeData());
    if (kind == CanvasDropNothing) {
        event->ignore();
        return;
    }
    // Remembered for dropEvent, which goes by this kind and does not look at the dropped data
    // again.
    dropKind = kind;
    event->acceptProposedAction();
}

void D3DWidget::dropEvent(QDropEvent *event)
{
    switch (dropKind) {
    case CanvasDropLibraryItem: emit itemDropped(event->pos()); break;
    case CanvasDropClock:
    // Clock and caption share one signal; the drag type passed along tells them apart.
    case CanvasDropCaption: emit itemToolDropped(event->pos(), toolDragType(CanvasDropKind(dropKind))); break;
    // A drop of an unknown kind returns before it is accepted and emits nothing.
    default: return;
    }
    event->acceptProposedAction();
}

bool D3DWidget::nativeEvent(const QByteArray &, void *, long *)
{
    // False leaves each native message to Qt's normal handling.
    return false;
}
