/*
 * Sets up a TLS listener in its own thread and passes accepted descriptors and outgoing items on
 * to a set of worker threads. startThread() comes first: it wires the start and stop requests and
 * builds the workers that handOver() and broadcast() go through. A start request loads the
 * certificate and key, fixes the limits and listens; each descriptor then passes m_admission
 * before a worker adopts it. Sends, logins and closes become inbox items, routed through
 * m_registry under m_postMutex, whereas adopting, evicting and closing all are calls invoked in
 * the worker's thread.
 */
#include "zvwebsocketserver.h"

#include "outsidelog.h"

#include "commandlog.h"
#include "objectthread.h"
#include "outsidetext.h"
#include "websocketframe.h"
#include "zvcommandenvelope.h"
#include "zvconnectionlistener.h"
#include "zvservercertificate.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <QDir>

#include <algorithm>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Gives a null address when getpeername() fails, for instance because the client has already gone.
// sockaddr_storage has room for IPv4 and IPv6 alike.
QHostAddress peerOf(qintptr descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&address), &length) != 0) return QHostAddress();
    return QHostAddress(reinterpret_cast<const sockaddr *>(&address));
}

} // namespace

ZvWebsocketServer::ZvWebsocketServer(quint16 port, QObject *parent) : QObject(parent), m_port(port)
{
    m_settings.broadcastRunBytes = kBroadcastRunBytes;
}

ZvWebsocketServer::~ZvWebsocketServer()
{
    // The listener goes first, so that no connection reaches a worker that is gone.
    finishObjectThread(this, m_thread, [this] { shutdownInThread(); });
    // startThread() fills both vectors in step, so index i names a worker and its own thread. A
    // worker is deleted only after finishObjectThread() has dealt with its thread.
    for (std::size_t i = 0; i < m_workers.size(); ++i) {
        ZvNetworkWorker *worker = m_workers[i];
        finishObjectThread(worker, m_workerThreads[i], [worker] { worker->shutdown(); });
        delete worker;
    }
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
    m_settings.ownClientId = clientId;
    m_settings.ownClientToken = token;
}

void ZvWebsocketServer::setLimits(const ZvServerLimits &limits)
{
    m_settings.limits = limits;
}

// Call it once: a second call would connect both requests twice and add another set of workers.
void ZvWebsocketServer::startThread()
{
    connect(this, &ZvWebsocketServer::startRequested, this, &ZvWebsocketServer::handleStart);
    connect(this, &ZvWebsocketServer::stopRequested, this, &ZvWebsocketServer::handleStop);
    // Writing a burst of notices is the work that grows with the clients: one thread
    // alone writes them one client after another.
    const int workers = std::clamp(QThread::idealThreadCount() / 2, 1, kMaxWorkers);
    // Twelve processors give 6 workers, 32 give 8, and a single one gives 1 because the clamp
    // lifts the halved 0. The list is complete before the server thread starts and does not change
    // until destruction, so other threads read it without a lock of its own.
    for (int i = 0; i < workers; ++i) {
        auto *worker = new ZvNetworkWorker(m_settings, m_registry, m_admission);
        // Straight through, in the worker's thread: a session's end stays behind the
        // messages that worker handed on before it.
        connect(worker, &ZvNetworkWorker::clientConnected, this, &ZvWebsocketServer::clientConnected,
                Qt::DirectConnection);
        connect(worker, &ZvNetworkWorker::clientDisconnected, this, &ZvWebsocketServer::clientDisconnected,
                Qt::DirectConnection);
        connect(worker, &ZvNetworkWorker::sessionEnded, this, &ZvWebsocketServer::sessionEnded, Qt::DirectConnection);
        m_workers.push_back(worker);
        m_workerThreads.push_back(startObjectThread(worker, "ZvNetworkWorker", ObjectThreadLoop::Plain));
    }
    m_thread = startObjectThread(this, "ZvWebsocketServer");
}

void ZvWebsocketServer::setMessageHandler(MessageCallback callback)
{
    m_settings.messageCallback = std::move(callback);
}

// True means that the request was made, not that the server listens; serverStarted or isRunning()
// tells the outcome.
bool ZvWebsocketServer::start()
{
    emit startRequested();
    return true;
}

bool ZvWebsocketServer::startAndWait()
{
    // A blocking call into the caller's own thread would deadlock, so there the slot is called
    // directly.
    if (QThread::currentThread() == thread())
        handleStart();
    else
        QMetaObject::invokeMethod(this, &ZvWebsocketServer::handleStart, Qt::BlockingQueuedConnection);
    return isRunning();
}

void ZvWebsocketServer::stop()
{
    emit stopRequested();
}

// Without a worker the item is dropped silently; closeSession() relies on this for a session that
// is already over.
void ZvWebsocketServer::post(ZvNetworkWorker *worker, ZvSendInbox::Item item)
{
    if (worker) worker->post(std::move(item));
}

// Lookup and post share one lock, so a message from another thread cannot slip in between the
// posts of a running broadcast. On false the item is dropped, and the callers log that.
bool ZvWebsocketServer::postToHolder(ZvSendInbox::Item item)
{
    std::lock_guard<std::mutex> lock(m_postMutex);
    ZvNetworkWorker *worker = m_registry.workerOf(item.clientId);
    if (!worker) return false;
    worker->post(std::move(item));
    return true;
}

void ZvWebsocketServer::sendToClient(const QString &clientId, const QJsonObject &message, quint64 session)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::ToClient;
    item.clientId = clientId;
    item.session = session;
    // Encoded before postToHolder() takes the lock, so a large message does not hold up other
    // senders.
    item.frame = websocketTextFrame(compactJsonText(message).toUtf8());
    // The item carries the finished frame rather than the JSON, so a login result has to be marked
    // here.
    item.loginResult = message.value(QStringLiteral("method")).toString() == QLatin1String("LoginResult");
    if (!postToHolder(std::move(item)))
        OutsideLog::warning("not connected", OutsideLog::text("Client", outsideTextForLog(clientId), "not connected"));
}

void ZvWebsocketServer::broadcast(const QJsonObject &message, const QString &excludedId)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::Broadcast;
    // In a broadcast the id names the client to leave out, not the one to reach.
    item.clientId = excludedId;
    // Encoded once; the workers share the frame.
    item.frame = websocketTextFrame(compactJsonText(message).toUtf8());
    // Held over the whole loop, so two concurrent broadcasts enter every inbox in the same order.
    std::lock_guard<std::mutex> lock(m_postMutex);
    for (ZvNetworkWorker *worker : m_workers) post(worker, item);
}

bool ZvWebsocketServer::isRunning() const
{
    return m_listening.load();
}

void ZvWebsocketServer::addAuthenticated(const QString &clientId, quint64 session)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::LogIn;
    item.clientId = clientId;
    // If a newer connection has taken over the id, the item still finds a worker; the session
    // number is what tells a late login from a current one.
    item.session = session;
    if (!postToHolder(std::move(item)))
        OutsideLog::info("late login", OutsideLog::text("The login of client", outsideTextForLog(clientId),
                                                        "came after its session ended; ignored"));
}

void ZvWebsocketServer::closeSession(quint64 session, const QString &reason)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::Close;
    item.session = session;
    item.text = reason;
    std::lock_guard<std::mutex> lock(m_postMutex);
    post(m_registry.workerOfSession(session), std::move(item));
}

// Reads the registry directly, so a login just posted by addAuthenticated() may not show until the
// worker has handled it.
bool ZvWebsocketServer::isAuthenticated(const QString &clientId) const
{
    return m_registry.isLoggedIn(clientId);
}

void ZvWebsocketServer::handleStart()
{
    qCDebug(commandChannelLog) << "handleStart   id:" << QThread::currentThreadId();
    // A repeated start reports success and changes nothing. After a stop, the next start reads
    // both files again, so a replaced certificate takes effect then.
    if (m_listener && m_listener->isListening()) {
        emit serverStarted(true);
        return;
    }

    const QByteArray certificatePem = ZvServerCertificate::readPemFile(m_certificatePath);
    if (certificatePem.isEmpty()) {
        qCritical() << "无法从资源加载证书文件" << m_certificatePath;
        return;
    }
    const QSslCertificate certificate(certificatePem, QSsl::Pem);
    const QByteArray keyPem = ZvServerCertificate::readPemFile(m_keyPath);
    if (keyPem.isEmpty()) {
        qCritical() << "无法从资源加载私钥文件" << m_keyPath;
        return;
    }
    // QSslKey must be told the algorithm, so a key that does not parse as RSA is tried as EC. A
    // key of any other kind stays null and ends the start below.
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
    // Listening with a key of another pair would fail every handshake, while the server
    // looked as if it ran.
    const QString problem = ZvServerCertificate::pairProblem(certificatePem, keyPem);
    if (!problem.isEmpty()) {
        qCritical() << "无法从资源加载私钥文件" << m_keyPath;
        qCritical().noquote() << "The command server cannot serve TLS:" << problem;
        return;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Clients are not asked for a certificate of their own; they identify themselves by the login.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Before the first connection: the workers read it from then on.
    m_settings.tls = tls;

    // Set before listen(), since connections may arrive as soon as it succeeds.
    m_admission.setLimits(m_settings.limits.maxPendingPerAddress, connectionBudget());
    if (!m_listener) m_listener = new ZvConnectionListener([this](qintptr descriptor) { handOver(descriptor); }, this);
    if (m_listener->listen(m_listenAddress, m_port.load())) {
        // With port 0 the system picks a free port. Reading it back lets port() report the real
        // one, and a later start asks for that same port.
        m_port = m_listener->serverPort();
        m_listening = true;
        m_listenError = QAbstractSocket::UnknownSocketError;
        qInfo() << "The command server keeps at most" << m_admission.maxConnections() << "connections,"
                << m_settings.limits.maxPendingPerAddress << "per address before their login";
        // Created here because a QTimer belongs to the thread that makes it; a restart reuses it.
        if (!m_checkTimer) {
            m_checkTimer = new QTimer(this);
            connect(m_checkTimer, &QTimer::timeout, this, &ZvWebsocketServer::checkConnections);
        }
        m_checkTimer->start(kCheckIntervalMs);
        qInfo() << "WebSocket server started on port" << m_port.load();
        emit serverStarted(true);
    } else {
        m_listenError = m_listener->serverError();
        qCritical() << "Failed to start server on port" << m_port.load() << ":" << m_listener->errorString();
        emit serverStarted(false);
    }
}

int ZvWebsocketServer::connectionBudget() const
{
    // A configured maximum wins over the calculation.
    if (m_settings.limits.maxConnections > 0) return m_settings.limits.maxConnections;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4096;
    const qint64 open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
    // With a soft limit of 1024, 40 open and 100 reserved, 884 remain. Signed arithmetic lets a
    // limit of 64 come out as -76, which the next line raises to 16, and the cap of 1 << 20 keeps
    // the result within an int.
    const qint64 free = qint64(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - open - m_settings.limits.reservedDescriptors;
    return int(std::max<qint64>(16, free));
}

// Owns the descriptor until adopt() is queued, so each early return has to close it.
void ZvWebsocketServer::handOver(qintptr descriptor)
{
    // Also keeps the modulo below from dividing by zero.
    if (m_workers.empty()) {
        ::close(int(descriptor));
        return;
    }
    // In turn: a burst of clients spreads evenly over the workers.
    ZvNetworkWorker *worker = m_workers[m_nextWorker++ % m_workers.size()];
    const QHostAddress peer = peerOf(descriptor);
    // The worker is recorded along with the ticket, so that a later eviction knows whom to tell.
    const ZvConnectionAdmission::Decision decision = m_admission.admit(peer, worker);
    using Verdict = ZvConnectionAdmission::Decision::Verdict;
    if (decision.verdict == Verdict::RefusedAddress) {
        OutsideLog::warning("refused connection",
                            QStringLiteral("Refused a connection from %1: %2 connections from there have not "
                                           "logged in, at most %3 may")
                                .arg(peer.toString())
                                .arg(decision.pendingFromAddress)
                                .arg(m_settings.limits.maxPendingPerAddress));
        ::close(int(descriptor));
        return;
    }
    if (decision.verdict == Verdict::RefusedFull) {
        OutsideLog::warning("refused connection",
                            QStringLiteral("Refused a connection from %1: all %2 connections are logged in")
                                .arg(peer.toString())
                                .arg(m_admission.maxConnections()));
        ::close(int(descriptor));
        return;
    }
    // Ticket 0 means that nobody had to make room. The evicted connection may belong to another
    // worker, so its owner is told in its own thread. When both are the same worker, the eviction
    // runs before the adoption queued below.
    if (decision.evictedTicket != 0) {
        ZvNetworkWorker *owner = decision.evictedOwner;
        const quint64 evicted = decision.evictedTicket;
        QMetaObject::invokeMethod(owner, [owner, evicted] { owner->evict(evicted); }, Qt::QueuedConnection);
    }
    const quint64 ticket = decision.ticket;
    QMetaObject::invokeMethod(worker, [worker, descriptor, ticket] { worker->adopt(descriptor, ticket); },
                              Qt::QueuedConnection);
}

// Waits for each worker in turn. Calling it from a worker's thread would deadlock.
void ZvWebsocketServer::forEachWorker(const std::function<void(ZvNetworkWorker *)> &work)
{
    for (ZvNetworkWorker *worker : m_workers)
        QMetaObject::invokeMethod(worker, [worker, work] { work(worker); }, Qt::BlockingQueuedConnection);
}

// Queued without waiting, so a busy worker does not delay accepting.
void ZvWebsocketServer::checkConnections()
{
    for (ZvNetworkWorker *worker : m_workers)
        QMetaObject::invokeMethod(worker, [worker] { worker->checkConnections(); }, Qt::QueuedConnection);
}

void ZvWebsocketServer::handleStop()
{
    // Makes a repeated stop harmless, including the one from shutdownInThread().
    if (!m_listener || !m_listener->isListening()) return;
    if (m_checkTimer) m_checkTimer->stop();
    // Closed before the workers are told, so nothing new arrives meanwhile. An adopt() queued
    // earlier from this thread runs ahead of closeAll(), so a connection accepted just before the
    // stop is closed too.
    m_listener->close();
    m_listening = false;
    // Connections that never hand-shook go as well.
    forEachWorker([](ZvNetworkWorker *worker) { worker->closeAll(); });
    qInfo() << "WebSocket server stopped";
}

// The timer and the listener are deleted in the thread they live in, since a QTimer cannot be
// stopped from another one.
void ZvWebsocketServer::shutdownInThread()
{
    handleStop();
    delete m_checkTimer;
    m_checkTimer = nullptr;
    delete m_listener;
    m_listener = nullptr;
    m_listening = false;
}
