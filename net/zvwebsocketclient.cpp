/*
 * Turns calls from other threads into work on one WebSocket, and incoming frames into session
 * state. The request methods emit signals that startThread() ties to slots, so the socket, the
 * timer and the handshake flags are touched in the client's thread alone; other threads read two
 * atomics. An attempt runs from applyTlsConfiguration() through onConnected() and the handshake to
 * becomeReady(), and passes the login answer on the way if a login is set. onDisconnected() takes
 * all of that back and starts the retry timer. startThread() must come before any request, since
 * it makes the socket that the slots use without a check.
 */
#include "zvwebsocketclient.h"

#include "commandlog.h"
#include "objectthread.h"
#include "zvcommandenvelope.h"

#include "zvrender/foundation/outsidejson.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QtDebug>

namespace {

// The line for every frame received: the program's own client hears every notice, some
// thousands a second from busy controllers, so it is off unless the rules turn it on
// ("velamor.commandchannel.frames.debug=true").
Q_LOGGING_CATEGORY(clientFramesLog, "velamor.commandchannel.frames", QtInfoMsg)

} // namespace

ZvWebsocketClient::ZvWebsocketClient(const QString &clientId, QObject *parent) : QObject(parent), m_clientId(clientId) {}

ZvWebsocketClient::~ZvWebsocketClient()
{
    finishObjectThread(this, m_thread, [this] { shutdownInThread(); });
}

// The socket's signals are cut before abort(), so closing it cannot run onDisconnected() and emit
// disconnected() from an object being destroyed. The two flags are therefore cleared here by hand.
void ZvWebsocketClient::shutdownInThread()
{
    m_autoReconnect = false;
    delete m_reconnectTimer;
    m_reconnectTimer = nullptr;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
    m_connected = false;
    m_sessionReady = false;
}

// Only the path is kept. The file is read again for each attempt, so a replaced certificate counts
// from the next connection on.
void ZvWebsocketClient::setCertificatePath(const QString &path)
{
    m_certificatePath = path;
}

void ZvWebsocketClient::setHandshakeToken(const QString &token)
{
    m_handshakeToken = token;
}

// Call once: a second call would double every connection, and each request would then run twice.
void ZvWebsocketClient::startThread()
{
    connect(this, &ZvWebsocketClient::connectRequested, this, &ZvWebsocketClient::handleConnect);
    connect(this, &ZvWebsocketClient::disconnectRequested, this, &ZvWebsocketClient::handleDisconnect);
    connect(this, &ZvWebsocketClient::sendMessageRequested, this, &ZvWebsocketClient::handleSendMessage);
    connect(this, &ZvWebsocketClient::setAutoReconnectRequested, this, &ZvWebsocketClient::handleSetAutoReconnect);
    connect(this, &ZvWebsocketClient::sessionLoginRequested, this, &ZvWebsocketClient::handleSessionLogin);
    m_thread = startObjectThread(this, "ZvWebsocketClient");
    // The socket and timer must be made in the thread that uses them. Blocking until that is done
    // means a request queued right after this call finds both in place.
    QMetaObject::invokeMethod(this, [this] { createSocket(); }, Qt::BlockingQueuedConnection);
}

// Stored without a lock, so it must be set before connecting, while no frame can arrive to call
// it.
void ZvWebsocketClient::setMessageCallback(MessageCallback callback)
{
    m_messageCallback = std::move(callback);
}

void ZvWebsocketClient::setReadyCallback(std::function<void()> callback)
{
    m_readyCallback = std::move(callback);
}

// Requests made from one thread are handled in the order they were made, so a setting given before
// connectToServer() is in force when the connection is opened.
void ZvWebsocketClient::setAutoReconnect(bool enable, int interval)
{
    emit setAutoReconnectRequested(enable, interval);
}

void ZvWebsocketClient::connectToServer(const QString &url)
{
    emit connectRequested(url);
}

void ZvWebsocketClient::sendMessage(const QJsonObject &message)
{
    emit sendMessageRequested(message);
}

void ZvWebsocketClient::setSessionLogin(const QJsonObject &login)
{
    emit sessionLoginRequested(login);
}

bool ZvWebsocketClient::isConnected() const
{
    return m_connected.load();
}

bool ZvWebsocketClient::isSessionReady() const
{
    return m_sessionReady.load();
}

int ZvWebsocketClient::writeMessages(const QList<QJsonObject> &messages)
{
    // A blocking call queued to the current thread would wait for itself forever, and one to a
    // stopped thread would never be served; both return 0 instead.
    if (!m_thread || !m_thread->isRunning() || QThread::currentThread() == m_thread) return 0;
    int written = 0;
    QMetaObject::invokeMethod(
        this,
        [this, &messages] {
            // One flush for the batch: every frame is on its way when the call returns.
            int n = 0;
            // Stops at the first message that cannot be written, so the count is always a prefix:
            // if the third of five fails, the result is 2 and the caller keeps the last three.
            for (const QJsonObject &message : messages) {
                if (!m_sessionReady || !writeFrame(message, false)) break;
                ++n;
            }
            if (n > 0) m_socket->flush();
            return n;
        },
        Qt::BlockingQueuedConnection, &written);
    return written;
}

void ZvWebsocketClient::createSocket()
{
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    // Direct, because ignoreSslErrors() only helps while the signal is being delivered; a queued
    // slot would come after the TLS handshake had already failed.
    connect(m_socket, &QWebSocket::sslErrors, this, &ZvWebsocketClient::onSslErrors, Qt::DirectConnection);
    connect(m_socket, &QWebSocket::connected, this, &ZvWebsocketClient::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &ZvWebsocketClient::onDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &ZvWebsocketClient::onTextMessageReceived);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &ZvWebsocketClient::onError);
    // Repeating, so a failed attempt is followed by another one interval later without arming the
    // timer again.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(false);
    connect(m_reconnectTimer, &QTimer::timeout, this, &ZvWebsocketClient::tryReconnect);
}

void ZvWebsocketClient::applyTlsConfiguration()
{
    QFile file(m_certificatePath);
    QSslCertificate pinned;
    if (file.open(QIODevice::ReadOnly)) pinned = QSslCertificate(&file, QSsl::Pem);
    if (pinned.isNull()) qCWarning(commandChannelLog) << "No server certificate to trust at" << m_certificatePath;

    m_pinned = pinned;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // This replaces the system's authorities. With no readable certificate the list is empty, so
    // no server is accepted.
    tls.setCaCertificates(pinned.isNull() ? QList<QSslCertificate>() : QList<QSslCertificate>{pinned});
    m_socket->setSslConfiguration(tls);
}

// While connected, the request is dropped and its address is not remembered; to change servers,
// disconnect first.
void ZvWebsocketClient::handleConnect(const QString &url)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState) return;
    m_url = QUrl(url, QUrl::TolerantMode);
    applyTlsConfiguration();
    qInfo() << "Connecting to server:" << url;
    m_socket->open(m_url);
}

void ZvWebsocketClient::handleDisconnect()
{
    // Cleared before closing, or onDisconnected() would start the retry timer. It stays off until
    // setAutoReconnect() is called again.
    m_autoReconnect = false;
    m_reconnectTimer->stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

// The client id goes into a copy and replaces any "clientId" the message carries. True means the
// socket took the frame, not that the server received it.
bool ZvWebsocketClient::writeFrame(const QJsonObject &message, bool flush)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) return false;
    QJsonObject copy = message;
    copy.insert(QStringLiteral("clientId"), m_clientId);
    const qint64 sent = m_socket->sendTextMessage(compactJsonText(copy));
    if (flush) m_socket->flush();
    return sent > 0;
}

// Needs an open connection but not a ready session. A message that cannot be written is logged and
// dropped, not kept for later.
void ZvWebsocketClient::handleSendMessage(const QJsonObject &message)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState || !writeFrame(message))
        qCWarning(commandChannelLog) << "Cannot send message - not connected to server";
}

// A new interval does not change a countdown already running; it applies when the timer is next
// started.
void ZvWebsocketClient::handleSetAutoReconnect(bool enable, int interval)
{
    m_autoReconnect = enable;
    m_reconnectInterval = interval;
    if (!enable) m_reconnectTimer->stop();
}

void ZvWebsocketClient::handleSessionLogin(const QJsonObject &login)
{
    m_sessionLogin = login;
    // Sent into a session that is already ready, the login does not make it wait: m_awaitingLogin
    // stays false and commands go on.
    if (m_sessionReady) writeFrame(decorateCommand(login));
}

void ZvWebsocketClient::sendHandshake()
{
    QJsonObject handshake{{QStringLiteral("clientId"), m_clientId}, {QStringLiteral("method"), QStringLiteral("handshake")}};
    if (!m_handshakeToken.isEmpty())
        handshake.insert(QStringLiteral("handshake"), QJsonObject{{QStringLiteral("token"), m_handshakeToken}});
    m_awaitingHandshake = true;
    writeFrame(handshake);
}

void ZvWebsocketClient::onConnected()
{
    // Trusting the pinned certificate as an authority would also let through any
    // certificate signed with its key; only that very certificate will do.
    if (m_pinned.isNull() || m_socket->sslConfiguration().peerCertificate() != m_pinned) {
        qCWarning(commandChannelLog) << "TLS error, connection refused: the server's certificate is not the pinned one";
        m_socket->abort();
        return;
    }
    qInfo() << "Connected to server";
    m_connected = true;
    // The TCP socket is reached as a child of the QWebSocket. The option turns off Nagle's
    // algorithm, which could hold back small commands.
    for (QTcpSocket *socket : m_socket->findChildren<QTcpSocket *>())
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Written before connected() is emitted, so that a slot sending a message at once cannot get
    // ahead of the handshake.
    sendHandshake();
    emit connected();
    if (m_autoReconnect) m_reconnectTimer->stop();
}

void ZvWebsocketClient::startReconnectTimer()
{
    // One failure can arrive both as an error and as a disconnect. With 5000 ms, an error at 0 and
    // a disconnect at 20 still give an attempt at 5000, because the second call leaves the
    // countdown alone.
    if (!m_autoReconnect || m_reconnectTimer->isActive()) return;
    qInfo() << "Will attempt to reconnect in" << m_reconnectInterval << "ms";
    m_reconnectTimer->start(m_reconnectInterval);
}

void ZvWebsocketClient::onDisconnected()
{
    qInfo() << "Disconnected from server";
    // All flags are cleared before the signal, so its slots see the closed state and the next
    // connection starts from the beginning.
    m_connected = false;
    m_sessionReady = false;
    m_awaitingHandshake = false;
    m_awaitingLogin = false;
    emit disconnected();
    startReconnectTimer();
}

void ZvWebsocketClient::handleHandshakeResponse(const QJsonObject &response)
{
    m_awaitingHandshake = false;
    const QString status = response.value(QStringLiteral("status")).toString();
    // A missing status reads as an empty string and counts as a refusal.
    if (status != QLatin1String("success")) {
        // Our previous connection is still registered; try again after the interval.
        qCWarning(commandChannelLog) << "Server refused the handshake:" << status;
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        return;
    }
    if (!m_sessionLogin.isEmpty()) {
        // Commands wait for the login's answer: the server reads a session's larger
        // messages only once it has logged in.
        m_awaitingLogin = true;
        writeFrame(decorateCommand(m_sessionLogin));
        return;
    }
    becomeReady();
}

// The flag is set first, so a thread woken by the callback can write at once. The callback itself
// runs in the client's thread, where writeMessages() returns 0.
void ZvWebsocketClient::becomeReady()
{
    m_sessionReady = true;
    if (m_readyCallback) m_readyCallback();
}

// The result must be a JSON string; a number reads as empty and matches neither case. Any other
// code leaves the wait on, so a later "0" can still make the session ready.
void ZvWebsocketClient::handleLoginResult(const QJsonObject &result)
{
    const QString code = result.value(QStringLiteral("params")).toObject().value(QStringLiteral("result")).toString();
    if (code == QLatin1String("0")) {
        m_awaitingLogin = false;
        becomeReady();
    } else if (code == QLatin1String("-1")) {
        // Commands stay queued for a session that logs in; the notice table says so.
        m_awaitingLogin = false;
    }
}

void ZvWebsocketClient::onTextMessageReceived(const QString &message)
{
    qCDebug(clientFramesLog) << "ZvWebsocketClient onTextMessageReceived id:" << reinterpret_cast<quintptr>(QThread::currentThreadId());
    QString problem;
    const QJsonDocument doc = parseOutsideJson(message.toUtf8(), &problem);
    if (doc.isNull()) {
        qCWarning(commandChannelLog) << "Invalid JSON message:" << problem;
        return;
    }
    const QJsonObject object = doc.object();
    // Both answers count only while awaited. The state changes before the callback runs, so a
    // receiver of the final answer already sees the session ready; these frames are passed on like
    // any other.
    if (m_awaitingHandshake && object.value(QStringLiteral("type")).toString() == QLatin1String("handshake_response"))
        handleHandshakeResponse(object);
    else if (m_awaitingLogin && object.value(QStringLiteral("method")).toString() == QLatin1String("LoginResult"))
        handleLoginResult(object);
    if (m_messageCallback) m_messageCallback(object);
    emit messageReceived(object);
}

void ZvWebsocketClient::onError(QAbstractSocket::SocketError)
{
    qCWarning(commandChannelLog) << "Socket error:" << m_socket->errorString();
    emit errorOccurred(m_socket->errorString());
    // Covers attempts that fail before a connection exists. If the socket is not yet closed,
    // onDisconnected() starts the timer later.
    if (m_socket->state() == QAbstractSocket::UnconnectedState) startReconnectTimer();
}

void ZvWebsocketClient::tryReconnect()
{
    // A tick during a slow attempt does nothing: with 5000 ms and an attempt that fails after 12
    // seconds, the ticks at 5 and 10 are skipped and the one at 15 tries again.
    if (m_socket->state() != QAbstractSocket::UnconnectedState) return;
    qInfo() << "Attempting to reconnect...";
    applyTlsConfiguration();
    m_socket->open(m_url);
}

void ZvWebsocketClient::onSslErrors(const QList<QSslError> &errors)
{
    // The pinned certificate may name another host than the address used to reach it;
    // that alone is accepted, for that certificate only.
    const QList<QSslCertificate> trusted = m_socket->sslConfiguration().caCertificates();
    // One other error is enough to refuse: a host name mismatch together with an expired
    // certificate fails, even for the pinned certificate.
    bool acceptable = !errors.isEmpty() && !trusted.isEmpty();
    for (const QSslError &error : errors)
        if (acceptable && (error.error() != QSslError::HostNameMismatch || error.certificate() != trusted.first()))
            acceptable = false;
    if (acceptable) {
        m_socket->ignoreSslErrors(errors);
        return;
    }
    for (const QSslError &error : errors) qCWarning(commandChannelLog) << "TLS error, connection refused:" << error.errorString();
}
