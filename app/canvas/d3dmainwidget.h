#pragma once

#include "app/canvas/d3dwidget.h"
#include "app/canvas/editing/zoneeditor.h"

#include "zvrender/scene/zvscence.h"

#include <QPoint>

#include <memory>

class QMenu;
class ZvElement;
class ZvMenu;
class ZvZone;

// The program editor's canvas of one scene ("widget_real" for the real-time scene,
// canvasKind 0, "widget_pre" for the pre-compilation scene, canvasKind 1): draws the
// scene with the selected zone's handles and the selection's outline about 60 times a
// second, edits it with the mouse (ZoneEditor: picking, moving, eight-handle resizing,
// turning, snapping, rubber band and group moves, one undo step per drag), places
// library elements dropped on it, opens the element editors on a double-click and
// carries out its context menus. Every edit is mirrored on the command channel.
//
// Threads: as D3DWidget. The render loop reads the scene's published draw list and the
// selection's published GroupView; everything else runs on the GUI thread.
class D3DMainWidget : public D3DWidget
{
    Q_OBJECT

public:
    // Zone-menu data values.
    enum ZoneAction {
        kResetView = 0,
        kSetMainFile,
        kDelete,
        kDeleteAll,
        kCopy,
        kAttribute,
        kRotaryReset,
        kZoomReset,
        kHierarchy,
        kReload,
        kMute,
        kKeepProportion,
        kLocate,
        kLock,
        kSaveProgram,
        kUpdateProgram,
    };

    explicit D3DMainWidget(QWidget *parent = nullptr);
    ~D3DMainWidget() override;

    void renderLoop() override;
    // Tells the program's panels which canvas asked, started or not.
    void StartDraw() override;
    void drawAxisLines();
    // On the render thread: the zones drawn now, and the view state the picture depends
    // on besides them, hashed (IdleFrameGate).
    ZvScence::ZoneList shownZones() const;
    uint64_t viewHash() const;

    // ---- The pointer ----
    void MoveStateMachine(int x, int y, int type) override;
    void decideMoveState(int x, int y) override;
    void onPointerMoved(int x, int y) override;
    bool hitTestZone(const std::shared_ptr<ZvZone> &zone, float x, float y);
    bool isSelectionMovable();
    std::shared_ptr<ZvZone> zoneAt(int x, int y);
    bool snapZone(const std::shared_ptr<ZvZone> &zone, bool horizontal, bool forward);
    bool computeSnap(ZvAreaRect *rect, bool horizontal, bool forward) override;

    // ---- Selection ----
    void updateRubberBand(int x, int y) override;
    void clearRubberBand() override;
    void updateGroupRect() override;
    void deleteSelection() override;
    void applyGroupRect(int x, int y) override;
    void clearMultiSelection() override;
    void setLastPoint(int x, int y) override;
    void computeZonesBounds() override;
    const ZvScence::ZoneSet &multiSelection() const { return edit.multiSelection; }

    void focusZone(const std::shared_ptr<ZvZone> &zone);
    void syncSelectionWithCurrentZone();
    void onZoneDeleted(const std::shared_ptr<ZvZone> &zone);
    void locateZone(const std::shared_ptr<ZvZone> &zone);

    // ---- Commands ----
    void sendZoneRectPacket(int editMode);
    void sendAddAreaCommand(const std::shared_ptr<ZvZone> &zone);
    void sendDeleteAreaCommand(ZvScence::ZoneSet zones, int deleteAll);
    void sendUpdateElementCommand(const std::shared_ptr<ZvElement> &element);
    void setCommandSink(ZoneCommandSink &sink) override;

    // ---- Placing and editors ----
    // A library element dropped at a widget point: it replaces the element of the zone
    // there, or becomes a new zone (over the screen there with fit-to-screen on, else
    // 400 x 400 at the point).
    void addElementAt(const QPoint &point, const std::shared_ptr<ZvElement> &element);
    void applyCaptionEdit(const std::shared_ptr<ZvElement> &edited);
    void applyClockEdit(const std::shared_ptr<ZvElement> &clock);

    // ---- Context menus (made anew for every right press; the caller owns them) ----
    ZvMenu *buildZoneMenu(const std::shared_ptr<ZvZone> &zone);
    ZvMenu *buildCanvasMenu();
    ZvMenu *buildGroupMenu();
    // Called with the menu before it runs (tests pick an entry there).
    std::function<void(QMenu *)> menuObserver;

    ZoneEditor &editor() { return m_editor; }

public slots:
    void onContextMenuAction() override;
    void onZoneMenuAction();

protected:
    // Once inited: binds the open project's canvas of this kind (none leaves it black).
    bool beginDraw() override;
    // The scene prepares, and on the real-time canvas plays when so set.
    void drawStarted() override;
    // The scene pauses.
    void endingDraw() override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The editor follows the host's canvasKind.
    ZoneEditor &syncedEditor();
    void showContextMenu(QMouseEvent *event);
    void deleteAllZones();
    void runZoneAction(int code);

    ZoneEditor m_editor;
};
