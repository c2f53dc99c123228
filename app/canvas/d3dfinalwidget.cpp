/*
 * Draws the real-time scene through one display's regions on a frameless stay-on-top window, and
 * handles that window's dragging, menu and closing. showOnDisplay places the window and gets
 * drawing started. On the render thread, renderLoop prepares the device and canvases, then repeats
 * one pass: gather the zones, ask the idle gate whether a frame is due, draw and present it, wait.
 * The mouse and menu handlers run on the GUI thread and change the window's position and flags.
 * The loop has to end before the render data is released.
 */
#include "app/canvas/d3dfinalwidget.h"

#include "app/canvas/framepacer.h"
#include "app/canvas/idleframegate.h"
#include "app/canvas/overlaytextures.h"
#include "app/common/lanstr.h"

#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/overlaydraw.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

D3DFinalWidget::D3DFinalWidget(QWidget *parent) : D3DRenderBase(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint |
                   Qt::WindowStaysOnTopHint);
    prepareNativeWindow();
}

D3DFinalWidget::~D3DFinalWidget()
{
    // The loop uses m_RenderData on its own thread, so it is stopped and waited for before the
    // data is released.
    StopDraw();
    waitRenderTask();
    m_RenderData.reset();
}

bool D3DFinalWidget::beginDraw() { return inited; }

void D3DFinalWidget::showOnDisplay()
{
    if (display) {
        const QRect place(display->getRealX(), display->getRealY(), display->getRealW(), display->getRealH());
        // Placed before show() so that the window first appears on its display. The loop reads the
        // widget size once, ahead of its first frame, so the size must be final before drawing
        // starts. Without a display the window keeps the geometry it has.
        setGeometry(place);
        setFixedSize(place.size());
    }
    show();
    updateScreen();
    onFirstShow();
}

QScreen *D3DFinalWidget::updateScreen()
{
    rememberedScreen = screen();
    return rememberedScreen;
}

void D3DFinalWidget::renderLoop()
{
    using Clock = std::chrono::steady_clock;
    // Made on the first run and kept for later ones. m_Canvas serves the regions, m_StatusCanvas
    // the rate digits.
    if (!m_Canvas) {
        m_Canvas = std::make_shared<ZvCanvas>();
        m_StatusCanvas = std::make_shared<ZvCanvas>();
    }
    // A display without screens draws nothing: its window stays black and costs no
    // device, surface or frame buffers. Its regions change only while the windows are
    // closed, so the loop just waits to be stopped.
    if (const std::shared_ptr<ZvDisplay> shown = display; shown && !shown->hasRegions()) {
        while (running && sleepFor(std::chrono::hours(1))) {
        }
        return;
    }
    if (!createRenderData()) return;
    const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
    if (!overlaysLoaded) {
        overlayTextures = loadOverlayPictures(device);
        overlaysLoaded = true;
    }

    const QSize size = widgetSize();
    const int w = size.width();
    const int h = size.height();
    device->resize(uint32_t(w), uint32_t(h));
    m_Canvas->setCanvasSize(float(w), float(h));
    m_StatusCanvas->setCanvasSize(float(w), float(h));
    m_Canvas->setViewportHeight(h);
    m_Canvas->setViewportWidth(w);
    m_StatusCanvas->setViewportHeight(h);
    m_StatusCanvas->setViewPosition(0, 0);

    // Black frames go out ahead of the first picture, each presented after a vertical blank;
    // clearing running cuts them short.
    for (int i = 0; i < kWarmUpFrames && running; ++i) {
        device->beginFrame(0x000000, 3);
        device->presentAfterVBlank();
    }

    // These settings are read once per run: a change to the frame rate, the digits or the pacing
    // takes effect when the loop is started again.
    const SettingsStore &settings = settingsInstance();
    FramePacer pacer(settings.fps());
    const bool showRate = settings.enableOutpFps();
    const bool pacing = settings.outputType() != 0;
    FrameRateCounter rate;
    pacer.start(Clock::now());
    rate.start(Clock::now());

    IdleFrameGate idle;
    while (running) {
        // With pacing the frame timer leads; a stand-in blank on top would only beat
        // against it, so only a real one is waited for.
        if (!pacing || device->hasVBlank()) device->waitForVBlank();
        const std::shared_ptr<ZvDisplay> shown = display;
        // Stays empty without a display, a project or a real-time scene; a frame that is due is
        // still cleared and presented then.
        ZvScence::ZoneList zones;
        if (shown) {
            const std::shared_ptr<ZvScheme> scheme = getCurScheme();
            if (const std::shared_ptr<ZvScence> scene = scheme ? scheme->getRealScence() : nullptr)
                zones = scene->getDrawList();
        }
        // The display's address joins the hash so that switching to another display changes it
        // even when the zones look the same.
        const uint64_t view = ZvScence::lookHash(zones) ^ uint64_t(reinterpret_cast<uintptr_t>(shown.get()));
        // The measured rate counts as part of the picture while it is shown. Otherwise the
        // constant -1 stands in, so that a changing rate causes no frames.
        if (frameDue(idle, ZvScence::anyPlaying(zones, 0), view, showRate ? measuredFps : -1)) {
            device->beginFrame(0x000000, 3);
            if (shown) {
                shown->renderRegions(m_Canvas, m_RenderData, zones, overlayTextures);
                // Drawn after the regions so that the digits lie on top of them.
                if (showRate) drawFpsDigits();
            }
            if (pacing) {
                device->endFrame(0);
            } else {
                device->present(0);
            }
            countFrame();
            // The digits count frames presented: a still window's loop passes at the full
            // rate while it presents a few frames a second.
            if (rate.frame(Clock::now())) {
                qDebug() << "final canvas fps" << rate.measured();
                measuredFps = rate.measured();
                // measuredFps stays with the loop; this atomic copy is what shownFps() hands to
                // other threads.
                m_shownFps = measuredFps;
            }
        } else if (!pacing && device->hasVBlank() && !sleepFor(std::chrono::milliseconds(16))) {
            // A real blank is waited for inside a present; without one, a frame's time is slept.
            break;
        }
        // Skipped passes sleep here too, so a still picture does not make the loop spin. A sleep
        // that reports false ends the loop.
        if (pacing && !sleepUntil(pacer.next(Clock::now()))) break;
    }
    WriteDebugLog("StopDraw Success");
}

// Picture d + 1 shows digit d, so digits up to 9 need eleven pictures: the digits 2 and 5 use
// pictures 3 and 6. Nothing is drawn while pictures are lacking or fpsDigits returns false.
void D3DFinalWidget::drawFpsDigits()
{
    int digits[2];
    if (overlayTextures.size() < 11 || !fpsDigits(measuredFps, digits[0], digits[1])) return;
    const std::shared_ptr<ZvDisplay> shown = display;
    ZvD3DData &data = *m_RenderData;
    data.m_D3DResource->setViewport(0, 0, uint32_t(shown->getRealW()), uint32_t(shown->getRealH()));
    const int z = m_StatusCanvas->getZoom();
    // The digits stand on the bottom edge. With zoom 1 and height 1080 both reach from 1048 to
    // 1080, the first from 0 to 20 across, the second from 20 to 40.
    const double bottom = widgetHeight();
    const double top = bottom - 32.0 * z;
    for (int i = 0; i < 2; ++i) {
        const double left = 20.0 * z * i;
        const double right = left + 20.0 * z;
        ZVRectangle quad;
        quad[0] = {left, top};
        quad[1] = {right, top};
        quad[2] = {right, bottom};
        quad[3] = {left, bottom};
        data.m_VB_Texture->setTexturedQuad(m_StatusCanvas->mapPointsToView(quad));
        overlaydraw::drawTexturedQuad(data, *overlayTextures[size_t(digits[i] + 1)], false);
    }
}

void D3DFinalWidget::keyPressEvent(QKeyEvent *event)
{
    // Qt owns the event and it lives only during this call, so receivers need a direct connection.
    emit keyPressed(event);
}

void D3DFinalWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (!locked) {
            pressPoint[0] = lastPoint[0] = event->pos().x();
            pressPoint[1] = lastPoint[1] = event->pos().y();
            dragging = true;
            mouseState = 1;
        }
    } else if (event->button() == Qt::RightButton) {
        // An override-redirect window gets the keyboard only when it takes it.
        activateWindow();
        setFocus(Qt::MouseFocusReason);
        QMenu menu(this);
        const char *texts[3] = {locked ? "Unlock" : "Lock", "Close", "Restore"};
        for (int i = 0; i < 3; ++i) {
            QAction *action = menu.addAction(lanStr(texts[i]));
            // applyMenuAction switches on this index, so the order of the texts must match its
            // cases.
            action->setData(i);
            connect(action, &QAction::triggered, this, &D3DFinalWidget::onMenuAction);
        }
        // Blocks until the menu closes; a chosen action has run by then, so closeRequested is up
        // to date below.
        menu.exec(QCursor::pos());
    }
    // The menu is a child of this window living on the stack. Closing here, after it is gone,
    // keeps the window from closing inside the menu's own action.
    if (closeRequested) close();
}

void D3DFinalWidget::onMenuAction()
{
    // sender() is null when the slot is called directly, and then nothing happens; such callers
    // use applyMenuAction.
    if (auto *action = qobject_cast<QAction *>(sender())) applyMenuAction(action->data().toInt());
}

void D3DFinalWidget::applyMenuAction(int index)
{
    switch (index) {
    case 0: locked = !locked; break;
    case 1: closeRequested = true; break;
    case 2:
        if (display) move(display->getRealX(), display->getRealY());
        break;
    default: break;
    }
}

void D3DFinalWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (locked) return;
    if (dragging) {
        // Keeps the grabbed spot under the pointer: pressed at (100, 50) and now at (130, 60), the
        // window's corner moves by (30, 10). Positions are relative to the window, so the press
        // point stays valid after each move.
        move(mapToGlobal(event->pos() - QPoint(pressPoint[0], pressPoint[1])));
        lastPoint[0] = event->pos().x();
        lastPoint[1] = event->pos().y();
    }
    mouseState = 2;
}

void D3DFinalWidget::mouseReleaseEvent(QMouseEvent *) {}

void D3DFinalWidget::closeEvent(QCloseEvent *event)
{
    // Directly connected receivers run before Qt hides the window.
    emit FinalWidgetClosed(this);
    event->accept();
}
