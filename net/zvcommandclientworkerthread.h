#pragma once

#include "zvcommandclient.h"

#include "zvrender/foundation/workerthread.h"

#include <QJsonObject>
#include <QList>

class ZvWebsocketClient;

// The command client's send worker: it drains the queue into the WebSocket client, in
// batches and oldest first, whenever the client's session is ready; a command leaves the
// queue only once it was written. While commands wait for a session it looks again every
// 100 ms, or at once when woken (a command queued, a session ready).
//
// Lock order: the queue's mutex (the worker state's) is the innermost lock; commands are
// written without it.
class ZvCommandClient::WorkerThread
{
public:
    WorkerThread() = default;
    // Ends the loop, then deletes the WebSocket client.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Before start: the client, owned from here on.
    void setClient(ZvWebsocketClient *client) { m_client = client; }
    ZvWebsocketClient *client() const { return m_client; }
    void start();
    // Queues a decorated copy of the command; lost once the worker has stopped.
    void enqueue(const QJsonObject &command);
    // Ends the loop after the batch in hand and waits for it.
    void stop();
    void wake();
    int pendingCount() const;
    // The "commandId" of the last command written; empty before the first.
    QString lastWrittenId() const;

private:
    struct Queue : WorkerState
    {
        QList<QJsonObject> pending;
        QString lastWrittenId;
    };

    void run(Queue &queue);
    void processQueue(Queue &queue);
    bool sessionReady() const;

    ZvWebsocketClient *m_client = nullptr;
    ::WorkerThread<Queue> m_thread{"ZvCommandClient worker"};
    static constexpr int kWaitMs = 100;
    static constexpr int kBatch = 64;
};
