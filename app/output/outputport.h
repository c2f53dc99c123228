#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <vector>

class D3DFinalWidget;
class QKeyEvent;
class QScreen;
class ZvScheme;

// The output port: one full-screen output window per display of the open project, at
// the display's desktop rectangle, each drawing the real-time scene through its
// display's regions. Keeps the two flags the tool bar and the key handler read, and
// tells peers when the local user opens or closes the port. GUI thread only.
class OutputPort : public QObject
{
    Q_OBJECT

public:
    explicit OutputPort(QObject *parent = nullptr);
    ~OutputPort() override;

    // The project whose displays the windows show (not owned); the opener hands each
    // project that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }

    // fromPeer: the request came over the command channel, so nothing is sent back.
    void openOutputPort(bool fromPeer);
    void closeOutputPort(bool fromPeer);
    // After a project load with the default playback set: opens only when the PC does
    // not have exactly one screen, and tells nobody.
    void openOutputsOnStart();
    // Rebuilds the windows for the current display list; no command, no activation.
    void reopenOutputWindows();
    void closeOutputOnScreen(QScreen *screen);

    bool isOutputOpen() const { return outputOpen; }
    bool isOutputRequested() const { return outputRequested; }
    const QList<D3DFinalWidget *> &windows() const { return outputWindows; }
    const std::vector<QRect> &displayRectangles() const { return displayRects; }

public slots:
    void onScreenAdded(QScreen *screen);
    void onScreenRemoved(QScreen *screen);
    void onFinalWidgetClosed(D3DFinalWidget *window);

signals:
    // The windows appeared or all went: the tool bar shows the matching icons.
    void openStateChanged(bool open);
    // Keys pressed in an output window, for the main window's key handler.
    void keyPressed(QKeyEvent *event);
    // The main window takes the keyboard back once the windows are up.
    void activateRequested();

private:
    void saveFinalDisplaySnapshot();
    void restoreDisplayWindows();
    void closeAllWindows();
    void setOpen(bool open);
    void sendOutputAction(int action);
    void retire(D3DFinalWidget *window);

    std::weak_ptr<ZvScheme> m_scheme;
    QList<D3DFinalWidget *> outputWindows;
    // Closed windows waiting for the event loop to delete them.
    QList<QPointer<D3DFinalWidget>> retiring;
    // Desktop rectangles of the project's displays at the last opening, in list order.
    std::vector<QRect> displayRects;
    bool outputOpen = false;
    // Opened and not closed since; outlives windows lost to a removed screen.
    bool outputRequested = false;
};
