#include "zvcommandserverhost.h"

#include "commandlog.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"
#include "zvservercertificate.h"
#include "zvwebsocketserver.h"

#include "zvrender/foundation/statictables.h"

#include <QMetaObject>
#include <QtDebug>

#include <chrono>
#include <exception>

ZvCommandServer::WorkerThread::WorkerThread(ZvCommandServer *owner) : m_owner(owner) {}

ZvCommandServer::WorkerThread::~WorkerThread()
{
    stop();
    if (m_server) m_server->stop();
    delete m_server;
}

void ZvCommandServer::WorkerThread::setupServer(quint16 port, const QHostAddress &listenAddress, int loginTimeoutMs,
                                                qint64 maxQueuedBytes)
{
    m_port = port;
    delete m_server;

    QString error;
    if (!ZvServerCertificate::ensureInstallationPair(&error))
        qCritical() << "Cannot make the command server's certificate:" << error;

    m_server = new ZvWebsocketServer(port);
    m_server->setTlsFiles(ZvServerCertificate::certificatePath(), ZvServerCertificate::keyPath());
    m_server->setListenAddress(listenAddress);
    m_server->setOwnClient(localClientId, localClientToken());
    m_server->setLoginTimeout(loginTimeoutMs);
    m_server->setMaxQueuedBytes(maxQueuedBytes);
    m_server->startThread();
    ZvCommandServer *owner = m_owner;
    m_server->setMessageHandler([owner](const QString &clientId, const QJsonObject &message, const ZvPeer &peer) {
        QMetaObject::invokeMethod(
            owner, [owner, clientId, message, peer] { owner->onServerMessage(clientId, message, peer); },
            Qt::QueuedConnection);
    });
    QObject::connect(m_server, &ZvWebsocketServer::clientConnected, m_owner, &ZvCommandServer::clientConnected);
    QObject::connect(m_server, &ZvWebsocketServer::clientDisconnected, m_owner, &ZvCommandServer::clientDisconnected);
    // Queued behind every message of the session, so a login still being handled is
    // forgotten after it.
    QObject::connect(m_server, &ZvWebsocketServer::sessionEnded, m_owner,
                     [owner](quint64 session) { owner->endSession(session); });
    QObject::connect(m_server, &ZvWebsocketServer::serverStarted, m_server, [this, port](bool ok) {
        if (ok)
            qInfo() << "Command server started on port" << port;
        else
            qCritical() << "Failed to start command server on port" << port;
        // Responses that waited for the listener can go now.
        if (const auto queue = m_thread.state()) queue->notify();
    }, Qt::DirectConnection);
    m_server->start();
}

void ZvCommandServer::WorkerThread::start()
{
    m_thread.start([this](Queue &queue) { run(queue); });
}

void ZvCommandServer::WorkerThread::enqueue(const QString &clientId, const QJsonObject &message, quint64 session)
{
    const auto queue = m_thread.state();
    if (!queue) return;
    PendingResponse response{clientId, decorateResponse(message), session};
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->pending.append(std::move(response));
    queue->wake.notify_all();
}

void ZvCommandServer::WorkerThread::stop()
{
    m_thread.stop();
}

bool ZvCommandServer::WorkerThread::listening() const
{
    return m_server && m_server->isRunning();
}

void ZvCommandServer::WorkerThread::run(Queue &queue)
{
    for (;;) {
        processQueue(queue);
        std::unique_lock<std::mutex> lock(queue.mutex);
        if (!queue.waitFor(lock, std::chrono::milliseconds(kWaitMs),
                           [&] { return !queue.pending.isEmpty() && listening(); }))
            break;
    }
}

void ZvCommandServer::WorkerThread::processQueue(Queue &queue)
{
    std::unique_lock<std::mutex> lock(queue.mutex);
    while (!queue.pending.isEmpty() && listening() && !queue.stopping()) {
        const PendingResponse item = queue.pending.takeFirst();
        lock.unlock();
        try {
            m_server->sendToClient(item.clientId, item.message, item.session);
            qCDebug(commandChannelLog) << "Response sent to" << item.clientId << ":" << item.message.value(QStringLiteral("responseId")).toString();
        } catch (const std::exception &e) {
            qWarning() << "Failed to send response to" << item.clientId << ":" << e.what();
        }
        lock.lock();
    }
}
