#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Says "start" to the watchdog daemon once it listens. The main window says it while it
// is built, but on a first start the daemon is launched only after that, so the word
// went to nobody and the daemon never restarted the program after a crash. This tries
// again until the daemon took the word or the limit passed; its timer runs only in the
// event loop, so nothing is said after the window has said "close".
class DaemonArming : public QObject
{
public:
    explicit DaemonArming(QObject *parent, int periodMs = 250, int limitMs = 120000);
    bool armed() const { return m_armed; }

private:
    void tryOnce();

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    int m_limitMs;
    bool m_armed = false;
};
