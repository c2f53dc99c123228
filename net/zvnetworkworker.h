#pragma once

#include "zvpeer.h"
#include "zvsendinbox.h"
#include "zvserverlimits.h"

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
class ZvBoundedTlsSocket;
class ZvBroadcastRun;
class ZvClientConnection;
class ZvClientRegistry;
class ZvConnectionAdmission;

// One network thread of the command server and the connections it owns: it takes over
// accepted sockets, does their TLS and WebSocket handshakes within their deadlines,
// checks every incoming text message, registers client ids in the shared registry, and
// writes what the sending threads put in its inbox, each client through a TLS socket
// whose output is bounded. A connection lives on one worker for its whole life, so what
// one client receives keeps the order in which it was sent.
//
// Threads: everything but post() runs in the worker's own thread. Locks: the inbox lock,
// the registry lock and the admission lock are never held together here.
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
        ZvServerLimits limits;
        // Consecutive broadcasts are laid out in one buffer of at most this size.
        int broadcastRunBytes = 0;
        MessageCallback messageCallback;
    };

    ZvNetworkWorker(const Settings &settings, ZvClientRegistry &registry, ZvConnectionAdmission &admission);
    ~ZvNetworkWorker() override;

    // Any thread: queues the item and wakes the worker.
    void post(ZvSendInbox::Item item);

    // Worker thread only.
    // Takes over an accepted socket that the admission let in under this ticket.
    void adopt(qintptr descriptor, quint64 ticket);
    // Closes the connection of that ticket at once: the admission gave its place to a
    // newer one.
    void evict(quint64 ticket);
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
    void onUpgraded();
    void drainInbox();
    void receiveText(ZvClientConnection *connection, const QString &text);
    bool parseMessage(const QString &text, QString &clientId, QJsonObject &message);
    void handleHandshake(ZvClientConnection *connection, const QString &clientId, const QJsonObject &handshake);
    void sendOne(const ZvSendInbox::Item &item);
    void broadcastRun(const ZvBroadcastRun &run);
    void logIn(const QString &clientId, quint64 session);
    // The close the protocol asks for, then a cut once the grace is over.
    void closeConnection(ZvClientConnection *connection, const QString &reason);
    void armDeadline(ZvClientConnection *connection);
    void onDeadline(ZvClientConnection *connection);
    void onOverflow(ZvBoundedTlsSocket *tls, quint64 ticket, qint64 backlog);
    void onDisconnected(ZvClientConnection *connection);
    void onSocketError(ZvClientConnection *connection, QAbstractSocket::SocketError error);
    void onTlsDestroyed(ZvBoundedTlsSocket *tls, quint64 ticket);
    void unregister(ZvClientConnection *connection);
    void release(ZvClientConnection *connection);
    // Aborts the connection and forgets it, after logging why (when given).
    void drop(ZvClientConnection *connection, const QString &why);

    const Settings &m_settings;
    ZvClientRegistry &m_registry;
    ZvConnectionAdmission &m_admission;
    ZvSendInbox m_inbox;
    // Does the WebSocket upgrade of the sockets handed over; never listens itself.
    QWebSocketServer *m_upgrader = nullptr;
    // Every open connection, from accept on, by its TLS socket; owns the records.
    QHash<ZvBoundedTlsSocket *, ZvClientConnection *> m_connections;
    QHash<quint64, ZvClientConnection *> m_byTicket;
    QMap<QString, ZvClientConnection *> m_clients; // the registered ones here, by id
};
