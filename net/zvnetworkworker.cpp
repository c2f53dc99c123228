#include "zvnetworkworker.h"

#include "commandlog.h"
#include "freedmemory.h"
#include "outsidelog.h"
#include "outsidetext.h"
#include "zvboundedtlssocket.h"
#include "zvbroadcastrun.h"
#include "zvclientconnection.h"
#include "zvclientregistry.h"
#include "zvcommandenvelope.h"
#include "zvconnectionadmission.h"
#include "zvcredentials.h"

#include "zvrender/foundation/outsidejson.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtDebug>

#include <algorithm>
#include <limits>

#include <unistd.h>

namespace {

// What the upgrade may read before the request is whole: far more than any real
// request, far less than what a peer that never ends its headers could send meanwhile.
constexpr qint64 kUpgradeReadBuffer = 64 * 1024;
// Input is read in passes of this much once upgraded; a longer frame grows them.
constexpr qint64 kReadPass = 64 * 1024;
// The longest header of a WebSocket frame, with its mask.
constexpr qint64 kFrameHeader = 14;

// How long a write to a client waits for more to join it once a write has just gone. At
// a few thousand notices a second this turns one TLS record and one send per notice and
// client into one per window; kept to a couple of milliseconds, well below the 10 ms in
// which a controller must see what another did, and a first write after a quiet window
// does not wait at all.
constexpr int kFlushWindowMs = 2;
// A second after a connection goes; the next ones that go within it wait for the same.
constexpr int kGiveBackFreedMs = 1000;

} // namespace

ZvNetworkWorker::ZvNetworkWorker(const Settings &settings, ZvClientRegistry &registry,
                                 ZvConnectionAdmission &admission)
    : m_settings(settings), m_registry(registry), m_admission(admission)
{
    m_upgrader = new QWebSocketServer(QStringLiteral("ZvWebsocketServer"), QWebSocketServer::NonSecureMode, this);
    // The connection's own deadline, counted from accept, rules: the upgrader's would
    // start later and only close politely, which a peer that never reads ignores.
    m_upgrader->setHandshakeTimeout(-1);
    connect(m_upgrader, &QWebSocketServer::newConnection, this, &ZvNetworkWorker::onUpgraded);
    m_flushWindow = new QTimer(this);
    m_flushWindow->setSingleShot(true);
    m_flushWindow->setTimerType(Qt::PreciseTimer);
    m_flushWindow->setInterval(kFlushWindowMs);
    // The window's end takes what was posted meanwhile, then writes.
    connect(m_flushWindow, &QTimer::timeout, this, &ZvNetworkWorker::drainInbox);
    m_giveBackFreed = new QTimer(this);
    m_giveBackFreed->setSingleShot(true);
    m_giveBackFreed->setInterval(kGiveBackFreedMs);
    connect(m_giveBackFreed, &QTimer::timeout, this, &FreedMemory::giveBack);
}

ZvNetworkWorker::~ZvNetworkWorker() = default;

void ZvNetworkWorker::shutdown()
{
    closeAll();
    m_flushWindow->stop();
    delete m_upgrader;
    m_upgrader = nullptr;
    // The worker is deleted outside its thread once that has ended: no timer of it may
    // still run by then.
    m_giveBackFreed->stop();
}

void ZvNetworkWorker::post(ZvSendInbox::Item item)
{
    if (m_inbox.push(std::move(item)) && !m_windowOpen.load())
        QMetaObject::invokeMethod(this, &ZvNetworkWorker::drainInbox, Qt::QueuedConnection);
}

void ZvNetworkWorker::adopt(qintptr descriptor, quint64 ticket)
{
    if (!m_upgrader) {
        ::close(int(descriptor));
        m_admission.release(ticket);
        return;
    }
    const ZvServerLimits &limits = m_settings.limits;
    // A child of the upgrader, which releases it when it goes before its upgrade.
    auto *tls = new ZvBoundedTlsSocket(limits.maxQueuedBytesBeforeLogin, m_upgrader);
    if (!tls->setSocketDescriptor(descriptor)) {
        qCWarning(commandChannelLog) << "Cannot take over an accepted connection:" << tls->errorString();
        ::close(int(descriptor));
        m_admission.release(ticket);
        delete tls;
        return;
    }
    auto *connection = new ZvClientConnection(tls, ticket);
    m_connections.insert(tls, connection);
    m_byTicket.insert(ticket, connection);
    connection->handshakeBy = QDeadlineTimer(limits.handshakeTimeoutMs);
    connection->loginBy = QDeadlineTimer(limits.loginTimeoutMs);
    connect(&connection->deadline, &QTimer::timeout, this, [this, connection] { onDeadline(connection); });
    armDeadline(connection);

    tls->setReadBufferSize(kUpgradeReadBuffer);
    tls->setSslConfiguration(m_settings.tls);
    connect(tls, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), tls, [tls](const QList<QSslError> &errors) {
        QString line = QStringLiteral("SSL 错误发生:");
        for (const QSslError &error : errors) line += QStringLiteral("\n - ") + error.errorString();
        OutsideLog::warning("tls errors", line);
        qCDebug(commandChannelLog) << "忽略 SSL 错误，继续连接";
        tls->ignoreSslErrors();
    });
    // Queued: the socket tells it from inside a write, which may be the WebSocket's.
    connect(tls, &ZvBoundedTlsSocket::overflowed, this,
            [this, tls, ticket](qint64 backlog) { onOverflow(tls, ticket, backlog); }, Qt::QueuedConnection);
    connect(tls, &QObject::destroyed, this, [this, tls, ticket] { onTlsDestroyed(tls, ticket); });
    tls->startServerEncryption();
    m_upgrader->handleConnection(tls);
}

void ZvNetworkWorker::onTlsDestroyed(ZvBoundedTlsSocket *tls, quint64 ticket)
{
    // Only before the upgrade: the WebSocket cuts every connection of its socket's when
    // it goes. The upgrader releases what disconnects before its upgrade.
    m_admission.release(ticket);
    ZvClientConnection *connection = m_connections.value(tls);
    if (!connection || connection->ticket != ticket) return;
    unregister(connection);
    m_connections.remove(tls);
    m_byTicket.remove(ticket);
    delete connection;
}

void ZvNetworkWorker::onUpgraded()
{
    while (QWebSocket *socket = m_upgrader->nextPendingConnection()) {
        auto *tls = socket->findChild<ZvBoundedTlsSocket *>();
        if (!tls) {
            for (ZvBoundedTlsSocket *candidate : m_upgrader->findChildren<ZvBoundedTlsSocket *>())
                if (candidate->peerPort() == socket->peerPort() && candidate->peerAddress() == socket->peerAddress() &&
                    candidate->state() == QAbstractSocket::ConnectedState)
                    tls = candidate;
        }
        ZvClientConnection *connection = tls ? m_connections.value(tls) : nullptr;
        if (!connection) {
            // Without it neither its output can be bounded nor its buffers released.
            qCWarning(commandChannelLog) << "No TLS socket found for the connection from" << socket->peerAddress().toString();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connection->attach(socket);
        // The frame limits hold from here; the read passes grow for a longer frame.
        const quint64 limit = std::min(m_settings.limits.maxMessageSize, m_settings.limits.maxMessageSizeBeforeLogin);
        tls->paceReading(kReadPass, qint64(limit) + kFrameHeader);
        socket->setMaxAllowedIncomingFrameSize(limit);
        socket->setMaxAllowedIncomingMessageSize(limit);
        // Small command frames must not wait for Nagle's timer.
        tls->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, connection](const QString &text) { receiveText(connection, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, connection](const QByteArray &) {
            OutsideLog::warning("binary message", QStringLiteral("Binary message not supported, closing connection"));
            closeConnection(connection, QStringLiteral("Binary protocol not supported"));
        });
        connect(socket, &QWebSocket::stateChanged, this, [connection](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::ConnectedState) connection->closing = true;
        });
        connect(socket, &QWebSocket::disconnected, this, [this, connection] { onDisconnected(connection); });
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                [this, connection](QAbstractSocket::SocketError error) { onSocketError(connection, error); });
        // The socket's buffers go with the connection, not with the upgrader.
        if (tls->parent() != socket) connect(socket, &QObject::destroyed, tls, &QObject::deleteLater);
        OutsideLog::info("new connection", OutsideLog::text("New connection from:", connection->peerAddress()));
    }
}

void ZvNetworkWorker::armDeadline(ZvClientConnection *connection)
{
    if (connection->closeStarted) return; // the close grace runs
    QDeadlineTimer next;
    if (!connection->isRegistered()) next = connection->handshakeBy;
    else if (!connection->loggedIn) next = connection->loginBy;
    if (next.isForever()) {
        connection->deadline.stop();
        return;
    }
    connection->deadline.start(int(std::clamp<qint64>(next.remainingTime(), 0, std::numeric_limits<int>::max())));
}

void ZvNetworkWorker::onDeadline(ZvClientConnection *connection)
{
    if (connection->closeStarted) {
        drop(connection);
        return;
    }
    if (!connection->isRegistered()) {
        if (!connection->handshakeBy.hasExpired()) return armDeadline(connection);
        OutsideLog::warning("no handshake", QStringLiteral("No handshake from %1 within %2 ms of its connection")
                                                .arg(connection->peerAddress())
                                                .arg(m_settings.limits.handshakeTimeoutMs));
        drop(connection);
    } else if (!connection->loggedIn) {
        if (!connection->loginBy.hasExpired()) return armDeadline(connection);
        OutsideLog::warning("no login", OutsideLog::text("No login from client", outsideTextForLog(connection->clientId),
                                                         "at", connection->peerAddress(), "within",
                                                         m_settings.limits.loginTimeoutMs, "ms"));
        closeConnection(connection, QStringLiteral("Login timeout"));
    }
}

void ZvNetworkWorker::onOverflow(ZvBoundedTlsSocket *tls, quint64 ticket, qint64 backlog)
{
    ZvClientConnection *connection = m_connections.value(tls);
    if (!connection || connection->ticket != ticket) return;
    if (connection->isRegistered())
        drop(connection, "does not read", QStringLiteral("Client %1 at %2 does not read: %3 bytes wait to be sent; disconnected")
                             .arg(outsideTextForLog(connection->clientId), connection->peerAddress())
                             .arg(backlog));
    else
        drop(connection, "does not read", QStringLiteral("The connection from %1 does not read: %2 bytes wait to be sent; disconnected")
                             .arg(connection->peerAddress())
                             .arg(backlog));
}

void ZvNetworkWorker::evict(quint64 ticket)
{
    ZvClientConnection *connection = m_byTicket.value(ticket);
    // One that logged in meanwhile stays: it has shown it belongs.
    if (!connection || connection->loggedIn) return;
    drop(connection, "made room", QStringLiteral("Closed a connection from %1 that had not logged in, to make room for a new one")
                         .arg(connection->peerAddress()));
}

void ZvNetworkWorker::receiveText(ZvClientConnection *connection, const QString &text)
{
    QString clientId;
    QJsonObject message;
    const auto refuse = [&] {
        OutsideLog::warning("invalid message", OutsideLog::text("Invalid message format from", connection->peerAddress()));
        closeConnection(connection, QStringLiteral("Invalid message format"));
    };
    if (connection->closeStarted) return;
    if (!parseMessage(text, clientId, message)) {
        refuse();
        return;
    }
    const QJsonValue method = message.value(QStringLiteral("method"));
    if (method.isString() && method.toString() == QLatin1String("handshake")) {
        handleHandshake(connection, clientId, message.value(QStringLiteral("handshake")).toObject());
        return;
    }
    if (!connection->isRegistered() || connection->clientId != clientId) {
        refuse();
        return;
    }
    if (!connection->loggedIn && method.isString() && method.toString().compare(QLatin1String("login"), Qt::CaseInsensitive) == 0) {
        // A check that waits behind failed ones must not lose its connection meanwhile.
        const QDeadlineTimer waitFor(m_settings.limits.loginCheckWaitMs);
        if (waitFor > connection->loginBy) {
            connection->loginBy = waitFor;
            armDeadline(connection);
        }
    }
    if (m_settings.messageCallback)
        m_settings.messageCallback(clientId, message,
                                   ZvPeer{connection->socket()->peerAddress(), connection->session});
}

bool ZvNetworkWorker::parseMessage(const QString &text, QString &clientId, QJsonObject &message)
{
    QString problem;
    const QJsonDocument doc = parseOutsideJson(text.toUtf8(), &problem, m_settings.limits.maxJsonValues);
    if (doc.isNull()) {
        OutsideLog::warning("bad json", OutsideLog::text("JSON parse error:", problem));
        return false;
    }
    if (!doc.isObject()) {
        OutsideLog::warning("not an object", QStringLiteral("Message is not a JSON object"));
        return false;
    }
    const QJsonObject object = doc.object();
    const QJsonValue id = object.value(QStringLiteral("clientId"));
    if (!id.isString()) {
        OutsideLog::warning("no client id", QStringLiteral("Missing or invalid clientId"));
        return false;
    }
    clientId = id.toString();
    message = object;
    return true;
}

void ZvNetworkWorker::handleHandshake(ZvClientConnection *connection, const QString &clientId,
                                      const QJsonObject &handshake)
{
    QWebSocket *socket = connection->socket();
    if (!isAcceptableClientId(clientId)) {
        OutsideLog::warning("refused id", OutsideLog::text("Refused the client id", outsideTextForLog(clientId), "from",
                                                           connection->peerAddress(), ": an id is 1 to",
                                                           kMaxClientIdLength, "printable characters"));
        closeConnection(connection, QStringLiteral("Invalid client id"));
        return;
    }
    // The program's own client id decides recipients and actions; only the holder of
    // this process's token may register under it.
    if (!m_settings.ownClientId.isNull() && clientId == m_settings.ownClientId &&
        !digestsEqual(handshake.value(QStringLiteral("token")).toString(), m_settings.ownClientToken)) {
        OutsideLog::warning("unproven id", OutsideLog::text("Client", clientId, "from", connection->peerAddress(),
                                                            "did not prove its identity"));
        closeConnection(connection, QStringLiteral("Unproven client id"));
        return;
    }

    auto reply = [this, connection, socket](const char *status) {
        // After what was queued for the session before, as the client expects.
        if (!flushBeforeOwnWrite(connection)) return;
        const QJsonObject answer{{QStringLiteral("type"), QStringLiteral("handshake_response")},
                                 {QStringLiteral("status"), QString::fromLatin1(status)},
                                 {QStringLiteral("timestamp"), envelopeTimestamp()}};
        socket->sendTextMessage(compactJsonText(answer));
        socket->flush();
    };
    const auto refuseTaken = [&] {
        OutsideLog::warning("id taken", OutsideLog::text("Client", outsideTextForLog(clientId), "already connected"));
        reply("already_connected");
    };

    ZvClientConnection *registered = m_clients.value(clientId);
    if (registered && registered != connection && registered->socket()->state() != QAbstractSocket::ConnectedState) {
        // The old connection is gone but its disconnection has not been handled yet: a
        // client that reconnects at once must not be refused for it.
        qInfo() << "Replacing the stale connection of client" << clientId;
        drop(registered);
    }
    if (!m_registry.isFreeFor(clientId, connection)) {
        refuseTaken();
        return;
    }

    // A connection that registered under another id moves: that session ends. One that
    // had logged in must log in again, and gets its time for it; one that had not keeps
    // the deadline it has.
    const bool hadLoggedIn = connection->loggedIn;
    unregister(connection);
    if (hadLoggedIn) {
        connection->loginBy = QDeadlineTimer(m_settings.limits.loginTimeoutMs);
        connection->tls()->setBound(m_settings.limits.maxQueuedBytesBeforeLogin);
    }
    const ZvClientRegistry::Claim claim = m_registry.claim(clientId, this, connection, &connection->closing);
    if (claim.session == 0) {
        // Another worker's connection took the id meanwhile.
        armDeadline(connection);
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
    armDeadline(connection);
    OutsideLog::info("client connected", OutsideLog::text("Client connected:", clientId, "from", connection->peerAddress()));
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
                    closeConnection(c, item.text);
                    break;
                }
            break;
        }
    }
    if (!m_flushWindow->isActive() || m_flushAtPassEnd) flushHeld();
}

void ZvNetworkWorker::held(ZvClientConnection *connection)
{
    m_holding.insert(connection);
    if (connection->queuedBytes() >= ZvClientConnection::kLongWrite) m_flushAtPassEnd = true;
}

void ZvNetworkWorker::flushHeld()
{
    m_flushAtPassEnd = false;
    if (m_holding.isEmpty()) {
        // The window closes: the next write goes at once. A post that still saw it open
        // did not wake the worker; its item is taken here.
        m_windowOpen.store(false);
        if (!m_inbox.isEmpty()) QMetaObject::invokeMethod(this, &ZvNetworkWorker::drainInbox, Qt::QueuedConnection);
        return;
    }
    // One at a time: a socket may fail inside its write and its connection be released,
    // which takes it out of the set.
    while (!m_holding.isEmpty()) {
        ZvClientConnection *connection = *m_holding.cbegin();
        m_holding.erase(m_holding.cbegin());
        connection->flushQueued();
    }
    m_windowOpen.store(true);
    m_flushWindow->start();
}

bool ZvNetworkWorker::flushBeforeOwnWrite(ZvClientConnection *connection)
{
    if (!m_holding.remove(connection)) return true;
    ZvBoundedTlsSocket *tls = connection->tls();
    connection->flushQueued();
    return tls && m_connections.value(tls) == connection;
}

void ZvNetworkWorker::sendOne(const ZvSendInbox::Item &item)
{
    ZvClientConnection *connection = m_clients.value(item.clientId);
    if (!connection || (item.session != 0 && connection->session != item.session)) {
        OutsideLog::warning("not connected", OutsideLog::text("Client", outsideTextForLog(item.clientId), "not connected"));
        return;
    }
    // Before login a client learns nothing but the answer to its login.
    if (!connection->loggedIn && !item.loginResult) {
        OutsideLog::warning("not logged in", OutsideLog::text("Client", outsideTextForLog(item.clientId),
                                                              "not logged in; response dropped"));
        return;
    }
    if (connection->closeStarted) return; // nothing may follow a close frame
    if (connection->queue(item.frame)) held(connection);
}

void ZvNetworkWorker::broadcastRun(const ZvBroadcastRun &run)
{
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        ZvClientConnection *connection = it.value();
        // Nothing may follow a close frame.
        if (!connection->loggedIn || connection->closeStarted || !connection->socket()->isValid()) continue;
        // Over the bound the rest is not written; the client goes soon.
        for (const ZvBroadcastRun::Range &range : run.rangesFor(it.key()))
            if (!connection->queue(run.frames(), range.first, range.second - range.first)) break;
        held(connection);
    }
}

void ZvNetworkWorker::logIn(const QString &clientId, quint64 session)
{
    ZvClientConnection *connection = m_clients.value(clientId);
    if (!connection || connection->session != session || !m_registry.logIn(clientId, session)) {
        OutsideLog::info("late login", OutsideLog::text("The login of client", outsideTextForLog(clientId),
                                                        "came after its session ended; ignored"));
        return;
    }
    connection->loggedIn = true;
    m_admission.loggedIn(connection->ticket);
    connection->tls()->setBound(m_settings.limits.maxQueuedBytes);
    connection->tls()->setLongestRead(qint64(m_settings.limits.maxMessageSize) + kFrameHeader);
    armDeadline(connection);
    connection->socket()->setMaxAllowedIncomingFrameSize(m_settings.limits.maxMessageSize);
    connection->socket()->setMaxAllowedIncomingMessageSize(m_settings.limits.maxMessageSize);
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

void ZvNetworkWorker::onDisconnected(ZvClientConnection *connection)
{
    if (connection->isRegistered())
        OutsideLog::info("client disconnected", OutsideLog::text("Client", connection->clientId, "disconnected"));
    unregister(connection);
    release(connection);
}

void ZvNetworkWorker::release(ZvClientConnection *connection)
{
    ZvBoundedTlsSocket *tls = connection->tls();
    m_admission.release(connection->ticket);
    m_holding.remove(connection);
    m_connections.remove(tls);
    m_byTicket.remove(connection->ticket);
    if (QWebSocket *socket = connection->socket()) {
        socket->disconnect(this);
        socket->deleteLater();
    } else if (tls) {
        // Not upgraded: the upgrader still owns it.
        tls->deleteLater();
    }
    delete connection;
    if (!m_giveBackFreed->isActive()) m_giveBackFreed->start();
}

void ZvNetworkWorker::drop(ZvClientConnection *connection, const char *cause, const QString &why)
{
    if (cause) OutsideLog::warning(cause, why);
    QWebSocket *socket = connection->socket();
    ZvBoundedTlsSocket *tls = connection->tls();
    unregister(connection);
    release(connection);
    if (socket) socket->abort();
    else if (tls) tls->abort();
}

void ZvNetworkWorker::checkConnections()
{
    OutsideLog::flush();
    const QList<ZvClientConnection *> registered = m_clients.values();
    for (ZvClientConnection *connection : registered) {
        if (connection->socket()->isValid()) continue;
        OutsideLog::info("dead connection",
                         OutsideLog::text("Cleaning up dead connection for client", connection->clientId));
        unregister(connection);
        release(connection);
    }
}

void ZvNetworkWorker::closeConnection(ZvClientConnection *connection, const QString &reason)
{
    if (connection->closeStarted) return;
    connection->closing = true;
    if (!reason.isEmpty()) OutsideLog::info("closing", OutsideLog::text("Closing connection:", reason));
    QWebSocket *socket = connection->socket();
    if (!socket) {
        drop(connection);
        return;
    }
    // What was queued before the close goes before the close frame.
    if (!flushBeforeOwnWrite(connection)) return;
    connection->closeStarted = true;
    connection->deadline.start(m_settings.limits.closeGraceMs);
    socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void ZvNetworkWorker::onSocketError(ZvClientConnection *connection, QAbstractSocket::SocketError error)
{
    // The peer closing its end is the normal way out, not a fault worth a warning.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        qCDebug(commandChannelLog) << "Socket closed by peer:" << connection->peerAddress();
        return;
    }
    OutsideLog::warning("socket error", OutsideLog::text("Socket error:", error, connection->socket()->errorString()));
    closeConnection(connection, QStringLiteral("Socket error"));
}

void ZvNetworkWorker::closeAll()
{
    // By socket: a write may release another connection on the way.
    const QList<ZvBoundedTlsSocket *> sockets = m_connections.keys();
    for (ZvBoundedTlsSocket *key : sockets) {
        ZvClientConnection *connection = m_connections.value(key);
        if (!connection) continue;
        if (!flushBeforeOwnWrite(connection)) continue;
        QWebSocket *socket = connection->socket();
        ZvBoundedTlsSocket *tls = connection->tls();
        unregister(connection);
        release(connection);
        if (socket) {
            socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
            socket->flush();
        } else if (tls) {
            tls->abort();
        }
    }
}
