#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

#include <map>
#include <mutex>
#include <set>

class ZvNetworkWorker;

// Which accepted connections the command server keeps: at most a few that have not
// logged in per source address, and at most so many in all that the process keeps
// descriptors for everything else. When all places are taken, the connection that has
// waited longest without logging in makes room, so that a controller can still come in
// while an attacker holds many; only when every connection has logged in is a new one
// refused. Any thread: one lock, held by nobody else's code.
class ZvConnectionAdmission
{
public:
    struct Decision
    {
        enum class Verdict { Admit, RefusedAddress, RefusedFull };
        Verdict verdict = Verdict::Admit;
        quint64 ticket = 0;            // the admitted connection's, for the calls below
        quint64 evictedTicket = 0;     // a connection to close now to make room
        ZvNetworkWorker *evictedOwner = nullptr;
        int pendingFromAddress = 0;    // when refused for its address
    };

    void setLimits(int maxPendingPerAddress, int maxConnections);
    int maxConnections() const;

    Decision admit(const QHostAddress &address, ZvNetworkWorker *owner);
    // The connection logged in: it no longer counts against its address nor can it be
    // made to room for another.
    void loggedIn(quint64 ticket);
    // The connection is gone (or was closed to make room, which already forgot it).
    void release(quint64 ticket);
    int connections() const;

private:
    struct Entry
    {
        QString key;
        ZvNetworkWorker *owner = nullptr;
        bool pending = true;
    };
    void forgetPending(quint64 ticket, Entry &entry);

    mutable std::mutex m_mutex;
    int m_maxPendingPerAddress = 64;
    int m_maxConnections = 512;
    quint64 m_lastTicket = 0;
    std::map<quint64, Entry> m_entries; // by ticket: the oldest first
    std::set<quint64> m_pending;
    QHash<QString, int> m_pendingPerAddress;
};
