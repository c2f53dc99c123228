#pragma once

#include "zvpeer.h"
#include "zvsendinbox.h"

#include <QAbstractSocket>
#include <QHash>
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
class ZvBroadcastRun;
class ZvClientConnection;

// The network end of the command server: a TLS WebSocket server in a thread of its own.
// It registers connections by client id through the handshake, checks the form of every
// incoming text message and hands the valid ones to a callback, keeps which sessions
// logged in, and sends what other threads ask it to send, each client through an output
// queue of bounded size.
//
// Threads: every member but the inbox, the settings and m_authenticatedIds is touched in
// the server thread only. Locks: m_mutex (m_authenticatedIds) and the inbox's own lock
// are never held together.
class ZvWebsocketServer : public QObject
{
    Q_OBJECT

public:
    // Called for every valid message other than a handshake, in the server thread, with
    // the sender's id, the whole message and where it came from.
    using MessageCallback = std::function<void(const QString &, const QJsonObject &, const ZvPeer &)>;

    static constexpr int kCheckIntervalMs = 30000;
    static constexpr int kHandshakeTimeoutMs = 10000;
    static constexpr int kLoginTimeoutMs = 30000;
    static constexpr quint64 kMaxMessageSize = 64ull * 1024 * 1024;
    // Until its session logs in a client sends nothing longer than a login.
    static constexpr quint64 kMaxMessageSizeBeforeLogin = 64ull * 1024;
    static constexpr qint64 kMaxQueuedBytes = 16ll * 1024 * 1024;
    // Consecutive broadcasts are laid out in one buffer of at most this size (unless one
    // notice alone is larger) and written to each client in a few long writes.
    static constexpr int kBroadcastRunBytes = 1024 * 1024;

    explicit ZvWebsocketServer(quint16 port, QObject *parent = nullptr);
    ~ZvWebsocketServer() override;

    // Set up by the owner, in this order, before start().
    void setTlsFiles(const QString &certificatePath, const QString &keyPath);
    void setListenAddress(const QHostAddress &address);
    // The id under which only the holder of the token may register.
    void setOwnClient(const QString &clientId, const QString &token);
    void setHandshakeTimeout(int ms);
    void setLoginTimeout(int ms);
    void setMaxMessageSize(quint64 bytes);
    void setMaxQueuedBytes(qint64 bytes);
    virtual void startThread();
    virtual void setMessageHandler(MessageCallback callback);

    // Callable from any thread.
    virtual bool start();
    virtual void stop();
    // To the session given, or with session 0 to whichever holds the id.
    virtual void sendToClient(const QString &clientId, const QJsonObject &message, quint64 session = 0);
    virtual void broadcast(const QJsonObject &message, const QString &excludedId = QString());
    virtual bool isRunning() const;
    // Marks the session logged in, when it is still the one registered under the id.
    void addAuthenticated(const QString &clientId, quint64 session);
    bool isAuthenticated(const QString &clientId) const;
    void closeSession(quint64 session, const QString &reason);
    quint16 port() const { return m_port; }

signals:
    void startRequested();
    void stopRequested();
    void serverStarted(bool ok);
    void clientConnected(const QString &clientId, quint64 session);
    void clientDisconnected(const QString &clientId);
    // A session is over: its connection closed or it hand-shook again.
    void sessionEnded(quint64 session);

private slots:
    void onNewConnection();
    void onClientDisconnected();
    void onTextMessageReceived(const QString &message);
    void onBinaryMessageReceived(const QByteArray &message);
    void onSocketError(QAbstractSocket::SocketError error);
    void checkConnections();
    void handleStart();
    void handleStop();
    void drainInbox();
    void onsslerrors(const QList<QSslError> &errors);

protected:
    // Server thread only.
    virtual void closeConnection(QWebSocket *connection, const QString &reason);
    virtual bool parseMessage(const QString &text, QString &clientId, QJsonObject &message);
    virtual void handleHandshake(const QString &clientId, const QJsonObject &handshake);

private:
    void receiveText(QWebSocket *socket, const QString &text);
    void post(ZvSendInbox::Item item);
    void sendOne(const ZvSendInbox::Item &item);
    void broadcastRun(const ZvBroadcastRun &run);
    void logIn(const QString &clientId, quint64 session);
    void unregister(ZvClientConnection *connection);
    void release(ZvClientConnection *connection);
    void drop(ZvClientConnection *connection, const QString &why);
    void startDeadline(ZvClientConnection *connection, int ms);
    void setAuthenticated(const QString &clientId, bool loggedIn);
    void shutdownInThread();

    mutable std::mutex m_mutex; // guards m_authenticatedIds
    QSet<QString> m_authenticatedIds;
    ZvSendInbox m_inbox;
    QWebSocketServer *m_webSocketServer = nullptr;
    std::atomic<quint16> m_port;
    QHash<QWebSocket *, ZvClientConnection *> m_connections; // every open connection; owns the records
    QMap<QString, ZvClientConnection *> m_clients;           // registered ones by id
    quint64 m_lastSession = 0;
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
    int m_loginTimeoutMs = kLoginTimeoutMs;
    quint64 m_maxMessageSize = kMaxMessageSize;
    qint64 m_maxQueuedBytes = kMaxQueuedBytes;
};
