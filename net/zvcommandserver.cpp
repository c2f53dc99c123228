/*
 * Holds the process-wide server object and passes messages between the network side and the
 * command handlers. A send needs an init before it; init builds the host, which starts the network
 * threads, and shutdown takes it down so that init can start anew. m_host links the two: methods
 * that need the WebSocket server fetch it through one accessor and cope with null. Logins are
 * recorded both here by session and in the WebSocket server, and the two records serve different
 * questions.
 */
#include "zvcommandserver.h"
#include "zvcommandserverhost.h"

#include "commandlog.h"
#include "zvcommandenvelope.h"
#include "zvservercertificate.h"
#include "zvwebsocketserver.h"

#include "zvrender/foundation/statictables.h"

#include <QCoreApplication>
#include <QtDebug>

// The first call makes the object and fixes the thread that queued messages are handled on, so it
// belongs on the GUI thread.
ZvCommandServer *ZvCommandServer::instance()
{
    static ZvCommandServer server;
    return &server;
}

namespace {

void shutdownCommandServer()
{
    ZvCommandServer::instance()->shutdown();
}

} // namespace

ZvCommandServer::ZvCommandServer()
{
    // The static object is destroyed only after main, when the application object is usually gone;
    // this routine stops the network before that. The destructor then finds no host and has
    // nothing left to stop.
    qAddPostRoutine(shutdownCommandServer);
}

ZvCommandServer::~ZvCommandServer()
{
    shutdown();
}

void ZvCommandServer::shutdown()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_initialized = false;
    // Swapped out before the delete, so that a reader loading the pointer from now on gets null,
    // and a second shutdown returns early.
    ServerHost *host = m_host.exchange(nullptr);
    if (!host) return;
    delete host; // stops the WebSocket server
    m_loggedInSessions.clear();
}

void ZvCommandServer::setTlsFiles(const QString &certificatePath, const QString &keyPath)
{
    // One place for the pair: the program's own client pins the same certificate.
    ZvServerCertificate::configure(certificatePath, keyPath);
}

void ZvCommandServer::setListenAddress(const QHostAddress &address)
{
    // Read by init alone; a change made later waits for a shutdown and a new init.
    m_listenAddress = address;
}

bool ZvCommandServer::init(quint16 port)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_initialized) {
        qCWarning(commandChannelLog) << "ZvCommandServer already initialized";
        return true;
    }
    m_parseServer.setCommandServer(this);
    m_parseServer.startAfresh();
    m_requestedPort = port;
    // Published once whole: other threads read the host without the lock.
    auto *host = new ServerHost(this);
    const bool listening = host->setupServer(port, m_listenAddress, m_limits);
    // Published even when listening failed, because portWasInUse and certificateWasUnwritable ask
    // the host for the cause. m_initialized is set as well, so another attempt needs a shutdown
    // first.
    m_host = host;
    m_initialized = true;
    return listening;
}

ZvWebsocketServer *ZvCommandServer::webSocketServer() const
{
    ServerHost *host = m_host;
    return host ? host->server() : nullptr;
}

bool ZvCommandServer::isRunning() const
{
    const ZvWebsocketServer *server = webSocketServer();
    return m_initialized && server && server->isRunning();
}

bool ZvCommandServer::portWasInUse() const
{
    const ZvWebsocketServer *server = webSocketServer();
    return server && !server->isRunning() && server->listenError() == QAbstractSocket::AddressInUseError;
}

bool ZvCommandServer::certificateWasUnwritable() const
{
    const ServerHost *host = m_host;
    return host && !isRunning() && !host->certificateError().isEmpty();
}

quint16 ZvCommandServer::listeningPort() const
{
    const ZvWebsocketServer *server = webSocketServer();
    return server && server->isRunning() ? server->port() : 0;
}

void ZvCommandServer::sendResponse(const QString &clientId, const QJsonObject &message, quint64 session)
{
    if (!m_initialized) {
        qCWarning(commandChannelLog) << "ZvCommandServer not initialized";
        emit errorOccurred(QStringLiteral("Server not initialized"));
        return;
    }
    // Through the network worker's inbox, like the notices: one client receives replies
    // and notices in the order they were made.
    if (ZvWebsocketServer *server = webSocketServer()) server->sendToClient(clientId, decorateResponse(message), session);
}

void ZvCommandServer::sendResponseText(const QString &clientId, const std::wstring &json)
{
    QJsonObject message;
    if (!parseWideJsonObject(json, message)) {
        qCDebug(commandChannelLog) << "Invalid JSON string or not an object";
        return;
    }
    sendResponse(clientId, message);
}

void ZvCommandServer::broadcast(const QJsonObject &message, const QString &excludedId)
{
    if (!m_initialized) {
        qCWarning(commandChannelLog) << "ZvCommandServer not initialized";
        return;
    }
    ZvWebsocketServer *server = webSocketServer();
    // Handed on as it is: unlike a response, a notice gets no id or timestamp here.
    if (server && server->isRunning()) server->broadcast(message, excludedId);
}

void ZvCommandServer::broadcastText(const std::wstring &json, const QString &excludedId)
{
    QJsonObject message;
    if (!parseWideJsonObject(json, message)) {
        qCDebug(commandChannelLog) << "Invalid JSON string or not an object";
        return;
    }
    broadcast(message, excludedId);
}

void ZvCommandServer::markLoggedIn(const QString &clientId, quint64 session, const QHostAddress &address)
{
    // Keyed by session for questions about the address; the WebSocket server is told too, because
    // isLoggedIn asks it by client id.
    m_loggedInSessions.insert(session, address);
    if (ZvWebsocketServer *server = webSocketServer()) server->addAuthenticated(clientId, session);
}

void ZvCommandServer::endSession(quint64 session)
{
    m_loggedInSessions.remove(session);
    // A login still waiting for its check must not log in a session that is gone.
    m_parseServer.forgetSession(session);
}

void ZvCommandServer::closeSession(quint64 session, const QString &reason)
{
    if (ZvWebsocketServer *server = webSocketServer()) server->closeSession(session, reason);
}

bool ZvCommandServer::hasLoggedInSessionFrom(const QHostAddress &address) const
{
    // A login may have been marked without an address, and a null question must not match it.
    if (address.isNull()) return false;
    // The comparison is tolerant, so an IPv4 address equals its IPv4-mapped IPv6 form.
    for (const QHostAddress &from : m_loggedInSessions)
        if (from.isEqual(address, QHostAddress::TolerantConversion)) return true;
    return false;
}

bool ZvCommandServer::isLoggedIn(const QString &clientId) const
{
    const ZvWebsocketServer *server = webSocketServer();
    return server && server->isAuthenticated(clientId);
}

void ZvCommandServer::onServerMessage(const QString &clientId, const QJsonObject &message, const ZvPeer &peer)
{
    // Dispatch comes first, so the id is recorded only once it has returned. The method name is
    // compared without case, so Login and LOGIN are left out as well.
    m_parseServer.dispatch(clientId, message, peer);
    // The login goes out again at every new session, outside the client's queue.
    if (clientId == localClientId
        && message.value(QStringLiteral("method")).toString().compare(QLatin1String("login"), Qt::CaseInsensitive) != 0)
        m_lastOwnCommandId = message.value(QStringLiteral("commandId")).toString();
}
