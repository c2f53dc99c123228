#pragma once

#include "app/canvas/d3dwidget.h"
#include "app/canvas/editing/layouteditor.h"

#include "zvrender/foundation/snapshot.h"

#include <memory>
#include <vector>

class QMenu;
class ZvAreaBase;
class ZvScheme;
class ZvScreenStencil;

// What the two layout canvases of screen management share: the pointer's editing of the
// project's temporary displays and screens (LayoutEditor), zooming and fitting the view,
// the context menu's place in the press, the render loop's frame (cleared, the layout,
// the current area's guides, the group outline, presented at the display's blank) and
// the selection kept in step with the other canvas. Subclasses name the variant, the
// bound canvas, what the layout draws, and the signals.
//
// Threads: as D3DWidget. The render loop reads the project's published temporary lists,
// the published group view and the area whose guides it draws (published here on the GUI
// thread after every change of the selection); everything else runs on the GUI thread.
class D3DLayoutWidget : public D3DWidget
{
    Q_OBJECT

public:
    using AreaPtr = LayoutEditor::AreaPtr;

    D3DLayoutWidget(QWidget *parent, std::unique_ptr<LayoutVariant> variant);
    ~D3DLayoutWidget() override;

    void renderLoop() override;
    void zoomIn() override;
    void zoomOut() override;

    void MoveStateMachine(int x, int y, int type) override;
    void decideMoveState(int x, int y) override;
    void onPointerMoved(int x, int y) override;
    void updateRubberBand(int x, int y) override;
    void clearRubberBand() override;
    void updateGroupRect() override;
    void deleteSelection() override;
    void applyGroupRect(int x, int y) override;
    void clearMultiSelection() override;
    void setLastPoint(int x, int y) override;
    bool computeSnap(ZvAreaRect *rect, bool horizontal, bool forward) override;

    // The view fitted to the bounding box of every area this canvas shows.
    virtual void fitToContent();
    void refreshHandleScale();
    // After a selection notice: the rubber band and the multi-selection are dropped when
    // the change came from the other canvas or left them.
    void syncSelection(bool fromOtherCanvas);

    LayoutEditor &editor() { return m_editor; }
    // Called with the context menu before it runs (tests pick an entry there).
    std::function<void(QMenu *)> menuObserver;

public slots:
    // The area menu's entries: 0 copy the current screen, 1 delete the selection.
    void onAreaMenuAction();

protected:
    // Once inited: binds the project's canvas of this layout (none leaves it black) and
    // fits the view to it.
    bool beginDraw() override;
    // With m_blackOnStop, a black frame over the last picture.
    void drawEnded() override;

    void mousePressEvent(QMouseEvent *event) override;
    // Right button: the canvas's menu for the area under the point (none on empty space).
    virtual void showAreaMenu(const QPoint &point) = 0;
    // The project's canvas this widget shows.
    virtual std::shared_ptr<ZvCanvas> boundCanvas(const ZvScheme &scheme) const = 0;
    // On the render thread: the layout and the current area's guides.
    virtual void drawLayout(ZvScheme &scheme) = 0;
    virtual void drawGuides(const AreaPtr &area, bool fromGroup, const ZVRectangle &groupCorners) = 0;
    // Once the render data exists (the real canvas loads its rotate icon).
    virtual void onDeviceReady() {}
    // One removal request per area; one addition per copied screen.
    virtual void emitRemove(const AreaPtr &area) = 0;
    virtual void emitAdded(const std::shared_ptr<ZvScreenStencil> &screen) = 0;
    // The right press: the project selects the area under the point (or none) and the
    // press point is kept; the area, for the menu.
    AreaPtr selectForMenu(const QPoint &point);
    // "Copy" (data 0) and "Delete" (data 1, the Delete key) calling the receiver's slot.
    void addCopyAndDelete(QMenu *menu, void (D3DLayoutWidget::*handler)());
    // Runs a built menu at the cursor, after the observer has seen it, and frees it.
    void runMenu(QMenu *menu);
    // The current area, for the render loop's guides.
    void publishGuideArea();

    std::unique_ptr<LayoutVariant> m_variant;
    LayoutEditor m_editor;
    // Whether StopDraw leaves a black frame behind.
    bool m_blackOnStop = false;

private:
    // On the render thread: the view state the picture depends on, hashed (IdleFrameGate).
    uint64_t viewHash() const;

    Snapshot<AreaPtr> m_guideArea;
};
