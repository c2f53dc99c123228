#pragma once

#include "zvrender/foundation/workerthread.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTcpSocket;
class ZvScheme;

// Collects the play progress of the open project's real-time scene every 100 ms and
// sends it as a progress frame to the progress relay. A lost connection is not made
// again; the worker goes on and reports each frame it cannot send.
//
// Threads: the socket and every slot belong to the GUI thread; the worker runs on a
// thread of its own and hands each frame to the GUI thread, which writes it. At most a
// few frames wait for the GUI thread; a newer one is dropped while they do. stop() joins
// the worker before the socket is touched. Lock order: the worker's state mutex only.
class ProgressClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 100;
    static constexpr int kNoProjectPollMs = 13;

    static ProgressClient *getInstance();
    ~ProgressClient() override;

    // Waits up to 5000 ms for the connection (blocking the caller); then starts the
    // worker. True when connected.
    bool connectToServer(const QString &host, quint16 port);
    // Joins the worker and closes the connection (waiting up to 1000 ms). Again: nothing.
    void stop();
    bool isRunning() const { return m_running; }
    bool isConnected() const;

    // Where the worker takes the project from; the current project by default.
    void setProjectSource(std::function<std::shared_ptr<ZvScheme>()> source);

signals:
    void connected();
    void disconnected();
    void connectionError(const QString &message);
    void logMessage(const QString &message);

private slots:
    void onConnected();
    void onDisconnected();
    void onReadyRead();

private:
    ProgressClient();
    void workerLoop(WorkerState &state);
    void sendFrame(const QByteArray &frame);

    QTcpSocket *m_socket;
    QString m_host;
    quint16 m_port = 0;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_waitingFrames{0};
    std::function<std::shared_ptr<ZvScheme>()> m_projectSource;
    WorkerThread<> m_worker{"ProgressClient worker"};
};
