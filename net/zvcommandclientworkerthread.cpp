/*
 * Moves queued commands to the WebSocket client on a thread of its own. enqueue appends under the
 * queue's mutex and wakes the loop in run, which has processQueue write batches while the session
 * is ready. Whatever was not written stays at the head, so order is kept across sessions.
 */
#include "zvcommandclientworkerthread.h"

#include "commandlog.h"
#include "zvcommandenvelope.h"
#include "zvwebsocketclient.h"

#include <QtDebug>

#include <chrono>
#include <exception>

ZvCommandClient::WorkerThread::~WorkerThread()
{
    // The loop uses m_client, so it must have ended before the client is deleted.
    stop();
    delete m_client;
}

void ZvCommandClient::WorkerThread::start()
{
    m_thread.start([this](Queue &queue) { run(queue); });
}

void ZvCommandClient::WorkerThread::enqueue(const QJsonObject &command)
{
    const auto queue = m_thread.state();
    if (!queue) return;
    // Decorated before locking, so the mutex is held only for the append.
    QJsonObject decorated = decorateCommand(command);
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->pending.append(std::move(decorated));
    queue->wake.notify_all();
}

void ZvCommandClient::WorkerThread::stop()
{
    m_thread.stop();
}

void ZvCommandClient::WorkerThread::wake()
{
    if (const auto queue = m_thread.state()) queue->notify();
}

int ZvCommandClient::WorkerThread::pendingCount() const
{
    const auto queue = m_thread.state();
    if (!queue) return 0;
    std::lock_guard<std::mutex> lock(queue->mutex);
    return queue->pending.size();
}

QString ZvCommandClient::WorkerThread::lastWrittenId() const
{
    const auto queue = m_thread.state();
    if (!queue) return QString();
    std::lock_guard<std::mutex> lock(queue->mutex);
    return queue->lastWrittenId;
}

bool ZvCommandClient::WorkerThread::sessionReady() const
{
    return m_client && m_client->isSessionReady();
}

void ZvCommandClient::WorkerThread::run(Queue &queue)
{
    for (;;) {
        processQueue(queue);
        std::unique_lock<std::mutex> lock(queue.mutex);
        // The condition asks for a ready session too: with commands alone, the loop would spin
        // while there is no session, since processQueue would write nothing.
        if (!queue.waitFor(lock, std::chrono::milliseconds(kWaitMs),
                           [&] { return !queue.pending.isEmpty() && sessionReady(); }))
            break;
    }
}

void ZvCommandClient::WorkerThread::processQueue(Queue &queue)
{
    std::unique_lock<std::mutex> lock(queue.mutex);
    while (!queue.pending.isEmpty() && sessionReady() && !queue.stopping()) {
        // New commands are only appended meanwhile, so the head stays where it is.
        const QList<QJsonObject> batch = queue.pending.mid(0, kBatch);
        // With the mutex held during the write, enqueue and pendingCount would block until it
        // ended.
        lock.unlock();
        // Stays 0 when writeMessages throws: nothing is removed, the loop below breaks, and run
        // tries the batch again later.
        int written = 0;
        try {
            written = m_client->writeMessages(batch);
        } catch (const std::exception &e) {
            qCWarning(commandChannelLog) << "Failed to send command:" << e.what();
        }
        for (int i = 0; i < written; ++i)
            qCDebug(commandChannelLog) << "Command sent:" << batch.at(i).value(QStringLiteral("commandId")).toString();
        lock.lock();
        // If 40 of 64 commands were written, the 40th gives the id, the first 40 leave the queue
        // and 24 wait at its head.
        if (written > 0) queue.lastWrittenId = batch.at(written - 1).value(QStringLiteral("commandId")).toString();
        for (int i = 0; i < written; ++i) queue.pending.removeFirst();
        if (written < batch.size()) break; // the session ended; wait for the next one
    }
}
