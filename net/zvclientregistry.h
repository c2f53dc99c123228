#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>

class ZvNetworkWorker;

// Which connection holds each client id, on which network worker, under which session,
// and whether that session logged in. Shared by the workers and the threads that send:
// every call takes the one lock, and no caller holds another lock of the server while
// it waits for this one, except the sender's post lock (see ZvWebsocketServer).
class ZvClientRegistry
{
public:
    struct Claim
    {
        quint64 session = 0;        // 0: another open connection holds the id
        quint64 evictedSession = 0; // the session of a closing connection that held it
    };

    // True when nobody but this connection, or one that is closing, holds the id.
    bool isFreeFor(const QString &clientId, const void *connection) const;
    // Registers the connection under the id with a new session. A connection whose
    // closing flag is set loses the id: a client that reconnects at once is not refused
    // while another worker finishes closing its old connection. The flag must outlive
    // the registration.
    Claim claim(const QString &clientId, ZvNetworkWorker *worker, const void *connection,
                const std::atomic<bool> *closing);
    // Frees the id when this connection still holds it. False when the connection had
    // lost it to a claim: its session's end was told then.
    bool release(const QString &clientId, const void *connection);
    // Marks the session logged in when it still holds the id.
    bool logIn(const QString &clientId, quint64 session);
    bool isLoggedIn(const QString &clientId) const;
    ZvNetworkWorker *workerOf(const QString &clientId) const;
    ZvNetworkWorker *workerOfSession(quint64 session) const;

private:
    struct Entry
    {
        ZvNetworkWorker *worker = nullptr;
        const void *connection = nullptr;
        const std::atomic<bool> *closing = nullptr;
        quint64 session = 0;
        bool loggedIn = false;
    };

    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    QHash<quint64, QString> m_idOfSession;
    QSet<const void *> m_evicted;
    quint64 m_lastSession = 0;
};
