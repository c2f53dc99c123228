#include "zvnetworkworker.h"

#include "commandlog.h"
#include "outsidetext.h"
#include "zvbroadcastrun.h"
#include "zvclientconnection.h"
#include "zvclientregistry.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"

#include "zvrender/foundation/outsidejson.h"

#include <QJsonDocument>
#include <QSslSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtDebug>

#include <algorithm>

#include <unistd.h>

ZvNetworkWorker::ZvNetworkWorker(const Settings &settings, ZvClientRegistry &registry)
    : m_settings(settings), m_registry(registry)
{
    m_upgrader = new QWebSocketServer(QStringLiteral("ZvWebsocketServer"), QWebSocketServer::NonSecureMode, this);
    connect(m_upgrader, &QWebSocketServer::newConnection, this, &ZvNetworkWorker::onNewConnection);
}

ZvNetworkWorker::~ZvNetworkWorker() = default;

void ZvNetworkWorker::shutdown()
{
    closeAll();
    delete m_upgrader;
    m_upgrader = nullptr;
}

void ZvNetworkWorker::post(ZvSendInbox::Item item)
{
    if (m_inbox.push(std::move(item)))
        QMetaObject::invokeMethod(this, &ZvNetworkWorker::drainInbox, Qt::QueuedConnection);
}

void ZvNetworkWorker::adopt(qintptr descriptor)
{
    if (!m_upgrader) {
        ::close(int(descriptor));
        return;
    }
    // A child of the upgrader, which releases it when it goes before its upgrade.
    auto *tls = new QSslSocket(m_upgrader);
    if (!tls->setSocketDescriptor(descriptor)) {
        qWarning() << "Cannot take over an accepted connection:" << tls->errorString();
        delete tls;
        return;
    }
    tls->setSslConfiguration(m_settings.tls);
    connect(tls, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), tls, [tls](const QList<QSslError> &errors) {
        qWarning() << "SSL 错误发生:";
        for (const QSslError &error : errors) qWarning() << " -" << error.errorString();
        qCDebug(commandChannelLog) << "忽略 SSL 错误，继续连接";
        tls->ignoreSslErrors();
    });
    tls->startServerEncryption();
    m_upgrader->handleConnection(tls);
}

void ZvNetworkWorker::onNewConnection()
{
    while (QWebSocket *socket = m_upgrader->nextPendingConnection()) {
        // The limits hold before the first frame is read.
        const quint64 limit = std::min(m_settings.maxMessageSize, m_settings.maxMessageSizeBeforeLogin);
        socket->setMaxAllowedIncomingFrameSize(limit);
        socket->setMaxAllowedIncomingMessageSize(limit);
        QSslSocket *tls = socket->findChild<QSslSocket *>();
        if (!tls) {
            for (QSslSocket *candidate : m_upgrader->findChildren<QSslSocket *>())
                if (candidate->peerPort() == socket->peerPort() && candidate->peerAddress() == socket->peerAddress() &&
                    candidate->state() == QAbstractSocket::ConnectedState)
                    tls = candidate;
        }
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
        // Told the socket directly: finding the sender of a signal walks every connection
        // of this worker, which a burst of commands pays on each message.
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { receiveText(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray &) {
            qWarning() << "Binary message not supported, closing connection";
            closeConnection(socket, QStringLiteral("Binary protocol not supported"));
        });
        connect(socket, &QWebSocket::stateChanged, this, [connection](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::ConnectedState) connection->closing = true;
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                [this, socket](QAbstractSocket::SocketError error) { onSocketError(socket, error); });
        // The socket's buffers go with the connection, not with the upgrader.
        if (tls->parent() != socket) connect(socket, &QObject::destroyed, tls, &QObject::deleteLater);
        connect(&connection->deadline, &QTimer::timeout, this, [this, socket] { onDeadline(socket); });
        connection->deadline.start(m_settings.handshakeTimeoutMs);
        qInfo() << "New connection from:" << socket->peerAddress().toString();
    }
}

void ZvNetworkWorker::onDeadline(QWebSocket *socket)
{
    ZvClientConnection *c = m_connections.value(socket);
    if (!c) return;
    if (!c->isRegistered()) {
        qWarning() << "No handshake from" << socket->peerAddress().toString() << "within"
                   << m_settings.handshakeTimeoutMs << "ms";
        closeConnection(socket, QStringLiteral("Handshake timeout"));
    } else if (!c->loggedIn) {
        qWarning() << "No login from client" << c->clientId << "at" << socket->peerAddress().toString() << "within"
                   << m_settings.loginTimeoutMs << "ms";
        closeConnection(socket, QStringLiteral("Login timeout"));
    }
}

void ZvNetworkWorker::receiveText(QWebSocket *socket, const QString &text)
{
    ZvClientConnection *connection = m_connections.value(socket);
    if (!connection) return;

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
        handleHandshake(socket, clientId, message.value(QStringLiteral("handshake")).toObject());
        return;
    }
    if (!connection->isRegistered() || connection->clientId != clientId) {
        refuse();
        return;
    }
    if (m_settings.messageCallback)
        m_settings.messageCallback(clientId, message, ZvPeer{socket->peerAddress(), connection->session});
}

bool ZvNetworkWorker::parseMessage(const QString &text, QString &clientId, QJsonObject &message)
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

void ZvNetworkWorker::handleHandshake(QWebSocket *socket, const QString &clientId, const QJsonObject &handshake)
{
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
    if (!m_settings.ownClientId.isNull() && clientId == m_settings.ownClientId &&
        !digestsEqual(handshake.value(QStringLiteral("token")).toString(), m_settings.ownClientToken)) {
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
    const auto refuseTaken = [&] {
        qWarning() << "Client" << clientId << "already connected";
        reply("already_connected");
    };

    ZvClientConnection *registered = m_clients.value(clientId);
    if (registered && registered != connection && registered->socket()->state() != QAbstractSocket::ConnectedState) {
        // The old connection is gone but its disconnection has not been handled yet: a
        // client that reconnects at once must not be refused for it.
        qInfo() << "Replacing the stale connection of client" << clientId;
        drop(registered, QString());
    }
    if (!m_registry.isFreeFor(clientId, connection)) {
        refuseTaken();
        return;
    }

    // A connection that registered under another id moves: that session ends.
    unregister(connection);
    const ZvClientRegistry::Claim claim = m_registry.claim(clientId, this, connection, &connection->closing);
    if (claim.session == 0) {
        // Another worker's connection took the id meanwhile.
        refuseTaken();
        return;
    }
    if (claim.evictedSession != 0) {
        // Another worker still closes the old connection; its session ends here.
        qInfo() << "Replacing the stale connection of client" << clientId;
        emit sessionEnded(claim.evictedSession);
        emit clientDisconnected(clientId);
    }
    connection->clientId = clientId;
    connection->session = claim.session;
    m_clients.insert(clientId, connection);
    connection->deadline.start(m_settings.loginTimeoutMs);
    qInfo() << "Client connected:" << clientId << "from" << socket->peerAddress().toString();
    emit clientConnected(clientId, connection->session);
    reply("success");
}

void ZvNetworkWorker::drainInbox()
{
    const std::vector<ZvSendInbox::Item> items = m_inbox.takeAll();
    for (auto it = items.cbegin(); it != items.cend();) {
        if (it->kind == ZvSendInbox::Item::Kind::Broadcast) {
            // Consecutive broadcasts go out together, in order, up to a bounded buffer.
            auto end = it;
            int bytes = 0;
            while (end != items.cend() && end->kind == ZvSendInbox::Item::Kind::Broadcast &&
                   (end == it || bytes + end->frame.size() <= m_settings.broadcastRunBytes)) {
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
        if (c->backlog() > m_settings.maxQueuedBytes) overflowing << c;
        else c->flushQueued();
    }
    for (ZvClientConnection *c : overflowing)
        drop(c, QStringLiteral("Client %1 at %2 does not read: %3 bytes wait to be sent; disconnected")
                    .arg(outsideTextForLog(c->clientId), c->socket()->peerAddress().toString())
                    .arg(c->backlog()));
}

void ZvNetworkWorker::sendOne(const ZvSendInbox::Item &item)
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
    connection->queue(item.frame, m_settings.maxQueuedBytes);
}

void ZvNetworkWorker::broadcastRun(const ZvBroadcastRun &run)
{
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        ZvClientConnection *connection = it.value();
        if (!connection->loggedIn || !connection->socket()->isValid()) continue;
        // Over the bound the rest is not written; the client goes after this pass.
        for (const ZvBroadcastRun::Range &range : run.rangesFor(it.key()))
            if (!connection->queue(run.frames().constData() + range.first, range.second - range.first,
                                   m_settings.maxQueuedBytes))
                break;
    }
}

void ZvNetworkWorker::logIn(const QString &clientId, quint64 session)
{
    ZvClientConnection *connection = m_clients.value(clientId);
    if (!connection || connection->session != session || !m_registry.logIn(clientId, session)) {
        qInfo() << "The login of client" << clientId << "came after its session ended; ignored";
        return;
    }
    connection->loggedIn = true;
    connection->deadline.stop();
    connection->socket()->setMaxAllowedIncomingFrameSize(m_settings.maxMessageSize);
    connection->socket()->setMaxAllowedIncomingMessageSize(m_settings.maxMessageSize);
}

void ZvNetworkWorker::unregister(ZvClientConnection *connection)
{
    if (!connection->isRegistered()) return;
    const QString clientId = connection->clientId;
    const quint64 session = connection->session;
    if (m_clients.value(clientId) == connection) m_clients.remove(clientId);
    const bool stillHeld = m_registry.release(clientId, connection);
    connection->clientId = QString();
    connection->session = 0;
    connection->loggedIn = false;
    if (!stillHeld) return;
    emit sessionEnded(session);
    emit clientDisconnected(clientId);
}

void ZvNetworkWorker::onDisconnected(QWebSocket *socket)
{
    ZvClientConnection *connection = m_connections.value(socket);
    if (!connection) return;
    if (connection->isRegistered()) qInfo() << "Client" << connection->clientId << "disconnected";
    unregister(connection);
    release(connection);
}

void ZvNetworkWorker::release(ZvClientConnection *connection)
{
    QWebSocket *socket = connection->socket();
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->deleteLater();
    delete connection;
}

void ZvNetworkWorker::drop(ZvClientConnection *connection, const QString &why)
{
    if (!why.isEmpty()) qWarning().noquote() << why;
    QWebSocket *socket = connection->socket();
    unregister(connection);
    release(connection);
    socket->abort();
}

void ZvNetworkWorker::checkConnections()
{
    const QList<ZvClientConnection *> registered = m_clients.values();
    for (ZvClientConnection *connection : registered) {
        if (connection->socket()->isValid()) continue;
        qInfo() << "Cleaning up dead connection for client" << connection->clientId;
        unregister(connection);
        release(connection);
    }
}

void ZvNetworkWorker::closeConnection(QWebSocket *socket, const QString &reason)
{
    if (!socket) return;
    if (ZvClientConnection *connection = m_connections.value(socket)) connection->closing = true;
    if (!reason.isEmpty()) qInfo() << "Closing connection:" << reason;
    socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void ZvNetworkWorker::onSocketError(QWebSocket *socket, QAbstractSocket::SocketError error)
{
    // The peer closing its end is the normal way out, not a fault worth a warning.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        qCDebug(commandChannelLog) << "Socket closed by peer:" << socket->peerAddress().toString();
        return;
    }
    qWarning() << "Socket error:" << error << socket->errorString();
    closeConnection(socket, QStringLiteral("Socket error"));
}

void ZvNetworkWorker::closeAll()
{
    const QList<ZvClientConnection *> connections = m_connections.values();
    for (ZvClientConnection *connection : connections) {
        QWebSocket *socket = connection->socket();
        unregister(connection);
        release(connection);
        socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        socket->flush();
    }
}
