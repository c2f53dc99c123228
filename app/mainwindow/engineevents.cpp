/*
 * Relays reports from the engine's shared signal emitter as signals of its own, canvas calls and
 * network commands, and turns key presses into window commands. The constructor connects the
 * emitter, so reports can arrive before setCanvases has run; until then the canvas lookups give
 * null and the canvas steps are skipped. The current project is not stored but asked for again on
 * each use, since it can change between events.
 */
#include "app/mainwindow/engineevents.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/output/outputport.h"
#include "net/scencemessages.h"
#include "net/zonemessages.h"
#include "net/zvcommandclient.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/log.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QKeyEvent>
#include <QMetaMethod>

EngineEvents::EngineEvents(OutputPort *port, QObject *parent) : QObject(parent), port(port)
{
    // Comes before the connections because a queued call can only carry argument types that Qt's
    // meta-type system knows.
    SignalEmitter::registerMetaTypes();
    SignalEmitter *emitter = signalEmitterInstance;
    // These three use the default connection type: the slot runs at once when the emit comes from
    // this object's thread, and is queued when it comes from another.
    connect(emitter, &SignalEmitter::sendZoneSignal, this, &EngineEvents::slot_DispatchZoneSignal);
    connect(emitter, &SignalEmitter::sendScenceSignal, this, &EngineEvents::slot_DispatchScenceSignal);
    connect(emitter, &SignalEmitter::sendElementSignal, this, &EngineEvents::slot_DispatchElementSignal);
    // Play-end events come from element threads: the queued call keeps scene and zone alive.
    connect(emitter, &SignalEmitter::sendZoneEvent, this, &EngineEvents::ZoneEventsInMain, Qt::QueuedConnection);
    connect(emitter, &SignalEmitter::sendScenceEvent, this, &EngineEvents::ScenceEventsInMain, Qt::QueuedConnection);
}

void EngineEvents::setCanvases(D3DMainWidget *real, D3DMainWidget *pre)
{
    // Held as QPointer, so a destroyed canvas reads as null here instead of dangling; the canvases
    // are not owned.
    realCanvas = real;
    preCanvas = pre;
}

D3DMainWidget *EngineEvents::canvas(int type) const
{
    // Any type other than 0 picks the pre-compilation canvas, so 2 would too; callers that accept
    // only 0 and 1 check the range themselves.
    return type != 0 ? preCanvas.data() : realCanvas.data();
}

D3DMainWidget *EngineEvents::activeCanvas() const
{
    // Compares with 1 first, so any other current type falls back to the real-time canvas.
    return canvas(currentCanvasType() == 1 ? 1 : 0);
}

void EngineEvents::slot_DispatchZoneSignal(int code)
{
    if (code == 0 || code == 1) {
        // Directly connected panels get the code before the canvas matches its selection to the
        // current zone. Codes 2, 3 and those outside 0 to 8 do nothing.
        emit zoneSignal(code);
        if (D3DMainWidget *target = canvas(code)) target->syncSelectionWithCurrentZone();
    } else if (code >= 4 && code <= 7) {
        emit outputAreaSignal(code);
    } else if (code == 8) {
        // The display list was replaced: open windows are rebuilt for the new one.
        if (port->isOutputOpen()) port->openOutputPort(false);
    }
}

void EngineEvents::slot_DispatchScenceSignal(int code)
{
    // Exactly one of the two signals goes out. Code 0 with a progress listener goes only to
    // progressScenceSignal; without one it goes to scenceSignal, as code 5 would in either case.
    if ((code == 0 || code == 1) && isSignalConnected(QMetaMethod::fromSignal(&EngineEvents::progressScenceSignal)))
        emit progressScenceSignal(code);
    else
        emit scenceSignal(code);
}

void EngineEvents::slot_DispatchElementSignal(std::shared_ptr<ZvElement> element, EVENT_ACTION action, int value)
{
    if (!element) return;
    emit elementSignal(element, action, value);
    // Follows the emit so that directly connected receivers have handled the close before the web
    // view is erased.
    if (action == EVENT_CLOSE && element->type() == ZV_ELEMENT_WEB) signalEmitterInstance->eraseWebView(element);
}

void EngineEvents::ZoneEventsInMain(std::shared_ptr<ZvScence> scene, std::shared_ptr<ZvZone> zone, EVENT_ACTION action)
{
    if (!scene || !zone || action != EVENT_REMOVE_ZONE) return;
    // The zone may have left the scene meanwhile; removing it again removes nothing.
    scene->removeZone(zone, true);
    // Sent whether or not the zone was still in the scene.
    sendDeleteAreaNotify(zone, 0);
}

void EngineEvents::ScenceEventsInMain(std::shared_ptr<ZvScence> scene, EVENT_ACTION action, int canvasIndex)
{
    if (!scene || action != EVENT_TAKE_PROGRAM) return;
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // The project is looked up on delivery, not when the event was queued, so one closed meanwhile
    // ends the event here.
    if (!scheme || (canvasIndex != 0 && canvasIndex != 1)) return;
    scheme->playProgram(scene, canvasIndex);
    // Only the real-time canvas is reported on the command channel; a program taken on canvas 1
    // plays without a command.
    if (canvasIndex == 0) {
        ZvCommandClient::instance()->sendCommand(buildScenceActionMessage(scene->getGuid(), 0, 1));
        logStdout("play\n");
    }
}

void EngineEvents::sendDeleteAreaNotify(const std::shared_ptr<ZvZone> &zone, int deleteAll)
{
    if (!zone) return;
    ZvCommandClient::instance()->sendCommandText(buildDeleteAreaMessage({zone}, zone->canvasType.load(), deleteAll));
}

void EngineEvents::GetLocation(const QString &text, int kind)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // For kinds 0 and 1 the text is a zone's guid; for other kinds it is handed on as a program's
    // and needs no open project.
    if (kind == 0 || kind == 1) {
        if (!scheme) return;
        const std::shared_ptr<ZvScence> scene = kind == 0 ? scheme->getRealScence() : scheme->getPreScence();
        if (!scene) return;
        const std::shared_ptr<ZvZone> zone = scene->selectZoneByGuid(text.toStdWString());
        if (D3DMainWidget *target = canvas(kind)) target->locateZone(zone);
        // Requested even when that canvas is not set, but not when the project or scene is absent,
        // as those return earlier.
        emit editorModeRequested(kind);
        return;
    }
    emit programSelectionRequested(text);
}

void EngineEvents::FocuseZone(std::shared_ptr<ZvZone> zone, int canvasIndex)
{
    if (D3DMainWidget *target = canvas(canvasIndex)) target->focusZone(zone);
}

void EngineEvents::DeleteZone(std::shared_ptr<ZvZone> zone, int canvasIndex)
{
    if (D3DMainWidget *target = canvas(canvasIndex)) target->onZoneDeleted(zone);
}

void EngineEvents::startDrawWindow(int canvasIndex)
{
    if (D3DMainWidget *target = canvas(canvasIndex)) target->StartDraw();
}

void EngineEvents::stopDrawWindow(int canvasIndex)
{
    if (D3DMainWidget *target = canvas(canvasIndex)) target->StopDraw();
}

bool EngineEvents::handleKeyPress(QKeyEvent *event)
{
    // The keypad flag is dropped because ctrlAlt is an exact match: Ctrl+Alt+Shift+O does not
    // count. The ctrl test is loose, so Ctrl+Shift+Q still works.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlAlt = modifiers == (Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    D3DMainWidget *active = activeCanvas();
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    switch (event->key()) {
    case Qt::Key_O:
        // Without a project there is nothing to show: no windows, no flags, no notice.
        if (!ctrlAlt || port->isOutputOpen() || !scheme) return false;
        port->openOutputPort(false);
        return true;
    case Qt::Key_C:
        if (!ctrlAlt || !port->isOutputOpen()) return false;
        port->closeOutputPort(false);
        return true;
    case Qt::Key_Q:
        // The canvas is not used here, but the shortcut stays off until one exists.
        if (!ctrl || !active) return false;
        emit maximizeRequested();
        return true;
    case Qt::Key_Z:
        if (!ctrl || !active) return false;
        // Ctrl+Shift+Z is the desktop's other redo key.
        if (modifiers.testFlag(Qt::ShiftModifier))
            active->redo();
        else
            active->undo();
        return true;
    case Qt::Key_Y:
        if (!ctrl || !active) return false;
        active->redo();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        // Modifiers are not looked at, so Ctrl+Left turns the page as well. With a project open
        // the key counts as handled even when no scene is being edited.
        if (!scheme) return false;
        if (const auto scene = scheme->getEditScence()) scene->previousPage();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (!scheme) return false;
        if (const auto scene = scheme->getEditScence()) scene->nextPage();
        return true;
    default:
        return false;
    }
}
