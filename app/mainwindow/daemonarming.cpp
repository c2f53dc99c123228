/*
 * Repeats a short connection attempt on a timer until notifyDaemon() succeeds or the time limit
 * passes, then stops the timer.
 */
#include "app/mainwindow/daemonarming.h"

#include "app/mainwindow/shellstartup.h"

#include <QDebug>

namespace {

// A daemon that listens accepts at once; only a missing one is worth another try.
constexpr int kConnectWaitMs = 1000;

} // namespace

DaemonArming::DaemonArming(QObject *parent, int periodMs, int limitMs) : QObject(parent), m_limitMs(limitMs)
{
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, &DaemonArming::tryOnce);
    m_elapsed.start();
    m_timer.start();
}

void DaemonArming::tryOnce()
{
    if (notifyDaemon("start", kConnectWaitMs)) {
        m_armed = true;
        m_timer.stop();
        qDebug() << "The daemon took the word start";
        return;
    }
    // Looked at only after a failed try, so with the default limit of 120000 ms the last attempt
    // ends just past two minutes.
    if (m_elapsed.elapsed() > m_limitMs) {
        m_timer.stop();
        qWarning() << "The daemon did not listen within" << m_limitMs << "ms: it will not restart Velamor after a crash";
    }
}
