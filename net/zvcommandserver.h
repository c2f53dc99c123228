#pragma once

#include "zvpeer.h"
#include "zvserverlimits.h"
#include "zvwebsocketparseserver.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>

class ZvWebsocketServer;

// The process-wide hub of the command channel: it owns the TLS WebSocket server (whose
// network workers deliver responses and notices, in order) and the parse server with the
// method table. Every message is handled on the thread that made the hub (the GUI
// thread); handlers answer with sendResponse and notify the others with broadcast.
class ZvCommandServer : public QObject
{
    Q_OBJECT

public:
    static ZvCommandServer *instance();
    ~ZvCommandServer() override;
    // Stops the threads and closes every connection. Runs by itself when the
    // application object goes, while the TLS library is still there. A later init
    // starts afresh.
    void shutdown();

    // Before init: the TLS files (the same as ZvServerCertificate::configure; without
    // them the installation's own pair) and the address to listen on (else every address).
    void setTlsFiles(const QString &certificatePath, const QString &keyPath);
    void setListenAddress(const QHostAddress &address);
    // What one connection and all of them may have and take (the shipped defaults unless
    // a test sets others).
    void setLimits(const ZvServerLimits &limits) { m_limits = limits; }
    const ZvServerLimits &limits() const { return m_limits; }

    // Returns once the server listens or has failed to: whether it listens.
    bool init(quint16 port);
    bool isRunning() const;
    // The port really listened on (the one given to init unless it was 0).
    quint16 listeningPort() const;
    // The port given to init, and whether it was taken by another program when the
    // server tried to listen there.
    quint16 requestedPort() const { return m_requestedPort; }
    bool portWasInUse() const;
    // Not running because its certificate could not be written (a full or read-only data
    // root).
    bool certificateWasUnwritable() const;

    // To the given session of the client, or with session 0 to whichever it has now.
    void sendResponse(const QString &clientId, const QJsonObject &message, quint64 session = 0);
    void sendResponseText(const QString &clientId, const std::wstring &json);
    void broadcast(const QJsonObject &message, const QString &excludedId);
    void broadcastText(const std::wstring &json, const QString &excludedId);
    // The login belongs to the session it came in; a later session under the same id
    // must log in again.
    void markLoggedIn(const QString &clientId, quint64 session, const QHostAddress &address = QHostAddress());
    bool isLoggedIn(const QString &clientId) const;
    bool isSessionLoggedIn(quint64 session) const { return m_loggedInSessions.contains(session); }
    // Whether a session logged in now came from that address (the side channels admit
    // remote peers by it). GUI thread.
    bool hasLoggedInSessionFrom(const QHostAddress &address) const;
    // Forgets the session's login: its connection closed or it hand-shook again.
    void endSession(quint64 session);
    void closeSession(quint64 session, const QString &reason);

    ZvWebSocketParseServer &parseServer() { return m_parseServer; }
    // The "commandId" of the last command of the program's own client that was handled,
    // its session's login aside (GUI thread). Equal to the client's last written one,
    // every command it wrote has been handled and its notices are on their way.
    QString lastOwnCommandId() const { return m_lastOwnCommandId; }

    // Owns the WebSocket server (zvcommandserverhost.h).
    class ServerHost;

signals:
    void errorOccurred(const QString &error);
    void clientConnected(const QString &clientId);
    void clientDisconnected(const QString &clientId);

public slots:
    void onServerMessage(const QString &clientId, const QJsonObject &message, const ZvPeer &peer);

private:
    ZvCommandServer();
    ZvWebsocketServer *webSocketServer() const;

    ZvWebSocketParseServer m_parseServer;
    std::atomic<ServerHost *> m_host{nullptr};
    QHash<quint64, QHostAddress> m_loggedInSessions; // GUI thread only: session -> peer address
    QString m_lastOwnCommandId;                       // GUI thread only
    std::mutex m_mutex;
    std::atomic<bool> m_initialized{false};
    QHostAddress m_listenAddress{QHostAddress::Any};
    ZvServerLimits m_limits;
    std::atomic<quint16> m_requestedPort{0};
};
