#pragma once

#include "app/canvas/d3drenderbase.h"
#include "app/canvas/dragtype.h"

#include "zvrender/foundation/zvrectangle.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class ZvAreaRect;
class ZvD3DTexture;
class ZvElement;
class ZvZone;

// The editable canvas: the view transform between widget pixels and canvas units (the
// canvas's integer zoom is units per pixel), the 100000 x 50000 unit area a drag is
// clamped to, the editing state that the pointer's state machine works on, and the
// re-layout that the render loop makes when it sees a new widget size.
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

    void onFirstShow() override;
    void renderLoop() override {}
    void StartDraw() override {}
    void StopDraw() override {}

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

    // What the editing canvas fills in; nothing (or false) here.
    virtual void updateGroupRect() {}
    virtual void deleteSelection() {}
    virtual void applyGroupRect() {}
    virtual void clearMultiSelection() {}
    virtual void onContextMenuAction() {}
    virtual void setLastPoint(int x, int y) { (void)x, (void)y; }
    virtual bool computeSnap() { return false; }
    virtual void MoveStateMachine() {}
    virtual void decideMoveState(int x, int y) { (void)x, (void)y; }
    virtual void computeZonesBounds() {}
    virtual void drawGroupOutline() {}

    // The widget point (truncated) as the rectangle's drag anchor in canvas units.
    void setDragOffset(ZvAreaRect *rect, double x, double y);
    // Pulls a dragged point back into the area, moving the widget point with it; true
    // when it had left the area.
    bool clampToCanvasArea(int *widgetX, int *widgetY, double *canvasX, double *canvasY);
    // The re-layout after a size change; on the render thread.
    void applyPendingResize();

    // Hosts bind the canvas before drawing starts.
    void setCanvas(const std::shared_ptr<ZvCanvas> &canvas) { m_Canvas = canvas; }
    std::shared_ptr<ZvCanvas> canvas() const { return m_Canvas; }

    QWidget *cursorWidget = nullptr;
    D3DWidget *dropWidget = nullptr;
    int lastSize[2] = {0, 0};
    int canvasKind = 0;
    int editMode = 11;
    int lastPoint[2] = {0, 0};
    int mouseState = 0;
    bool zonePressed = false;
    bool rubberBandActive = false;
    std::unique_ptr<ZvAreaRect> groupRect;
    bool ctrlHeld = false;
    bool shiftHeld = false;
    bool panMode = false;
    bool panning = false;
    RelaxedAtomic<bool> insideArea{true};
    std::vector<std::shared_ptr<ZvD3DTexture>> overlayTextures;
    // The two axis lines, in canvas units.
    ZvPoint axisLines[4] = {{0, -4000}, {0, 46000}, {-4000, 0}, {96000, 0}};
    std::mutex sizeMutex;
    bool dropsAccepted = true;
    int dropKind = 3;

public slots:
    void onFrameReady();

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
    void mousePressEvent(QMouseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
};
