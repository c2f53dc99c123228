#pragma once

#include "zvclientregistry.h"
#include "zvconnectionadmission.h"
#include "zvnetworkworker.h"
#include "zvpeer.h"
#include "zvsendinbox.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class QThread;
class QTimer;
class ZvConnectionListener;

// The network end of the command server: a TLS WebSocket server. Its own thread accepts
// connections and hands each to one of a few network workers (ZvNetworkWorker), which
// own them for life; the registry of client ids, sessions and logins is shared by them.
// What other threads ask to send goes to the inbox of the worker that holds the client,
// a broadcast to every worker: each notice is encoded once and written by several
// threads, while the order in which one client receives is kept. Every accepted
// connection first passes the admission (per-address and overall limits) in the server
// thread.
//
// Threads: the settings are set before start(); the listener and the check timer live in
// the server thread. Locks: m_postMutex, then the registry's lock, then a worker's inbox
// lock; each is also taken alone, and never in another order.
class ZvWebsocketServer : public QObject
{
    Q_OBJECT

public:
    // Called for every valid message other than a handshake, in a network worker's
    // thread, with the sender's id, the whole message and where it came from.
    using MessageCallback = ZvNetworkWorker::MessageCallback;

    static constexpr int kCheckIntervalMs = 30000;
    // Consecutive broadcasts are laid out in one buffer of at most this size (unless one
    // notice alone is larger) and written to each client in a few long writes.
    static constexpr int kBroadcastRunBytes = 1024 * 1024;
    // Network workers at most; half the processors on a smaller machine, so that the
    // rest is left to drawing. Each worker writes one notice to its clients one after
    // another: with 200 controllers on four workers the last of a worker's 50 had a
    // notice some 2 ms after the first.
    static constexpr int kMaxWorkers = 8;

    explicit ZvWebsocketServer(quint16 port, QObject *parent = nullptr);
    ~ZvWebsocketServer() override;

    // Set up by the owner, in this order, before start().
    void setTlsFiles(const QString &certificatePath, const QString &keyPath);
    void setListenAddress(const QHostAddress &address);
    // The id under which only the holder of the token may register.
    void setOwnClient(const QString &clientId, const QString &token);
    void setLimits(const ZvServerLimits &limits);
    const ZvServerLimits &limits() const { return m_settings.limits; }
    virtual void startThread();
    virtual void setMessageHandler(MessageCallback callback);

    // Callable from any thread.
    virtual bool start();
    // Starts and returns once the server listens or has failed to: whether it listens.
    bool startAndWait();
    virtual void stop();
    // To the session given, or with session 0 to whichever holds the id.
    virtual void sendToClient(const QString &clientId, const QJsonObject &message, quint64 session = 0);
    virtual void broadcast(const QJsonObject &message, const QString &excludedId = QString());
    virtual bool isRunning() const;
    // Why the last start did not listen (UnknownSocketError when it did, or did not try).
    QAbstractSocket::SocketError listenError() const { return QAbstractSocket::SocketError(m_listenError.load()); }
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
    void handleStart();
    void handleStop();
    void checkConnections();

private:
    void post(ZvNetworkWorker *worker, ZvSendInbox::Item item);
    // To the worker of whichever connection holds the item's client id; false when none.
    bool postToHolder(ZvSendInbox::Item item);
    void handOver(qintptr descriptor);
    // How many connections the descriptors allow, keeping the reserve for the rest.
    int connectionBudget() const;
    void forEachWorker(const std::function<void(ZvNetworkWorker *)> &work);
    void shutdownInThread();

    ZvClientRegistry m_registry;
    ZvConnectionAdmission m_admission;
    ZvNetworkWorker::Settings m_settings;
    std::vector<ZvNetworkWorker *> m_workers;
    std::vector<QThread *> m_workerThreads;
    std::size_t m_nextWorker = 0;
    // Makes a broadcast reach every worker's inbox before anything sent after it.
    std::mutex m_postMutex;
    ZvConnectionListener *m_listener = nullptr;
    std::atomic<quint16> m_port;
    QTimer *m_checkTimer = nullptr;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_listening{false};
    std::atomic<int> m_listenError{QAbstractSocket::UnknownSocketError};

    QString m_certificatePath;
    QString m_keyPath;
    QHostAddress m_listenAddress{QHostAddress::Any};
};
