/*
 * Runs the drawing, view and mouse handling of a layout canvas, and leaves selecting, moving and
 * snapping areas to m_editor. beginDraw binds the project's canvas; until then the zoom and fit
 * commands do nothing. Pointer input passes through MoveStateMachine to the editor on the GUI
 * thread, and the result is published as a guide area and a group view. renderLoop reads those
 * snapshots on its own thread, so a changed selection or group has to be published before the
 * picture can follow.
 */
#include "app/canvas/d3dlayoutwidget.h"

#include "app/canvas/canvaslog.h"
#include "app/canvas/idleframegate.h"
#include "app/common/lanstr.h"
#include "app/common/zvmenu.h"

#include "zvrender/foundation/picturechanges.h"
#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvareabase.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <chrono>

// m_editor is built from *m_variant, so m_variant must stay declared before it in the class; the
// parameter itself is already empty by then.
D3DLayoutWidget::D3DLayoutWidget(QWidget *parent, std::unique_ptr<LayoutVariant> variant)
    : D3DWidget(parent), m_variant(std::move(variant)), m_editor(edit, *m_variant)
{
    // Library items and tools have no place here.
    dropsAccepted = false;
    m_editor.setCursorMover([this](int x, int y) { setCursorPos(x, y); });
}

D3DLayoutWidget::~D3DLayoutWidget()
{
    running = false;
    // The render task has to be over before the selection is cleared and the render data it draws
    // with is released.
    waitRenderTask();
    m_editor.clearMultiSelection();
    m_RenderData.reset();
}

// ---- Drawing ----

bool D3DLayoutWidget::beginDraw()
{
    if (!inited) return false;
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    const std::shared_ptr<ZvCanvas> canvas = scheme ? boundCanvas(*scheme) : nullptr;
    if (!canvas) {
        qCWarning(logCanvas, "layout canvas: no project is open; the canvas stays black");
        return false;
    }
    // The canvas and its viewport size come first, because fitToContent needs both to compute the
    // zoom. The guide area is published last, so that the loop's first frame already has the
    // current one.
    m_Canvas = canvas;
    m_editor.setCanvas(canvas);
    m_Canvas->setViewportHeight(height());
    m_Canvas->setViewportWidth(width());
    fitToContent();
    refreshHandleScale();
    publishGuideArea();
    return true;
}

void D3DLayoutWidget::drawEnded()
{
    if (m_blackOnStop) presentBlackFrame();
}

void D3DLayoutWidget::renderLoop()
{
    using Clock = std::chrono::steady_clock;
    if (!createRenderData()) return;
    const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
    if (!overlaysLoaded) {
        onDeviceReady();
        overlaysLoaded = true;
    }
    // A resize that arrived before the loop started is applied ahead of the first frame.
    applyPendingResize();

    IdleFrameGate gate(kKeepAlive);
    while (running) {
        const Clock::time_point t0 = Clock::now();
        // Taken before the view is checked: a picture change that arrives during the check then
        // counts as newer than this value and is not slept through.
        const uint64_t seen = PictureChanges::count();
        // Nothing on a layout plays.
        if (!frameDue(gate, false, viewHash())) {
            if (!sleepWhileStill(seen)) break;
            continue;
        }
        // Done between frames, since the size must not change once beginFrame has run.
        applyResizeIfChanged();
        device->beginFrame(0x000000, 3);
        // The shared pointer keeps the project alive for the whole of its drawing, even if another
        // one becomes current meanwhile. Without a project the frame is still cleared and
        // presented.
        if (const std::shared_ptr<ZvScheme> scheme = getCurScheme()) {
            drawLayout(*scheme);
            const std::shared_ptr<const AreaPtr> area = m_guideArea.read();
            if (*area) {
                const std::shared_ptr<const GroupView> group = edit.published.read();
                // A group outline replaces the single area's from two members on; one selected
                // area is not a group.
                drawGuides(*area, group->members > 1, group->corners);
            }
        }
        drawOverlays();
        device->endFrame(1);
        countFrame();
        // Where presents do not wait for a blank (a virtual X server), a frame takes at
        // least 16 ms.
        const auto floor = t0 + std::chrono::milliseconds(16);
        // A frame finished after 5 ms sleeps the other 11; one that already waited 16 ms or longer
        // for its blank goes straight on.
        if (Clock::now() < floor && !sleepUntil(floor)) break;
    }
}

uint64_t D3DLayoutWidget::viewHash() const
{
    uint64_t h = 14695981039346656037ull;
    // FNV-1a style mixing, a whole 64-bit word at a time. The multiplication makes the order
    // count, so a view at (10, 20) hashes differently from one at (20, 10).
    const auto mix = [&h](uint64_t value) { h = (h ^ value) * 1099511628211ull; };
    if (m_Canvas) {
        for (const int value : {m_Canvas->getZoom(), m_Canvas->getViewX(), m_Canvas->getViewY(),
                                m_Canvas->getScrollPosX(), m_Canvas->getScrollPosY()})
            mix(uint64_t(uint32_t(value)));
    }
    // The addresses stand for identity, not content: replacing the project or a published snapshot
    // changes the hash, while a change made inside the same object does not.
    mix(uint64_t(reinterpret_cast<uintptr_t>(getCurScheme().get())));
    mix(uint64_t(reinterpret_cast<uintptr_t>(m_guideArea.read().get())));
    mix(uint64_t(reinterpret_cast<uintptr_t>(edit.published.read().get())));
    return h;
}

void D3DLayoutWidget::publishGuideArea()
{
    m_guideArea.publish(m_variant->currentArea());
}

// ---- View ----

void D3DLayoutWidget::zoomIn()
{
    if (!m_Canvas) return;
    m_Canvas->zoomIn();
    // The handles' scale follows the zoom, so it is refreshed after each zoom change and before
    // the scroll bars are told to reload.
    refreshHandleScale();
    emit ReloadScrollValue();
}

void D3DLayoutWidget::zoomOut()
{
    if (!m_Canvas) return;
    m_Canvas->zoomOut();
    refreshHandleScale();
    emit ReloadScrollValue();
}

void D3DLayoutWidget::fitToContent()
{
    if (!m_Canvas) return;
    // The bounds come from the editor, which must therefore know the canvas's areas before a fit.
    ZvAxisRect box = m_editor.contentBounds();
    m_Canvas->zoomToFit(box.x, box.y, box.width, box.height);
    refreshHandleScale();
    emit ReloadScrollValue();
}

void D3DLayoutWidget::refreshHandleScale()
{
    m_editor.refreshHandleScale();
}

void D3DLayoutWidget::syncSelection(bool fromOtherCanvas)
{
    m_editor.syncSelection(fromOtherCanvas);
    publishGuideArea();
}

// ---- The pointer ----

void D3DLayoutWidget::MoveStateMachine(int x, int y, int type)
{
    m_editor.MoveStateMachine(x, y, type);
    // A press can change the selection, so the guides are published again after each step,
    // whatever its type.
    publishGuideArea();
}

void D3DLayoutWidget::decideMoveState(int x, int y)
{
    m_editor.snapper().decideMoveState(x, y);
}

void D3DLayoutWidget::onPointerMoved(int x, int y)
{
    m_editor.onPointerMoved(x, y);
}

void D3DLayoutWidget::updateRubberBand(int x, int y)
{
    m_editor.updateRubberBand(x, y);
}

void D3DLayoutWidget::clearRubberBand()
{
    m_editor.clearRubberBand();
    // The loop draws from the published group view, not the editor's working state; without this
    // the old band would stay on screen.
    m_editor.publish();
}

void D3DLayoutWidget::updateGroupRect()
{
    m_editor.updateGroupRect();
    m_editor.publish();
}

void D3DLayoutWidget::deleteSelection()
{
    // The receiver removes; the canvas only asks.
    for (const AreaPtr &area : m_editor.deleteSelection()) emitRemove(area);
    publishGuideArea();
}

void D3DLayoutWidget::applyGroupRect(int x, int y)
{
    m_editor.applyGroupRect(x, y);
}

void D3DLayoutWidget::clearMultiSelection()
{
    m_editor.clearMultiSelection();
    m_editor.publish();
}

void D3DLayoutWidget::setLastPoint(int x, int y)
{
    m_editor.snapper().setLastPoint(x, y);
}

bool D3DLayoutWidget::computeSnap(ZvAreaRect *rect, bool horizontal, bool forward)
{
    // A null rectangle gives false without reaching the snapper.
    return rect && m_editor.snapper().computeSnap(*rect, horizontal, forward);
}

void D3DLayoutWidget::mousePressEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    if (event->button() == Qt::LeftButton) {
        // In pan mode the press moves the view and never reaches the editor, so the selection
        // stays as it is.
        if (panMode)
            panCanvas(x, y, 1);
        else
            MoveStateMachine(x, y, LayoutEditor::kPress);
        return;
    }
    if (event->button() != Qt::RightButton || !m_Canvas) return;
    // Blocks while a menu is open. The menu takes the mouse, so the button's release does not
    // arrive here, and the editor is given one below.
    showAreaMenu(event->pos());
    // Whether or not a menu ran, the press ends there.
    MoveStateMachine(x, y, LayoutEditor::kRelease);
}

D3DLayoutWidget::AreaPtr D3DLayoutWidget::selectForMenu(const QPoint &point)
{
    const AreaPtr area = m_editor.areaAt(point.x(), point.y());
    edit.lastPoint[0] = point.x();
    edit.lastPoint[1] = point.y();
    // Selected before the menu opens, because its entries act on the project's current selection.
    // On empty space the area is null, and that is passed on as well.
    m_variant->select(area);
    publishGuideArea();
    return area;
}

void D3DLayoutWidget::addCopyAndDelete(QMenu *menu, void (D3DLayoutWidget::*handler)())
{
    // The cast is unchecked: callers must pass a menu that really is a ZvMenu.
    auto *zv = static_cast<ZvMenu *>(menu);
    QAction *copy = zv->addPaddedAction(lanStr("Copy"));
    copy->setData(0);
    QAction *remove = zv->addPaddedAction(lanStr("Delete"));
    remove->setData(1);
    remove->setShortcut(QKeySequence::Delete);
    for (QAction *action : {copy, remove}) connect(action, &QAction::triggered, this, handler);
}

void D3DLayoutWidget::onAreaMenuAction()
{
    const auto *action = qobject_cast<QAction *>(sender());
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    const std::shared_ptr<ZvScreenStencil> screen = scheme ? scheme->getCurrentScreen() : nullptr;
    // Both entries need a current screen, deletion included; a direct call without a sending
    // action does nothing.
    if (!action || !screen) return;
    if (action->data().toInt() == 0) {
        // The copy stands beside the screen's own rectangle, wherever its output went.
        if (const auto copy = scheme->addTempScreen(screen)) emitAdded(copy);
    } else if (action->data().toInt() == 1) {
        deleteSelection();
    }
}

// Takes ownership, so the menu must come from new and callers may not use it afterwards. exec
// returns once the chosen action has run, so the action is still alive when its slot asks for
// sender().
void D3DLayoutWidget::runMenu(QMenu *menu)
{
    if (menuObserver) menuObserver(menu);
    menu->exec(QCursor::pos());
    delete menu;
}
