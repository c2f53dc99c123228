#include "zvcommandserver.h"

#include "commandlog.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"
#include "zvservercertificate.h"
#include "zvwebsocketserver.h"

#include "zvrender/foundation/statictables.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

#include <exception>

ZvCommandServer *ZvCommandServer::instance()
{
    static ZvCommandServer server;
    return &server;
}

namespace {

void shutdownCommandServer()
{
    ZvCommandServer::instance()->shutdown();
}

} // namespace

ZvCommandServer::ZvCommandServer()
{
    qAddPostRoutine(shutdownCommandServer);
}

ZvCommandServer::~ZvCommandServer()
{
    shutdown();
}

void ZvCommandServer::shutdown()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_initialized = false;
    WorkerThread *worker = m_worker.exchange(nullptr);
    if (!worker) return;
    worker->requestStop();
    if (ZvWebsocketServer *server = worker->server()) server->stop();
    worker->wait();
    delete worker;
    m_loggedInSessions.clear();
}

void ZvCommandServer::setTlsFiles(const QString &certificatePath, const QString &keyPath)
{
    // One place for the pair: the program's own client pins the same certificate.
    ZvServerCertificate::configure(certificatePath, keyPath);
}

void ZvCommandServer::setListenAddress(const QHostAddress &address)
{
    m_listenAddress = address;
}

void ZvCommandServer::setLoginTimeout(int ms)
{
    m_loginTimeoutMs = ms;
}

void ZvCommandServer::setMaxQueuedBytes(qint64 bytes)
{
    m_maxQueuedBytes = bytes;
}

bool ZvCommandServer::init(quint16 port)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_initialized) {
        qWarning() << "ZvCommandServer already initialized";
        return true;
    }
    m_parseServer.setCommandServer(this);
    m_parseServer.startAfresh();
    auto *worker = new WorkerThread(this);
    m_worker = worker;
    worker->setupServer(port, m_loginTimeoutMs, m_maxQueuedBytes);
    worker->start(QThread::InheritPriority);
    m_initialized = true;
    return true;
}

ZvWebsocketServer *ZvCommandServer::webSocketServer() const
{
    WorkerThread *worker = m_worker;
    return worker ? worker->server() : nullptr;
}

bool ZvCommandServer::isRunning() const
{
    const ZvWebsocketServer *server = webSocketServer();
    return m_initialized && server && server->isRunning();
}

quint16 ZvCommandServer::listeningPort() const
{
    const ZvWebsocketServer *server = webSocketServer();
    return server && server->isRunning() ? server->port() : 0;
}

void ZvCommandServer::sendResponse(const QString &clientId, const QJsonObject &message, quint64 session)
{
    if (!m_initialized) {
        qWarning() << "ZvCommandServer not initialized";
        emit errorOccurred(QStringLiteral("Server not initialized"));
        return;
    }
    if (WorkerThread *worker = m_worker) worker->enqueue(clientId, message, session);
}

void ZvCommandServer::sendResponseText(const QString &clientId, const std::wstring &json)
{
    QJsonObject message;
    if (!parseWideJsonObject(json, message)) {
        qCDebug(commandChannelLog) << "Invalid JSON string or not an object";
        return;
    }
    sendResponse(clientId, message);
}

void ZvCommandServer::broadcast(const QJsonObject &message, const QString &excludedId)
{
    if (!m_initialized) {
        qWarning() << "ZvCommandServer not initialized";
        return;
    }
    ZvWebsocketServer *server = webSocketServer();
    if (server && server->isRunning()) server->broadcast(message, excludedId);
}

void ZvCommandServer::broadcastText(const std::wstring &json, const QString &excludedId)
{
    QJsonObject message;
    if (!parseWideJsonObject(json, message)) {
        qCDebug(commandChannelLog) << "Invalid JSON string or not an object";
        return;
    }
    broadcast(message, excludedId);
}

void ZvCommandServer::markLoggedIn(const QString &clientId, quint64 session)
{
    m_loggedInSessions.insert(session);
    if (ZvWebsocketServer *server = webSocketServer()) server->addAuthenticated(clientId, session);
}

void ZvCommandServer::closeSession(quint64 session, const QString &reason)
{
    if (ZvWebsocketServer *server = webSocketServer()) server->closeSession(session, reason);
}

bool ZvCommandServer::isLoggedIn(const QString &clientId) const
{
    const ZvWebsocketServer *server = webSocketServer();
    return server && server->isAuthenticated(clientId);
}

void ZvCommandServer::onServerMessage(const QString &clientId, const QJsonObject &message, const ZvPeer &peer)
{
    m_parseServer.dispatch(clientId, message, peer);
}

// ---- send worker ----

ZvCommandServer::WorkerThread::WorkerThread(ZvCommandServer *owner) : m_owner(owner)
{
    setObjectName(QStringLiteral("ZvCommandServer worker"));
}

ZvCommandServer::WorkerThread::~WorkerThread()
{
    requestStop();
    wait();
    if (m_server) m_server->stop();
    delete m_server;
}

void ZvCommandServer::WorkerThread::setupServer(quint16 port, int loginTimeoutMs, qint64 maxQueuedBytes)
{
    m_port = port;
    delete m_server;

    QString error;
    if (!ZvServerCertificate::ensureInstallationPair(&error))
        qCritical() << "Cannot make the command server's certificate:" << error;

    m_server = new ZvWebsocketServer(port);
    m_server->setTlsFiles(ZvServerCertificate::certificatePath(), ZvServerCertificate::keyPath());
    m_server->setListenAddress(m_owner->m_listenAddress);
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
    connect(m_server, &ZvWebsocketServer::clientConnected, m_owner, &ZvCommandServer::clientConnected);
    connect(m_server, &ZvWebsocketServer::clientDisconnected, m_owner, &ZvCommandServer::clientDisconnected);
    // Queued behind every message of the session, so a login still being handled is
    // forgotten after it.
    connect(m_server, &ZvWebsocketServer::sessionEnded, m_owner,
            [owner](quint64 session) { owner->m_loggedInSessions.remove(session); });
    connect(m_server, &ZvWebsocketServer::serverStarted, m_server, [this, port](bool ok) {
        if (ok)
            qInfo() << "Command server started on port" << port;
        else
            qCritical() << "Failed to start command server on port" << port;
        // Responses that waited for the listener can go now.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.notify_all();
    }, Qt::DirectConnection);
    m_server->start();
}

void ZvCommandServer::WorkerThread::enqueue(const QString &clientId, const QJsonObject &message, quint64 session)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.append({clientId, decorateResponse(message), session});
    m_condition.notify_all();
}

void ZvCommandServer::WorkerThread::requestStop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopRequested = true;
    m_condition.notify_all();
}

void ZvCommandServer::WorkerThread::run()
{
    m_running = true;
    for (;;) {
        processQueue();
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stopRequested) break;
        if (m_queue.isEmpty() || !m_server || !m_server->isRunning())
            m_condition.wait_for(lock, std::chrono::milliseconds(kWaitMs));
        if (m_stopRequested) break;
    }
    m_running = false;
}

void ZvCommandServer::WorkerThread::processQueue()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.isEmpty() && m_server && m_server->isRunning() && !m_stopRequested) {
        const PendingResponse item = m_queue.takeFirst();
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
