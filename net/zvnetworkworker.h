#pragma once

#include "zvpeer.h"
#include "zvsendinbox.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

#include <functional>

class QWebSocket;
class QWebSocketServer;
class ZvBroadcastRun;
class ZvClientConnection;
class ZvClientRegistry;

// One network thread of the command server and the connections it owns: it takes over
// accepted sockets, does their TLS and WebSocket handshakes, checks every incoming text
// message, registers client ids in the shared registry, and writes what the sending
// threads put in its inbox, each client through an output queue of bounded size. A
// connection lives on one worker for its whole life, so what one client receives keeps
// the order in which it was sent.
//
// Threads: everything but post() runs in the worker's own thread. Locks: the inbox lock
// and the registry lock are never held together here.
class ZvNetworkWorker : public QObject
{
    Q_OBJECT

public:
    using MessageCallback = std::function<void(const QString &, const QJsonObject &, const ZvPeer &)>;

    // Set by the server before it listens; read-only once connections arrive.
    struct Settings
    {
        QSslConfiguration tls;
        QString ownClientId;
        QString ownClientToken;
        // The limits are the server's (ZvWebsocketServer's constants); it sets every one.
        int handshakeTimeoutMs = 0;
        int loginTimeoutMs = 0;
        quint64 maxMessageSize = 0;
        quint64 maxMessageSizeBeforeLogin = 0;
        qint64 maxQueuedBytes = 0;
        int broadcastRunBytes = 0;
        MessageCallback messageCallback;
    };

    ZvNetworkWorker(const Settings &settings, ZvClientRegistry &registry);
    ~ZvNetworkWorker() override;

    // Any thread: queues the item and wakes the worker.
    void post(ZvSendInbox::Item item);

    // Worker thread only.
    void adopt(qintptr descriptor);
    void checkConnections();
    // Closes every connection, registered or not.
    void closeAll();
    // Closes everything and takes no more connections: the last call in the thread.
    void shutdown();

signals:
    void clientConnected(const QString &clientId, quint64 session);
    void clientDisconnected(const QString &clientId);
    void sessionEnded(quint64 session);

private:
    void onNewConnection();
    void drainInbox();
    void receiveText(QWebSocket *socket, const QString &text);
    bool parseMessage(const QString &text, QString &clientId, QJsonObject &message);
    void handleHandshake(QWebSocket *socket, const QString &clientId, const QJsonObject &handshake);
    void sendOne(const ZvSendInbox::Item &item);
    void broadcastRun(const ZvBroadcastRun &run);
    void logIn(const QString &clientId, quint64 session);
    void closeConnection(QWebSocket *socket, const QString &reason);
    void onDisconnected(QWebSocket *socket);
    void onSocketError(QWebSocket *socket, QAbstractSocket::SocketError error);
    void onDeadline(QWebSocket *socket);
    void unregister(ZvClientConnection *connection);
    void release(ZvClientConnection *connection);
    void drop(ZvClientConnection *connection, const QString &why);

    const Settings &m_settings;
    ZvClientRegistry &m_registry;
    ZvSendInbox m_inbox;
    // Does the WebSocket upgrade of the sockets handed over; never listens itself.
    QWebSocketServer *m_upgrader = nullptr;
    QHash<QWebSocket *, ZvClientConnection *> m_connections; // every open one; owns the records
    QMap<QString, ZvClientConnection *> m_clients;           // the registered ones here, by id
};
