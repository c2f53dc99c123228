#pragma once

#include "app/canvas/editing/zoneeditstate.h"
#include "app/canvas/editing/zonesnapper.h"

#include "zvrender/scene/zvscence.h"

#include <memory>

class ZoneCommandSink;
class ZvCanvas;
class ZvZone;

// What the left button does on an editing canvas: pick, move, resize by eight handles
// (turned and quarter-turned zones alike), turn, rubber-band selection and group moves,
// with snapping after every step, one undo step per drag and every geometry step
// mirrored on the command channel. Works in canvas units on the scene of the bound
// canvas, from widget pixels handed in; no window or device is needed. GUI thread only.
class ZoneEditor
{
public:
    // Mouse event kinds.
    static constexpr int kPress = 1;
    static constexpr int kMove = 2;
    static constexpr int kRelease = 3;
    // A turned side never gets shorter; a quarter-turned corner keeps this many pixels
    // from the one it pulls against (times the zoom).
    static constexpr int kMinimumGapPixels = 6;

    ZoneEditor(ZoneEditState &state, ZoneCommandSink &sink);

    void setCanvas(const std::shared_ptr<ZvCanvas> &canvas);
    const std::shared_ptr<ZvCanvas> &canvas() const { return m_canvas; }
    std::shared_ptr<ZvScence> scene() const;
    // "type" of the commands: 0 the real-time canvas, 1 the pre-compilation canvas.
    void setCanvasKind(int kind) { m_canvasKind = kind; }
    int canvasKind() const { return m_canvasKind; }
    void setCommandSink(ZoneCommandSink &sink) { m_sink = &sink; }
    ZoneCommandSink &commandSink() const { return *m_sink; }
    ZoneSnapper &snapper() { return m_snapper; }
    ZoneEditState &state() { return m_state; }

    // The state machine of the left button (kPress, kMove, kRelease); does nothing while
    // the canvas shows nothing (global display off).
    void MoveStateMachine(int x, int y, int type);

    // The selected zone's handles first (editMode 0..8), then the body (9, and lastPoint
    // there). True on a hit.
    bool hitTestZone(const std::shared_ptr<ZvZone> &zone, float x, float y);
    // Locked zones are never moved, resized or turned by the mouse.
    bool isSelectionMovable() const;
    // The topmost shown zone whose body holds the widget point.
    std::shared_ptr<ZvZone> zoneAt(int x, int y) const;

    // A pointer step through the snapping step; a diagonal goes vertical part first.
    void onPointerMoved(int x, int y);
    void decideMoveState(int x, int y) { m_snapper.decideMoveState(x, y); }

    void updateRubberBand(int x, int y);
    void clearRubberBand();
    // The bounds of a multi-selection of two or more zones; none otherwise.
    void updateGroupRect();
    // Moves every member by the pointer step, except in an axis where the group is stuck.
    void applyGroupRect(int x, int y);
    void clearMultiSelection();
    // The multi-selection, or else the selected zone: removed in one undo step and one
    // "deletearea".
    void deleteSelection();

    // "changeZonePosAttr" for the zones a geometry step changed; nothing while the
    // command channel is down.
    void sendZoneRectPacket(int editMode);
    void sendAddAreaCommand(const std::shared_ptr<ZvZone> &zone);
    void sendDeleteAreaCommand(ZvScence::ZoneSet zones, int deleteAll);

    // After edits from outside the state machine, for the render loop.
    void publish() { m_state.publish(); }

private:
    void press(int x, int y);
    void move(int x, int y);
    void release();
    // editMode 0..7 on the selected zone; false when refused.
    bool resize(const std::shared_ptr<ZvZone> &zone, int x, int y, double cx, double cy);
    void rotate(const std::shared_ptr<ZvZone> &zone, double cx, double cy);
    bool moveSelection(const std::shared_ptr<ZvZone> &zone, int x, int y);
    void collectBand();
    bool movesAsGroup(const std::shared_ptr<ZvZone> &zone) const;
    void toCanvas(int x, int y, double *cx, double *cy) const;
    int zoom() const;

    ZoneEditState &m_state;
    ZoneCommandSink *m_sink;
    ZoneSnapper m_snapper;
    std::shared_ptr<ZvCanvas> m_canvas;
    int m_canvasKind = 0;
};
