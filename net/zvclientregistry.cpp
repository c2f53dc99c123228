/*
 * Keeps one entry per client id and an index from session back to id, both changed under the same
 * lock. A claim either fails or takes the id with a fresh session. A closing connection that loses
 * its id this way is remembered until it calls release, which then leaves the new holder's entry
 * alone.
 */
#include "zvclientregistry.h"

namespace {

// An entry without a closing flag counts as open, so it blocks other connections.
template <typename Entry> bool heldByAnother(const Entry &entry, const void *connection)
{
    return entry.connection != connection && !(entry.closing && entry.closing->load());
}

} // namespace

bool ZvClientRegistry::isFreeFor(const QString &clientId, const void *connection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.constFind(clientId);
    return it == m_entries.cend() || !heldByAnother(*it, connection);
}

ZvClientRegistry::Claim ZvClientRegistry::claim(const QString &clientId, ZvNetworkWorker *worker,
                                                const void *connection, const std::atomic<bool> *closing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Claim claim;
    const auto it = m_entries.constFind(clientId);
    if (it != m_entries.cend()) {
        if (heldByAnother(*it, connection)) return claim;
        // A connection claiming its own id again also gets a new session, but evictedSession stays
        // 0.
        if (it->connection != connection) {
            claim.evictedSession = it->session;
            m_evicted.insert(it->connection);
        }
        m_idOfSession.remove(it->session);
    }
    Entry entry;
    entry.worker = worker;
    entry.connection = connection;
    entry.closing = closing;
    // Incremented before use: the first session is 1, and 0 stays free to mean a refused claim.
    entry.session = ++m_lastSession;
    // Replaces an existing entry whole, so the new session starts out not logged in.
    m_entries.insert(clientId, entry);
    m_idOfSession.insert(entry.session, clientId);
    claim.session = entry.session;
    return claim;
}

bool ZvClientRegistry::release(const QString &clientId, const void *connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked before the id, which may belong to another connection by now. The mark is used up
    // here.
    if (m_evicted.remove(connection)) return false;
    const auto it = m_entries.find(clientId);
    if (it == m_entries.end() || it->connection != connection) return true;
    m_idOfSession.remove(it->session);
    m_entries.erase(it);
    return true;
}

bool ZvClientRegistry::logIn(const QString &clientId, quint64 session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(clientId);
    // A login that finishes after its session was replaced must not mark the successor as logged
    // in.
    if (it == m_entries.end() || it->session != session) return false;
    it->loggedIn = true;
    return true;
}

bool ZvClientRegistry::isLoggedIn(const QString &clientId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.constFind(clientId);
    return it != m_entries.cend() && it->loggedIn;
}

ZvNetworkWorker *ZvClientRegistry::workerOf(const QString &clientId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.constFind(clientId);
    return it == m_entries.cend() ? nullptr : it->worker;
}

ZvNetworkWorker *ZvClientRegistry::workerOfSession(quint64 session) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto id = m_idOfSession.constFind(session);
    if (id == m_idOfSession.cend()) return nullptr;
    return m_entries.value(*id).worker;
}
