#pragma once

#include "zvpeer.h"
#include "zvsendinbox.h"
#include "zvserverlimits.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

#include <atomic>
#include <functional>

class QTimer;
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
// Writes are coalesced by a flush window: what is queued while nothing was written for a
// window goes out at the end of its inbox pass; what is queued in the window after a
// write waits for the window's end, then goes out as one write per client. A steady
// stream of notices thus costs one TLS record and one send per client per window, not
// per notice, and a lone command is not delayed at all. While a window is open, post()
// does not wake the worker: the window's end takes the inbox, so a steady stream costs
// one wake-up per window too.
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
    // Marks the connection as holding output for the flush window's end.
    void held(ZvClientConnection *connection);
    // Writes what every connection holds, and opens a new window when anything was held.
    void flushHeld();
    // Writes what the connection holds now, before a write of the WebSocket's own; false
    // when the connection was released from inside the write.
    bool flushBeforeOwnWrite(ZvClientConnection *connection);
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
    // Aborts the connection and forgets it, after logging why under the cause (when given).
    void drop(ZvClientConnection *connection, const char *cause = nullptr, const QString &why = QString());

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
    // Connections that hold output for the window's end; released ones are taken out.
    QSet<ZvClientConnection *> m_holding;
    // Runs while a window is open; single-shot. A child, so that it moves to the
    // worker's thread with it.
    QTimer *m_flushWindow = nullptr;
    // Started when a connection goes: what it held is handed back to the system once the
    // socket's deferred deletion has run. Single-shot, a child like the window.
    QTimer *m_giveBackFreed = nullptr;
    // Set when a connection holds a long write: it goes at the end of the inbox pass.
    bool m_flushAtPassEnd = false;
    // Set by the worker while the window runs, read by post() in other threads; cleared
    // before the worker looks at the inbox a last time, so that no item waits unseen.
    std::atomic<bool> m_windowOpen{false};
};
