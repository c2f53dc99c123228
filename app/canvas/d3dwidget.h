#pragma once

#include "app/canvas/d3drenderbase.h"
#include "app/canvas/editing/zoneeditstate.h"
#include "app/common/dragtype.h"

#include "zvrender/foundation/zvrectangle.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QKeyEvent;
class ZoneCommandSink;
class ZvAreaRect;
class ZvD3DTexture;
class ZvScence;
class ZvElement;
class ZvZone;

// The editable canvas: the view transform between widget pixels and canvas units (the
// canvas's integer zoom is units per pixel), the 100000 x 50000 unit area a drag is
// clamped to, the editing state that the pointer's state machine works on, and the
// re-layout that the render loop makes when it sees a new widget size. Also the input
// every editable canvas shares: keys, wheel, panning, drops of library items and tools,
// the rubber band, undo and redo, the layer order of the selected zone and the overlay
// pictures.
//
// Threads: as D3DRenderBase. The view operations run on the GUI thread against the
// canvas, whose view values are single atomics; applyPendingResize runs on the render
// thread under sizeMutex, which nothing else takes.
class D3DWidget : public D3DRenderBase
{
    Q_OBJECT

public:
    static constexpr int kAreaWidth = 100000;
    static constexpr int kAreaHeight = 50000;

    explicit D3DWidget(QWidget *parent = nullptr);
    ~D3DWidget() override;

    void renderLoop() override {}

    // Widget pixel <-> canvas unit through the view position and zoom; widget points
    // truncate towards zero. Both return 0.
    virtual int canvasToWidget(int x, int y, int *outX, int *outY);
    virtual int widgetToCanvas(int x, int y, double *outX, double *outY);
    // A pointer step, split into its vertical part and the rest when both coordinates move.
    virtual void onPointerMoved(int x, int y);
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void scrollHorizontal(int steps);
    virtual void scrollVertical(int steps);
    virtual void setScrollPosX(int page);
    virtual void setScrollPosY(int page);
    // Corrects the widget point so that no corner of the group rectangle, following the
    // pointer from lastPoint, leaves the area; true when a correction was needed.
    virtual bool clampGroupRect(int *x, int *y);
    virtual void resetView();
    virtual void emitAddFinish();

    // The rubber band between lastPoint and (x, y); none.
    virtual void updateRubberBand(int x, int y);
    virtual void clearRubberBand();
    virtual void setSelectedZoneAngle(int angle);
    // From cursorWidget coordinates, or from the screen's.
    virtual void setCursorPos(int x, int y);
    virtual void setGlobalCursorPos(int x, int y);
    // kind 1 press, 2 move, 3 release, while the pan mode is on.
    virtual void panCanvas(int x, int y, int kind);
    virtual void updatePanCursor();
    virtual void resetDragState();
    // The canvas draws nothing but its axis lines, and takes no pointer or drop, while
    // its global display is off.
    virtual void toggleGlobalDisplay();
    virtual void disableGlobalDisplay();
    virtual void enableGlobalDisplay();
    virtual bool isGlobalDisplay();
    virtual void undo();
    virtual void redo();
    // Returns the value it had.
    virtual bool toggleFitToScreen();
    virtual bool isFitToScreen();
    // On the render thread, after the zones: the group outline, then the outline's dots.
    virtual void drawOverlays();
    // On the render thread, once: the twelve overlay pictures.
    virtual void loadOverlayTextures();

    void setMouseStatePress() { edit.mouseState = ZoneEditState::kPressed; }
    void setMouseStateMove() { edit.mouseState = ZoneEditState::kMoved; }
    void setMouseStateRelease() { edit.mouseState = ZoneEditState::kReleased; }

    // What the editing canvas fills in; nothing (or false) here.
    virtual void updateGroupRect() {}
    virtual void deleteSelection() {}
    virtual void applyGroupRect(int x, int y) { (void)x, (void)y; }
    virtual void clearMultiSelection() {}
    virtual void onContextMenuAction() {}
    virtual void setLastPoint(int x, int y) { (void)x, (void)y; }
    virtual bool computeSnap(ZvAreaRect *rect, bool horizontal, bool forward)
    {
        (void)rect, (void)horizontal, (void)forward;
        return false;
    }
    virtual void MoveStateMachine(int x, int y, int type) { (void)x, (void)y, (void)type; }
    virtual void decideMoveState(int x, int y) { (void)x, (void)y; }
    virtual void computeZonesBounds() {}
    // The dotted outline of the rubber band or the multi-selection (the published group
    // view) into the overlay point buffer; empty without either. Render thread.
    virtual void drawGroupOutline();

    // Where commands go: the program's command client unless replaced (tests).
    virtual void setCommandSink(ZoneCommandSink &sink) { m_commandSink = &sink; }
    ZoneCommandSink &commandSink() const { return *m_commandSink; }
    // The main window's handler of keys the canvas does not take.
    static void setMainKeyHandler(std::function<void(QKeyEvent *)> handler);


    // The widget point (truncated) as the rectangle's drag anchor in canvas units.
    void setDragOffset(ZvAreaRect *rect, double x, double y);
    // Pulls a dragged point back into the area, moving the widget point with it; true
    // when it had left the area.
    bool clampToCanvasArea(int *widgetX, int *widgetY, double *canvasX, double *canvasY);
    // The re-layout to the widget's size, on the render thread: always, or only when the
    // size differs from the one last laid out. Both lay out one snapshot of the size.
    void applyPendingResize();
    void applyResizeIfChanged();

    // Hosts bind the canvas before drawing starts.
    void setCanvas(const std::shared_ptr<ZvCanvas> &canvas) { m_Canvas = canvas; }
    std::shared_ptr<ZvCanvas> canvas() const { return m_Canvas; }

    QWidget *cursorWidget = nullptr;
    D3DWidget *dropWidget = nullptr;
    int canvasKind = 0;
    // editMode, lastPoint, mouseState, zonePressed, rubberBandActive, groupRect and the
    // multi-selection.
    ZoneEditState edit;
    bool ctrlHeld = false;
    bool shiftHeld = false;
    bool panMode = false;
    bool panning = false;
    RelaxedAtomic<bool> insideArea{true};
    std::vector<std::shared_ptr<ZvD3DTexture>> overlayTextures;
    // The two axis lines, in canvas units.
    ZvPoint axisLines[4] = {{0, -4000}, {0, 46000}, {-4000, 0}, {96000, 0}};
    std::mutex sizeMutex;
    QSize appliedSize; // under sizeMutex
    bool dropsAccepted = true;
    int dropKind = 3;

public slots:
    void onFrameReady();
    // The layer entries of the zone menu (data 0 to 3).
    virtual void onLayerAction();

signals:
    void SetWheelVertical(int steps);
    void SetWheelHorizontal(int steps);
    void ReloadScrollValue();
    void AddFinish();
    void FocusZvZone(std::shared_ptr<ZvZone> zone);
    void InitFinished();
    void UiHide();
    void UiShow();
    void NewScence();
    void UpdateScenceFromGuid(QString guid);
    void GetLocation(QString elementGuid);
    void UpdateTextShow(std::shared_ptr<ZvElement> element);
    void itemDropped(QPoint point);
    void itemToolDropped(QPoint point, DRAG_TYPE type);

protected:
    // A bare editable canvas draws nothing: its subclasses bind a canvas and draw it.
    bool beginDraw() override { return false; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

    // The scene of the bound canvas.
    std::shared_ptr<ZvScence> scene() const;

    ZoneCommandSink *m_commandSink;

private:
    std::vector<float> m_outlineDots; // render thread only
};
