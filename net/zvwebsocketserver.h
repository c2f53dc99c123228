#pragma once

#include <QAbstractSocket>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSslError>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QThread;
class QTimer;
class QWebSocket;
class QWebSocketServer;

// The network end of the command server: a TLS WebSocket server in a thread of its own.
// It registers connections by client id through the handshake, checks the form of every
// incoming text message and hands the valid ones to a callback, keeps the set of
// logged-in client ids, and sends what other threads ask it to send.
class ZvWebsocketServer : public QObject
{
    Q_OBJECT

public:
    // Called for every valid message other than a handshake, in the server thread, with
    // the sender's id, the whole message and the peer's address.
    using MessageCallback = std::function<void(const QString &, const QJsonObject &, const QHostAddress &)>;

    static constexpr int kCheckIntervalMs = 30000;
    static constexpr int kHandshakeTimeoutMs = 10000;
    static constexpr quint64 kMaxMessageSize = 64ull * 1024 * 1024;

    explicit ZvWebsocketServer(quint16 port, QObject *parent = nullptr);
    ~ZvWebsocketServer() override;

    // Set up by the owner, in this order, before start().
    void setTlsFiles(const QString &certificatePath, const QString &keyPath);
    void setListenAddress(const QHostAddress &address);
    // The id under which only the holder of the token may register.
    void setOwnClient(const QString &clientId, const QString &token);
    void setHandshakeTimeout(int ms);
    void setMaxMessageSize(quint64 bytes);
    virtual void startThread();
    virtual void setMessageHandler(MessageCallback callback);

    // Callable from any thread.
    virtual bool start();
    virtual void stop();
    virtual void sendToClient(const QString &clientId, const QJsonObject &message);
    virtual void broadcast(const QJsonObject &message, const QString &excludedId = QString());
    virtual bool isRunning() const;
    void addAuthenticated(const QString &clientId);
    bool isAuthenticated(const QString &clientId) const;
    quint16 port() const { return m_port; }

signals:
    void startRequested();
    void stopRequested();
    void sendToClientRequested(const QString &clientId, const QJsonObject &message);
    void broadcastRequested(const QJsonObject &message, const QString &excludedId = QString());
    void serverStarted(bool ok);
    void clientConnected(const QString &clientId);
    void clientDisconnected(const QString &clientId);

private slots:
    void onNewConnection();
    void onClientDisconnected();
    void onTextMessageReceived(const QString &message);
    void onBinaryMessageReceived(const QByteArray &message);
    void onSocketError(QAbstractSocket::SocketError error);
    void checkConnections();
    void handleStart();
    void handleStop();
    void handleSendToClient(const QString &clientId, const QJsonObject &message);
    void handleBroadcast(const QJsonObject &message, const QString &excludedId = QString());
    void onsslerrors(const QList<QSslError> &errors);

protected:
    // Server thread only.
    virtual void closeConnection(QWebSocket *connection, const QString &reason);
    virtual bool parseMessage(const QString &text, QString &clientId, QJsonObject &message);
    virtual void handleHandshake(const QString &clientId, const QJsonObject &handshake);

private:
    void unregister(QWebSocket *connection, const QString &clientId);
    void release(QWebSocket *connection);
    void shutdownInThread();
    bool mayReceive(const QString &clientId) const;

    mutable std::mutex m_mutex;                 // guards m_authenticated
    QSet<QString> m_authenticated;
    QWebSocketServer *m_webSocketServer = nullptr;
    std::atomic<quint16> m_port;
    QMap<QString, QWebSocket *> m_clients;
    QMap<QWebSocket *, QString> m_clientIds;
    QSet<QWebSocket *> m_connections;        // every open connection, hand-shaken or not
    MessageCallback m_messageCallback;
    QTimer *m_checkTimer = nullptr;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_listening{false};

    QString m_certificatePath;
    QString m_keyPath;
    QHostAddress m_listenAddress{QHostAddress::Any};
    QString m_ownClientId;
    QString m_ownClientToken;
    int m_handshakeTimeoutMs = kHandshakeTimeoutMs;
    quint64 m_maxMessageSize = kMaxMessageSize;
};
