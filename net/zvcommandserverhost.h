#pragma once

#include "zvcommandserver.h"

#include "zvrender/foundation/workerthread.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>

class ZvWebsocketServer;

// The command server's send worker: it owns the TLS WebSocket server and delivers the
// queued responses, oldest first, once the server listens. (The command server itself
// now hands responses to the server's inbox, beside the notices, to keep their order.) While responses wait for the
// listener it looks again every 100 ms, or at once when the listener comes up.
//
// Lock order: the queue's mutex (the worker state's) is the innermost lock; responses
// are handed to the server without it.
class ZvCommandServer::WorkerThread
{
public:
    explicit WorkerThread(ZvCommandServer *owner);
    // Ends the loop, then stops and deletes the server.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    void setupServer(quint16 port, const QHostAddress &listenAddress, int loginTimeoutMs, qint64 maxQueuedBytes);
    void start();
    // Queues a decorated copy of the message; lost once the worker has stopped.
    void enqueue(const QString &clientId, const QJsonObject &message, quint64 session);
    // Ends the loop after the response in hand and waits for it.
    void stop();
    ZvWebsocketServer *server() const { return m_server; }

private:
    struct PendingResponse
    {
        QString clientId;
        QJsonObject message;
        quint64 session = 0;
    };
    struct Queue : WorkerState
    {
        QList<PendingResponse> pending;
    };

    void run(Queue &queue);
    void processQueue(Queue &queue);
    bool listening() const;

    ZvCommandServer *m_owner;
    ZvWebsocketServer *m_server = nullptr;
    quint16 m_port = 0;
    ::WorkerThread<Queue> m_thread{"ZvCommandServer worker"};
    static constexpr int kWaitMs = 100;
};
