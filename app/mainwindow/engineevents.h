#pragma once

#include "zvrender/foundation/eventaction.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class D3DMainWidget;
class OutputPort;
class QKeyEvent;
class ZvElement;
class ZvScence;
class ZvZone;

// The engine's reports, as the main window hands them on: zone and scene changes to the
// panels that show them, play-end rules (a zone removed, another program played) to the
// project and the command channel, and the one key handler that the main window, the
// editing canvases and the output windows share. Panels connect to the signals below.
// GUI thread only.
class EngineEvents : public QObject
{
    Q_OBJECT

public:
    // The keys and the display list act on that port (not owned).
    EngineEvents(OutputPort *port, QObject *parent);

    // The two editing canvases once the program editor has made them.
    void setCanvases(D3DMainWidget *real, D3DMainWidget *pre);
    D3DMainWidget *canvas(int type) const;
    // The canvas being edited: the pre-compilation one while currentCanvasType is 1.
    D3DMainWidget *activeCanvas() const;

    // True when the key was one of the window's commands and was acted on.
    bool handleKeyPress(QKeyEvent *event);
    static void sendDeleteAreaNotify(const std::shared_ptr<ZvZone> &zone, int deleteAll);

public slots:
    void slot_DispatchZoneSignal(int code);
    void slot_DispatchScenceSignal(int code);
    void slot_DispatchElementSignal(std::shared_ptr<ZvElement> element, EVENT_ACTION action, int value);
    void ZoneEventsInMain(std::shared_ptr<ZvScence> scene, std::shared_ptr<ZvZone> zone, EVENT_ACTION action);
    void ScenceEventsInMain(std::shared_ptr<ZvScence> scene, EVENT_ACTION action, int canvas);
    void GetLocation(const QString &text, int kind);
    void FocuseZone(std::shared_ptr<ZvZone> zone, int canvas);
    void DeleteZone(std::shared_ptr<ZvZone> zone, int canvas);
    void startDrawWindow(int canvas);
    void stopDrawWindow(int canvas);

signals:
    // Zone codes 0 and 1 (a zone list of the real-time or pre-compilation canvas) for the
    // play-progress and attribute panels; 4 to 7 for the screen management dialog.
    void zoneSignal(int code);
    void outputAreaSignal(int code);
    // Scene codes 0 and 1 for the play-progress panel; every other code, and 0 and 1
    // while no play-progress panel listens, for the attribute and program panels.
    void progressScenceSignal(int code);
    void scenceSignal(int code);
    void elementSignal(std::shared_ptr<ZvElement> element, EVENT_ACTION action, int value);
    // The program editor shows that canvas; program management selects that program.
    void editorModeRequested(int mode);
    void programSelectionRequested(const QString &guid);
    // Ctrl+Q: the window is maximised or restored.
    void maximizeRequested();

private:
    OutputPort *port;
    QPointer<D3DMainWidget> realCanvas;
    QPointer<D3DMainWidget> preCanvas;
};
