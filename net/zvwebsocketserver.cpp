#include "zvwebsocketserver.h"

#include "commandlog.h"
#include "objectthread.h"
#include "outsidetext.h"
#include "websocketframe.h"
#include "zvbroadcastrun.h"
#include "zvclientconnection.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"

#include "zvrender/foundation/outsidejson.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtDebug>

#include <algorithm>

namespace {

QString threadIdText()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// QWebSocketServer keeps the accepted TLS sockets as children of its listener and
// offers no way to reach them; the one under a WebSocket is the one with its peer.
QSslSocket *tlsSocketOf(QWebSocket *socket, QObject *server)
{
    if (auto *own = socket->findChild<QSslSocket *>()) return own;
    for (QSslSocket *candidate : server->findChildren<QSslSocket *>())
        if (candidate->peerPort() == socket->peerPort() && candidate->peerAddress() == socket->peerAddress() &&
            candidate->state() == QAbstractSocket::ConnectedState)
            return candidate;
    return nullptr;
}

} // namespace

ZvWebsocketServer::ZvWebsocketServer(quint16 port, QObject *parent) : QObject(parent), m_port(port) {}

ZvWebsocketServer::~ZvWebsocketServer()
{
    finishObjectThread(this, m_thread, [this] { shutdownInThread(); });
}

void ZvWebsocketServer::setTlsFiles(const QString &certificatePath, const QString &keyPath)
{
    m_certificatePath = certificatePath;
    m_keyPath = keyPath;
}

void ZvWebsocketServer::setListenAddress(const QHostAddress &address)
{
    m_listenAddress = address;
}

void ZvWebsocketServer::setOwnClient(const QString &clientId, const QString &token)
{
    m_ownClientId = clientId;
    m_ownClientToken = token;
}

void ZvWebsocketServer::setHandshakeTimeout(int ms)
{
    m_handshakeTimeoutMs = ms;
}

void ZvWebsocketServer::setLoginTimeout(int ms)
{
    m_loginTimeoutMs = ms;
}

void ZvWebsocketServer::setMaxMessageSize(quint64 bytes)
{
    m_maxMessageSize = bytes;
}

void ZvWebsocketServer::setMaxQueuedBytes(qint64 bytes)
{
    m_maxQueuedBytes = bytes;
}

void ZvWebsocketServer::startThread()
{
    connect(this, &ZvWebsocketServer::startRequested, this, &ZvWebsocketServer::handleStart);
    connect(this, &ZvWebsocketServer::stopRequested, this, &ZvWebsocketServer::handleStop);
    m_thread = startObjectThread(this, "ZvWebsocketServer");
}

void ZvWebsocketServer::setMessageHandler(MessageCallback callback)
{
    m_messageCallback = std::move(callback);
}

bool ZvWebsocketServer::start()
{
    emit startRequested();
    return true;
}

void ZvWebsocketServer::stop()
{
    emit stopRequested();
}

void ZvWebsocketServer::post(ZvSendInbox::Item item)
{
    if (m_inbox.push(std::move(item)))
        QMetaObject::invokeMethod(this, &ZvWebsocketServer::drainInbox, Qt::QueuedConnection);
}

void ZvWebsocketServer::sendToClient(const QString &clientId, const QJsonObject &message, quint64 session)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::ToClient;
    item.clientId = clientId;
    item.session = session;
    item.frame = websocketTextFrame(compactJsonText(message).toUtf8());
    item.loginResult = message.value(QStringLiteral("method")).toString() == QLatin1String("LoginResult");
    post(std::move(item));
}

void ZvWebsocketServer::broadcast(const QJsonObject &message, const QString &excludedId)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::Broadcast;
    item.clientId = excludedId;
    item.frame = websocketTextFrame(compactJsonText(message).toUtf8());
    post(std::move(item));
}

bool ZvWebsocketServer::isRunning() const
{
    return m_listening.load();
}

void ZvWebsocketServer::addAuthenticated(const QString &clientId, quint64 session)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::LogIn;
    item.clientId = clientId;
    item.session = session;
    post(std::move(item));
}

void ZvWebsocketServer::closeSession(quint64 session, const QString &reason)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::Close;
    item.session = session;
    item.text = reason;
    post(std::move(item));
}

bool ZvWebsocketServer::isAuthenticated(const QString &clientId) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_authenticatedIds.contains(clientId);
}

void ZvWebsocketServer::setAuthenticated(const QString &clientId, bool loggedIn)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (loggedIn)
        m_authenticatedIds.insert(clientId);
    else
        m_authenticatedIds.remove(clientId);
}

void ZvWebsocketServer::handleStart()
{
    qCDebug(commandChannelLog) << "handleStart   id:" << threadIdText();
    if (m_webSocketServer && m_webSocketServer->isListening()) {
        emit serverStarted(true);
        return;
    }
    if (!m_webSocketServer) {
        m_webSocketServer = new QWebSocketServer(QStringLiteral("ZvWebsocketServer"), QWebSocketServer::SecureMode, this);
        connect(m_webSocketServer, &QWebSocketServer::newConnection, this, &ZvWebsocketServer::onNewConnection);
    }

    QFile certFile(m_certificatePath);
    if (!certFile.open(QIODevice::ReadOnly)) {
        qCritical() << "无法从资源加载证书文件" << m_certificatePath;
        return;
    }
    const QSslCertificate certificate(&certFile, QSsl::Pem);
    QFile keyFile(m_keyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        qCritical() << "无法从资源加载私钥文件" << m_keyPath;
        return;
    }
    const QByteArray keyPem = keyFile.readAll();
    QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, QByteArray());
    if (key.isNull()) key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey, QByteArray());
    if (certificate.isNull()) {
        qCritical() << "无法从资源加载证书文件" << m_certificatePath;
        return;
    }
    if (key.isNull()) {
        qCritical() << "无法从资源加载私钥文件" << m_keyPath;
        return;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_webSocketServer->setSslConfiguration(tls);

    if (m_webSocketServer->listen(m_listenAddress, m_port.load())) {
        m_port = m_webSocketServer->serverPort();
        m_listening = true;
        if (!m_checkTimer) {
            m_checkTimer = new QTimer(this);
            connect(m_checkTimer, &QTimer::timeout, this, &ZvWebsocketServer::checkConnections);
        }
        m_checkTimer->start(kCheckIntervalMs);
        qInfo() << "WebSocket server started on port" << m_port.load();
        emit serverStarted(true);
    } else {
        qCritical() << "Failed to start server on port" << m_port.load() << ":" << m_webSocketServer->errorString();
        emit serverStarted(false);
    }
}

void ZvWebsocketServer::onNewConnection()
{
    while (QWebSocket *socket = m_webSocketServer->nextPendingConnection()) {
        // The limits hold before the first frame is read.
        const quint64 limit = std::min(m_maxMessageSize, kMaxMessageSizeBeforeLogin);
        socket->setMaxAllowedIncomingFrameSize(limit);
        socket->setMaxAllowedIncomingMessageSize(limit);
        QSslSocket *tls = tlsSocketOf(socket, m_webSocketServer);
        if (!tls) {
            // Without it neither its output can be bounded nor its buffers released.
            qWarning() << "No TLS socket found for the connection from" << socket->peerAddress().toString();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Small command frames must not wait for Nagle's timer.
        tls->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto *connection = new ZvClientConnection(socket, tls);
        m_connections.insert(socket, connection);
        connect(socket, &QWebSocket::sslErrors, this, &ZvWebsocketServer::onsslerrors);
        // Told the socket directly: finding the sender of a signal walks every connection
        // to this server, which a burst of commands pays on each message.
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { receiveText(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, &ZvWebsocketServer::onBinaryMessageReceived);
        connect(socket, &QWebSocket::disconnected, this, &ZvWebsocketServer::onClientDisconnected);
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                &ZvWebsocketServer::onSocketError);
        // The socket's buffers go with the connection, not with the listener.
        if (tls->parent() != socket) connect(socket, &QObject::destroyed, tls, &QObject::deleteLater);
        connect(&connection->deadline, &QTimer::timeout, this, [this, socket] {
            ZvClientConnection *c = m_connections.value(socket);
            if (!c) return;
            if (!c->isRegistered()) {
                qWarning() << "No handshake from" << socket->peerAddress().toString() << "within" << m_handshakeTimeoutMs
                           << "ms";
                closeConnection(socket, QStringLiteral("Handshake timeout"));
            } else if (!c->loggedIn) {
                qWarning() << "No login from client" << c->clientId << "at" << socket->peerAddress().toString()
                           << "within" << m_loginTimeoutMs << "ms";
                closeConnection(socket, QStringLiteral("Login timeout"));
            }
        });
        startDeadline(connection, m_handshakeTimeoutMs);
        qInfo() << "New connection from:" << socket->peerAddress().toString();
    }
}

void ZvWebsocketServer::startDeadline(ZvClientConnection *connection, int ms)
{
    connection->deadline.start(ms);
}

void ZvWebsocketServer::onTextMessageReceived(const QString &text)
{
    receiveText(qobject_cast<QWebSocket *>(sender()), text);
}

void ZvWebsocketServer::receiveText(QWebSocket *socket, const QString &text)
{
    ZvClientConnection *connection = m_connections.value(socket);
    if (!connection) return;
    qCDebug(commandChannelLog) << "onTextMessageReceived   id:" << threadIdText();

    QString clientId;
    QJsonObject message;
    const auto refuse = [&] {
        qWarning() << "Invalid message format from" << socket->peerAddress().toString();
        closeConnection(socket, QStringLiteral("Invalid message format"));
    };
    if (!parseMessage(text, clientId, message)) {
        refuse();
        return;
    }
    const QJsonValue method = message.value(QStringLiteral("method"));
    if (method.isString() && method.toString() == QLatin1String("handshake")) {
        handleHandshake(clientId, message.value(QStringLiteral("handshake")).toObject());
        return;
    }
    if (!connection->isRegistered() || connection->clientId != clientId) {
        refuse();
        return;
    }
    if (m_messageCallback) m_messageCallback(clientId, message, ZvPeer{socket->peerAddress(), connection->session});
}

bool ZvWebsocketServer::parseMessage(const QString &text, QString &clientId, QJsonObject &message)
{
    QString problem;
    const QJsonDocument doc = parseOutsideJson(text.toUtf8(), &problem);
    if (doc.isNull()) {
        qWarning() << "JSON parse error:" << problem;
        return false;
    }
    if (!doc.isObject()) {
        qWarning() << "Message is not a JSON object";
        return false;
    }
    const QJsonObject object = doc.object();
    const QJsonValue id = object.value(QStringLiteral("clientId"));
    if (!id.isString()) {
        qWarning() << "Missing or invalid clientId";
        return false;
    }
    clientId = id.toString();
    message = object;
    return true;
}

void ZvWebsocketServer::handleHandshake(const QString &clientId, const QJsonObject &handshake)
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    ZvClientConnection *connection = m_connections.value(socket);
    if (!connection) return;

    if (!isAcceptableClientId(clientId)) {
        qWarning() << "Refused the client id" << outsideTextForLog(clientId) << "from"
                   << socket->peerAddress().toString() << ": an id is 1 to" << kMaxClientIdLength
                   << "printable characters";
        closeConnection(socket, QStringLiteral("Invalid client id"));
        return;
    }
    // The program's own client id decides recipients and actions; only the holder of
    // this process's token may register under it.
    if (!m_ownClientId.isNull() && clientId == m_ownClientId &&
        !digestsEqual(handshake.value(QStringLiteral("token")).toString(), m_ownClientToken)) {
        qWarning() << "Client" << clientId << "from" << socket->peerAddress().toString()
                   << "did not prove its identity";
        closeConnection(socket, QStringLiteral("Unproven client id"));
        return;
    }

    auto reply = [socket](const char *status) {
        const QJsonObject answer{{QStringLiteral("type"), QStringLiteral("handshake_response")},
                                 {QStringLiteral("status"), QString::fromLatin1(status)},
                                 {QStringLiteral("timestamp"), envelopeTimestamp()}};
        socket->sendTextMessage(compactJsonText(answer));
        socket->flush();
    };

    ZvClientConnection *registered = m_clients.value(clientId);
    if (registered && registered != connection && registered->socket()->state() != QAbstractSocket::ConnectedState) {
        // The old connection is gone but its disconnection has not been handled yet: a
        // client that reconnects at once must not be refused for it.
        qInfo() << "Replacing the stale connection of client" << clientId;
        drop(registered, QString());
        registered = nullptr;
    }
    if (registered) {
        qWarning() << "Client" << clientId << "already connected";
        reply("already_connected");
        return;
    }

    // A connection that registered under another id moves: that session ends.
    unregister(connection);
    connection->clientId = clientId;
    connection->session = ++m_lastSession;
    m_clients.insert(clientId, connection);
    startDeadline(connection, m_loginTimeoutMs);
    qInfo() << "Client connected:" << clientId << "from" << socket->peerAddress().toString();
    emit clientConnected(clientId, connection->session);
    reply("success");
}

void ZvWebsocketServer::drainInbox()
{
    const std::vector<ZvSendInbox::Item> items = m_inbox.takeAll();
    for (auto it = items.cbegin(); it != items.cend();) {
        if (it->kind == ZvSendInbox::Item::Kind::Broadcast) {
            // Consecutive broadcasts go out together, in order, up to a bounded buffer.
            auto end = it;
            int bytes = 0;
            while (end != items.cend() && end->kind == ZvSendInbox::Item::Kind::Broadcast &&
                   (end == it || bytes + end->frame.size() <= kBroadcastRunBytes)) {
                bytes += end->frame.size();
                ++end;
            }
            broadcastRun(ZvBroadcastRun(it, end));
            it = end;
            continue;
        }
        const ZvSendInbox::Item &item = *it++;
        switch (item.kind) {
        case ZvSendInbox::Item::Kind::ToClient: sendOne(item); break;
        case ZvSendInbox::Item::Kind::Broadcast: break;
        case ZvSendInbox::Item::Kind::LogIn: logIn(item.clientId, item.session); break;
        case ZvSendInbox::Item::Kind::Close:
            for (ZvClientConnection *c : qAsConst(m_clients))
                if (c->session == item.session) {
                    closeConnection(c->socket(), item.text);
                    break;
                }
            break;
        }
    }
    // One write per client for everything taken; a client whose queue is over its bound
    // does not read, and goes.
    QList<ZvClientConnection *> overflowing;
    for (ZvClientConnection *c : qAsConst(m_connections)) {
        if (c->backlog() > m_maxQueuedBytes) overflowing << c;
        else c->flushQueued();
    }
    for (ZvClientConnection *c : overflowing)
        drop(c, QStringLiteral("Client %1 at %2 does not read: %3 bytes wait to be sent; disconnected")
                    .arg(outsideTextForLog(c->clientId), c->socket()->peerAddress().toString())
                    .arg(c->backlog()));
}

void ZvWebsocketServer::sendOne(const ZvSendInbox::Item &item)
{
    ZvClientConnection *connection = m_clients.value(item.clientId);
    if (!connection || (item.session != 0 && connection->session != item.session)) {
        qWarning() << "Client" << item.clientId << "not connected";
        return;
    }
    // Before login a client learns nothing but the answer to its login.
    if (!connection->loggedIn && !item.loginResult) {
        qWarning() << "Client" << item.clientId << "not logged in; response dropped";
        return;
    }
    connection->queue(item.frame, m_maxQueuedBytes);
}

void ZvWebsocketServer::broadcastRun(const ZvBroadcastRun &run)
{
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        ZvClientConnection *connection = it.value();
        if (!connection->loggedIn || !connection->socket()->isValid()) continue;
        // Over the bound the rest is not written; the client goes after this pass.
        for (const ZvBroadcastRun::Range &range : run.rangesFor(it.key()))
            if (!connection->queue(run.frames().constData() + range.first, range.second - range.first,
                                   m_maxQueuedBytes))
                break;
    }
}

void ZvWebsocketServer::logIn(const QString &clientId, quint64 session)
{
    ZvClientConnection *connection = m_clients.value(clientId);
    if (!connection || connection->session != session) {
        qInfo() << "The login of client" << clientId << "came after its session ended; ignored";
        return;
    }
    connection->loggedIn = true;
    connection->deadline.stop();
    connection->socket()->setMaxAllowedIncomingFrameSize(m_maxMessageSize);
    connection->socket()->setMaxAllowedIncomingMessageSize(m_maxMessageSize);
    setAuthenticated(clientId, true);
}

void ZvWebsocketServer::unregister(ZvClientConnection *connection)
{
    if (!connection->isRegistered()) return;
    const QString clientId = connection->clientId;
    const quint64 session = connection->session;
    if (m_clients.value(clientId) == connection) m_clients.remove(clientId);
    if (connection->loggedIn) setAuthenticated(clientId, false);
    connection->clientId = QString();
    connection->session = 0;
    connection->loggedIn = false;
    emit sessionEnded(session);
    emit clientDisconnected(clientId);
}

void ZvWebsocketServer::onClientDisconnected()
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    ZvClientConnection *connection = m_connections.value(socket);
    if (!connection) return;
    if (connection->isRegistered()) qInfo() << "Client" << connection->clientId << "disconnected";
    unregister(connection);
    release(connection);
}

void ZvWebsocketServer::release(ZvClientConnection *connection)
{
    QWebSocket *socket = connection->socket();
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->deleteLater();
    delete connection;
}

void ZvWebsocketServer::drop(ZvClientConnection *connection, const QString &why)
{
    if (!why.isEmpty()) qWarning().noquote() << why;
    QWebSocket *socket = connection->socket();
    unregister(connection);
    release(connection);
    socket->abort();
}

void ZvWebsocketServer::checkConnections()
{
    const QList<ZvClientConnection *> registered = m_clients.values();
    for (ZvClientConnection *connection : registered) {
        if (connection->socket()->isValid()) continue;
        qInfo() << "Cleaning up dead connection for client" << connection->clientId;
        unregister(connection);
        release(connection);
    }
}

void ZvWebsocketServer::closeConnection(QWebSocket *connection, const QString &reason)
{
    if (!connection) return;
    if (!reason.isEmpty()) qInfo() << "Closing connection:" << reason;
    connection->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void ZvWebsocketServer::onBinaryMessageReceived(const QByteArray &)
{
    qWarning() << "Binary message not supported, closing connection";
    closeConnection(qobject_cast<QWebSocket *>(sender()), QStringLiteral("Binary protocol not supported"));
}

void ZvWebsocketServer::onSocketError(QAbstractSocket::SocketError error)
{
    auto *connection = qobject_cast<QWebSocket *>(sender());
    if (!connection) return;
    // The peer closing its end is the normal way out, not a fault worth a warning.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        qCDebug(commandChannelLog) << "Socket closed by peer:" << connection->peerAddress().toString();
        return;
    }
    qWarning() << "Socket error:" << error << connection->errorString();
    closeConnection(connection, QStringLiteral("Socket error"));
}

void ZvWebsocketServer::onsslerrors(const QList<QSslError> &errors)
{
    qWarning() << "SSL 错误发生:";
    for (const QSslError &error : errors) qWarning() << " -" << error.errorString();
    qCDebug(commandChannelLog) << "忽略 SSL 错误，继续连接";
    if (auto *connection = qobject_cast<QWebSocket *>(sender())) connection->ignoreSslErrors();
}

void ZvWebsocketServer::handleStop()
{
    if (!m_webSocketServer || !m_webSocketServer->isListening()) return;
    if (m_checkTimer) m_checkTimer->stop();
    m_webSocketServer->close();
    m_listening = false;
    // Connections that never hand-shook go as well.
    const QList<ZvClientConnection *> connections = m_connections.values();
    for (ZvClientConnection *connection : connections) {
        QWebSocket *socket = connection->socket();
        unregister(connection);
        release(connection);
        socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        socket->flush();
    }
    qInfo() << "WebSocket server stopped";
}

void ZvWebsocketServer::shutdownInThread()
{
    handleStop();
    delete m_checkTimer;
    m_checkTimer = nullptr;
    delete m_webSocketServer;
    m_webSocketServer = nullptr;
    m_listening = false;
}
