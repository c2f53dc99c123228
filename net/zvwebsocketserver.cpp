#include "zvwebsocketserver.h"

#include "commandlog.h"
#include "objectthread.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtDebug>

namespace {

QString threadIdText()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// QWebSocketServer keeps the accepted TCP sockets as children of its TLS listener and
// offers no way to reach them; small command frames must not wait for Nagle's timer.
void setLowDelayOnChildren(QObject *root)
{
    for (QTcpSocket *socket : root->findChildren<QTcpSocket *>())
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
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

void ZvWebsocketServer::setMaxMessageSize(quint64 bytes)
{
    m_maxMessageSize = bytes;
}

void ZvWebsocketServer::startThread()
{
    connect(this, &ZvWebsocketServer::startRequested, this, &ZvWebsocketServer::handleStart);
    connect(this, &ZvWebsocketServer::stopRequested, this, &ZvWebsocketServer::handleStop);
    connect(this, &ZvWebsocketServer::sendToClientRequested, this, &ZvWebsocketServer::handleSendToClient);
    connect(this, &ZvWebsocketServer::broadcastRequested, this, &ZvWebsocketServer::handleBroadcast);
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

void ZvWebsocketServer::sendToClient(const QString &clientId, const QJsonObject &message)
{
    emit sendToClientRequested(clientId, message);
}

void ZvWebsocketServer::broadcast(const QJsonObject &message, const QString &excludedId)
{
    emit broadcastRequested(message, excludedId);
}

bool ZvWebsocketServer::isRunning() const
{
    return m_listening.load();
}

void ZvWebsocketServer::addAuthenticated(const QString &clientId)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_authenticated.insert(clientId);
}

bool ZvWebsocketServer::isAuthenticated(const QString &clientId) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_authenticated.contains(clientId);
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
    while (QWebSocket *connection = m_webSocketServer->nextPendingConnection()) {
        m_connections.insert(connection);
        setLowDelayOnChildren(m_webSocketServer);
        connection->setMaxAllowedIncomingMessageSize(m_maxMessageSize);
        connect(connection, &QWebSocket::sslErrors, this, &ZvWebsocketServer::onsslerrors);
        connect(connection, &QWebSocket::textMessageReceived, this, &ZvWebsocketServer::onTextMessageReceived);
        connect(connection, &QWebSocket::binaryMessageReceived, this, &ZvWebsocketServer::onBinaryMessageReceived);
        connect(connection, &QWebSocket::disconnected, this, &ZvWebsocketServer::onClientDisconnected);
        connect(connection, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                &ZvWebsocketServer::onSocketError);
        qInfo() << "New connection from:" << connection->peerAddress().toString();
        // A connection that never hand-shakes would hold its socket for ever.
        QTimer::singleShot(m_handshakeTimeoutMs, connection, [this, connection] {
            if (!m_clientIds.contains(connection)) {
                qWarning() << "No handshake from" << connection->peerAddress().toString() << "within"
                           << m_handshakeTimeoutMs << "ms";
                closeConnection(connection, QStringLiteral("Handshake timeout"));
            }
        });
    }
}

void ZvWebsocketServer::onTextMessageReceived(const QString &text)
{
    auto *connection = qobject_cast<QWebSocket *>(sender());
    if (!connection) return;
    qCDebug(commandChannelLog) << "onTextMessageReceived   id:" << threadIdText();

    QString clientId;
    QJsonObject message;
    const auto refuse = [&] {
        qWarning() << "Invalid message format from" << connection->peerAddress().toString();
        closeConnection(connection, QStringLiteral("Invalid message format"));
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
    if (m_clients.value(clientId) != connection) {
        refuse();
        return;
    }
    if (m_messageCallback) m_messageCallback(clientId, message, connection->peerAddress());
}

bool ZvWebsocketServer::parseMessage(const QString &text, QString &clientId, QJsonObject &message)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "JSON parse error:" << error.errorString();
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
    auto *connection = qobject_cast<QWebSocket *>(sender());
    if (!connection) return;

    // The program's own client id decides recipients and actions; only the holder of
    // this process's token may register under it.
    if (!m_ownClientId.isNull() && clientId == m_ownClientId &&
        !digestsEqual(handshake.value(QStringLiteral("token")).toString(), m_ownClientToken)) {
        qWarning() << "Client" << clientId << "from" << connection->peerAddress().toString()
                   << "did not prove its identity";
        closeConnection(connection, QStringLiteral("Unproven client id"));
        return;
    }

    auto reply = [connection](const char *status) {
        const QJsonObject answer{{QStringLiteral("type"), QStringLiteral("handshake_response")},
                                 {QStringLiteral("status"), QString::fromLatin1(status)},
                                 {QStringLiteral("timestamp"), envelopeTimestamp()}};
        connection->sendTextMessage(compactJsonText(answer));
        connection->flush();
    };

    QWebSocket *registered = m_clients.value(clientId);
    if (registered && registered != connection && registered->state() != QAbstractSocket::ConnectedState) {
        // The old connection is gone but its disconnection has not been handled yet: a
        // client that reconnects at once must not be refused for it.
        qInfo() << "Replacing the stale connection of client" << clientId;
        unregister(registered, clientId);
        registered->disconnect(this);
        registered->abort();
        release(registered);
        registered = nullptr;
    }
    if (registered) {
        qWarning() << "Client" << clientId << "already connected";
        reply("already_connected");
        return;
    }

    const QString earlier = m_clientIds.value(connection);
    if (!earlier.isNull()) {
        m_clients.remove(earlier);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_authenticated.remove(earlier);
    }
    m_clients.insert(clientId, connection);
    m_clientIds.insert(connection, clientId);
    qInfo() << "Client connected:" << clientId << "from" << connection->peerAddress().toString();
    emit clientConnected(clientId);
    reply("success");
}

bool ZvWebsocketServer::mayReceive(const QString &clientId) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_authenticated.contains(clientId);
}

void ZvWebsocketServer::handleSendToClient(const QString &clientId, const QJsonObject &message)
{
    QWebSocket *connection = m_clients.value(clientId);
    if (!connection) {
        qWarning() << "Client" << clientId << "not connected";
        return;
    }
    // Before login a client learns nothing but the answer to its login.
    if (!mayReceive(clientId) && message.value(QStringLiteral("method")).toString() != QLatin1String("LoginResult")) {
        qWarning() << "Client" << clientId << "not logged in; response dropped";
        return;
    }
    connection->sendTextMessage(compactJsonText(message));
    connection->flush();
}

void ZvWebsocketServer::handleBroadcast(const QJsonObject &message, const QString &excludedId)
{
    const QString text = compactJsonText(message);
    QSet<QString> loggedIn;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        loggedIn = m_authenticated;
    }
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it.key() == excludedId || !loggedIn.contains(it.key())) continue;
        QWebSocket *connection = it.value();
        if (!connection->isValid()) continue;
        // No flush: the socket writes at the end of this pass of the event loop, together
        // with the notices queued behind this one, one system call per client instead of
        // one per notice.
        connection->sendTextMessage(text);
    }
}

void ZvWebsocketServer::unregister(QWebSocket *connection, const QString &clientId)
{
    if (!clientId.isEmpty() && m_clients.value(clientId) == connection) {
        m_clients.remove(clientId);
        emit clientDisconnected(clientId);
    }
    m_clientIds.remove(connection);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!clientId.isEmpty() && !m_clients.contains(clientId)) m_authenticated.remove(clientId);
}

void ZvWebsocketServer::onClientDisconnected()
{
    auto *connection = qobject_cast<QWebSocket *>(sender());
    if (!connection) return;
    const QString clientId = m_clientIds.value(connection);
    if (!clientId.isEmpty() && m_clients.value(clientId) == connection)
        qInfo() << "Client" << clientId << "disconnected";
    unregister(connection, clientId);
    release(connection);
}

void ZvWebsocketServer::release(QWebSocket *connection)
{
    m_connections.remove(connection);
    connection->deleteLater();
}

void ZvWebsocketServer::checkConnections()
{
    const auto clients = m_clients;
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        if (it.value()->isValid()) continue;
        qInfo() << "Cleaning up dead connection for client" << it.key();
        unregister(it.value(), it.key());
        release(it.value());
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
    m_clients.clear();
    m_clientIds.clear();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_authenticated.clear();
    }
    // Connections that never hand-shook go as well.
    const auto connections = m_connections;
    m_connections.clear();
    for (QWebSocket *connection : connections) {
        connection->disconnect(this);
        connection->close(QWebSocketProtocol::CloseCodeNormal, QString());
        connection->flush();
        connection->deleteLater();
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
