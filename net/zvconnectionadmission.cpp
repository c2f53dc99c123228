/*
 * Tracks accepted connections by ticket under one mutex, with a set of the tickets still pending
 * and a count of them per address key. A ticket enters all three in admit(), leaves the pending
 * two through loggedIn(), and leaves the table through release(). The last two ignore a ticket
 * that is already gone.
 */
#include "zvconnectionadmission.h"

#include "sourceaddress.h"

#include <algorithm>

void ZvConnectionAdmission::setLimits(int maxPendingPerAddress, int maxConnections)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxPendingPerAddress = std::max(1, maxPendingPerAddress);
    m_maxConnections = std::max(1, maxConnections);
}

int ZvConnectionAdmission::maxConnections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxConnections;
}

ZvConnectionAdmission::Decision ZvConnectionAdmission::admit(const QHostAddress &address, ZvNetworkWorker *owner)
{
    const QString key = sourceAddressKey(address);
    std::lock_guard<std::mutex> lock(m_mutex);
    Decision decision;
    const int fromAddress = m_pendingPerAddress.value(key);
    // Tested before any eviction, so an address at its own limit cannot push out another
    // connection. With a limit of 64, the 65th pending one is refused.
    if (fromAddress >= m_maxPendingPerAddress) {
        decision.verdict = Decision::Verdict::RefusedAddress;
        decision.pendingFromAddress = fromAddress;
        return decision;
    }
    if (int(m_entries.size()) >= m_maxConnections) {
        if (m_pending.empty()) {
            decision.verdict = Decision::Verdict::RefusedFull;
            return decision;
        }
        // Tickets only grow, so the smallest pending one has waited longest. Its entry goes here;
        // closing the connection is left to the caller.
        const quint64 oldest = *m_pending.begin();
        const auto it = m_entries.find(oldest);
        decision.evictedTicket = oldest;
        decision.evictedOwner = it->second.owner;
        forgetPending(oldest, it->second);
        m_entries.erase(it);
    }
    // Incremented first, so the first ticket is 1 and 0 can mean none.
    decision.ticket = ++m_lastTicket;
    m_entries.emplace(decision.ticket, Entry{key, owner, true});
    m_pending.insert(decision.ticket);
    m_pendingPerAddress[key] += 1;
    return decision;
}

void ZvConnectionAdmission::forgetPending(quint64 ticket, Entry &entry)
{
    if (!entry.pending) return;
    entry.pending = false;
    m_pending.erase(ticket);
    const auto count = m_pendingPerAddress.find(entry.key);
    // Erased at zero, so the hash holds only addresses with pending connections.
    if (count != m_pendingPerAddress.end() && --count.value() <= 0) m_pendingPerAddress.erase(count);
}

void ZvConnectionAdmission::loggedIn(quint64 ticket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(ticket);
    if (it != m_entries.end()) forgetPending(ticket, it->second);
}

void ZvConnectionAdmission::release(quint64 ticket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(ticket);
    if (it == m_entries.end()) return;
    forgetPending(ticket, it->second);
    m_entries.erase(it);
}

int ZvConnectionAdmission::connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_entries.size());
}
