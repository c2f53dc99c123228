#pragma once

#include <QAbstractSocket>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

class QThread;
class QTimer;
class QWebSocket;

// One TLS WebSocket connection to the command server, run by an object in a thread of
// its own. Every connection starts with the handshake; the session is ready once the
// server answered "success" and, when a session login is set, answered it with
// "LoginResult" "0"; only then are commands written. A lost or refused connection is
// retried on a fixed interval. The server's certificate is pinned: exactly the one at
// the configured path.
class ZvWebsocketClient : public QObject
{
    Q_OBJECT

public:
    using MessageCallback = std::function<void(const QJsonObject &)>;

    explicit ZvWebsocketClient(const QString &clientId, QObject *parent = nullptr);
    ~ZvWebsocketClient() override;

    // Set up on the caller's thread, in this order.
    void setCertificatePath(const QString &path);
    void setHandshakeToken(const QString &token);
    void startThread();
    void setMessageCallback(MessageCallback callback);
    // Called, in the client's thread, each time the session becomes ready.
    void setReadyCallback(std::function<void()> callback);
    void setAutoReconnect(bool enable, int interval);
    void connectToServer(const QString &url);

    // Any thread.
    void sendMessage(const QJsonObject &message);
    // Kept and sent as the first command of every session from now on (and at once
    // when a session is ready).
    void setSessionLogin(const QJsonObject &login);
    bool isConnected() const;
    bool isSessionReady() const;
    // Writes the messages in order while the session is ready and returns how many were
    // written; the rest stay with the caller. Blocks until the client's thread has
    // done it; never call it from that thread.
    int writeMessages(const QList<QJsonObject> &messages);

signals:
    void connectRequested(const QString &url);
    void disconnectRequested();
    void setAutoReconnectRequested(bool enable, int interval);
    void connected();
    void disconnected();
    void messageReceived(const QJsonObject &message);
    void errorOccurred(const QString &errorString);
    void sendMessageRequested(const QJsonObject &message);
    void sessionLoginRequested(const QJsonObject &login);

private slots:
    void handleConnect(const QString &url);
    void handleDisconnect();
    void handleSendMessage(const QJsonObject &message);
    void handleSetAutoReconnect(bool enable, int interval);
    void handleSessionLogin(const QJsonObject &login);
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString &message);
    void onError(QAbstractSocket::SocketError error);
    void tryReconnect();
    void onSslErrors(const QList<QSslError> &errors);

private:
    void createSocket();
    void applyTlsConfiguration();
    void sendHandshake();
    bool writeFrame(const QJsonObject &message, bool flush = true);
    void handleHandshakeResponse(const QJsonObject &response);
    void handleLoginResult(const QJsonObject &result);
    void becomeReady();
    void startReconnectTimer();
    void shutdownInThread();

    QWebSocket *m_socket = nullptr;
    QString m_clientId;
    MessageCallback m_messageCallback;
    std::function<void()> m_readyCallback;
    bool m_autoReconnect = false;
    int m_reconnectInterval = 5000;
    QTimer *m_reconnectTimer = nullptr;
    QThread *m_thread = nullptr;

    QUrl m_url;
    QString m_certificatePath;
    QString m_handshakeToken;
    QJsonObject m_sessionLogin;
    QSslCertificate m_pinned;
    bool m_awaitingHandshake = false;
    bool m_awaitingLogin = false;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_sessionReady{false};
};
