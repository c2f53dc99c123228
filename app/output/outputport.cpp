/*
 * Opens, rebuilds and closes the output windows of the current project. Opening first copies the
 * display rectangles into displayRects, then builds the windows from them, so the snapshot has to
 * come before restoreDisplayWindows(). A closed window moves from outputWindows to retiring and is
 * deleted by the event loop. The project is held weakly: once it is gone, the snapshot and the
 * rebuild return without doing anything.
 */
#include "app/output/outputport.h"

#include "app/canvas/d3dfinalwidget.h"
#include "net/projectmessages.h"
#include "net/zvcommandclient.h"
#include "zvrender/foundation/monitors.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"

#include <QKeyEvent>
#include <QTimer>

OutputPort::OutputPort(QObject *parent) : QObject(parent) {}

OutputPort::~OutputPort()
{
    // No event loop may follow: what is left goes now.
    for (D3DFinalWidget *window : outputWindows) retire(window);
    outputWindows.clear();
    for (const QPointer<D3DFinalWidget> &window : retiring) {
        // A null entry is a window the event loop has already deleted.
        if (!window) continue;
        // Cut off first, so that stopping or deleting the window cannot call back into this object
        // while it is being destroyed.
        disconnect(window, nullptr, this, nullptr);
        window->StopDraw();
        delete window.data();
    }
}

void OutputPort::retire(D3DFinalWidget *window)
{
    // Entries of deleted windows have turned null; dropping them here keeps the list from growing
    // with every reopening.
    retiring.removeAll(nullptr);
    retiring.append(window);
    window->deleteLater();
}

void OutputPort::saveFinalDisplaySnapshot()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    displayRects.clear();
    for (const std::shared_ptr<ZvDisplay> &display : scheme->getDisplays())
        displayRects.emplace_back(display->getRealX(), display->getRealY(), display->getRealW(), display->getRealH());
}

void OutputPort::closeAllWindows()
{
    // Each close takes its window out of the list: work on a copy. The windows go once
    // control is back in the event loop, since a key in one of them may have asked.
    const QList<D3DFinalWidget *> open = outputWindows;
    for (D3DFinalWidget *window : open) {
        window->StopDraw();
        window->close();
    }
    // Windows that close() did not take out through onFinalWidgetClosed() are still listed and are
    // retired here.
    for (D3DFinalWidget *window : outputWindows) retire(window);
    outputWindows.clear();
}

void OutputPort::restoreDisplayWindows()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    closeAllWindows();
    scheme->mapScreensToDisplays();
    const ZvScheme::DisplayList displays = scheme->getDisplays();
    auto display = displays.begin();
    // Pairs rectangles and displays by position and stops at the shorter list: three rectangles
    // and two displays give two windows.
    for (size_t i = 0; i < displayRects.size() && display != displays.end(); ++i, ++display) {
        auto *window = new D3DFinalWidget;
        // Deletion belongs to retire(); with the attribute on, close() would schedule one as well.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->display = *display;
        const QRect &place = displayRects[i];
        window->setGeometry(place);
        // Equal minimum and maximum sizes fix the window at the display's size.
        window->setMinimumSize(place.size());
        window->setMaximumSize(place.size());
        window->show();
        window->onFirstShow();
        window->updateScreen();
        connect(window, &D3DFinalWidget::FinalWidgetClosed, this, &OutputPort::onFinalWidgetClosed);
        connect(window, &D3DFinalWidget::keyPressed, this, &OutputPort::keyPressed);
        outputWindows.append(window);
    }
}

// Signals even when the value has not changed, so receivers must cope with repeats.
void OutputPort::setOpen(bool open)
{
    outputOpen = open;
    emit openStateChanged(open);
}

void OutputPort::sendOutputAction(int action)
{
    ZvCommandClient::instance()->sendCommand(buildOutputActionMessage(action));
}

void OutputPort::openOutputPort(bool fromPeer)
{
    saveFinalDisplaySnapshot();
    restoreDisplayWindows();
    setOpen(true);
    outputRequested = true;
    // Runs on the next pass of the event loop, after this call has finished.
    QTimer::singleShot(0, this, &OutputPort::activateRequested);
    // Answering a peer's request would send the command back and forth; only a local opening is
    // announced, with 1 for open and 0 for close.
    if (!fromPeer) sendOutputAction(1);
}

void OutputPort::closeOutputPort(bool fromPeer)
{
    closeAllWindows();
    setOpen(false);
    outputRequested = false;
    if (!fromPeer) sendOutputAction(0);
}

void OutputPort::openOutputsOnStart()
{
    saveFinalDisplaySnapshot();
    // The snapshot above is taken even when a single screen means that no window opens.
    if (EnumerateMonitors().size() == 1) return;
    restoreDisplayWindows();
    setOpen(true);
    outputRequested = true;
    QTimer::singleShot(0, this, &OutputPort::activateRequested);
}

void OutputPort::reopenOutputWindows()
{
    saveFinalDisplaySnapshot();
    restoreDisplayWindows();
    setOpen(true);
    outputRequested = true;
}

void OutputPort::onScreenAdded(QScreen *)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (scheme && scheme->getDisplays().size() == 1 && outputRequested) reopenOutputWindows();
}

void OutputPort::onScreenRemoved(QScreen *screen)
{
    closeOutputOnScreen(screen);
}

void OutputPort::closeOutputOnScreen(QScreen *screen)
{
    for (D3DFinalWidget *window : outputWindows) {
        if (window->currentScreen() != screen) continue;
        window->StopDraw();
        window->close(); // takes it out of the list
        // close() may have changed the list being walked, so the loop must not go on.
        break;
    }
    // outputRequested stays set, which lets onScreenAdded() open the port again.
    if (outputWindows.isEmpty() && outputOpen) setOpen(false);
}

void OutputPort::onFinalWidgetClosed(D3DFinalWidget *window)
{
    // A window no longer in the list has been dealt with already, so a repeated signal does
    // nothing.
    if (!outputWindows.removeOne(window)) return;
    // The window is still inside its own close event.
    window->StopDraw();
    retire(window);
    if (outputWindows.isEmpty() && outputOpen) setOpen(false);
}
