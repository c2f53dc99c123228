/*
 * Decides when a login attempt may be checked, from failure records per session and address, a
 * table of waiting attempts, and a server-wide budget kept as a single point in time. The caller
 * asks reserve() until it gives 0 or kRefused, then reports the outcome to failed() or
 * succeeded(), which settle the share that reserve() marked on the session.
 */
#include "zvloginthrottle.h"

#include "sourceaddress.h"

#include "zvrender/foundation/monotonicclock.h"

#include <algorithm>
#include <limits>

namespace {

qint64 monotonicMs()
{
    return MonotonicClock::steady()->nowUs() / 1000;
}

// Only a quarter of the minimum, so that subtracting it from a clock reading cannot overflow.
constexpr qint64 kLongAgo = std::numeric_limits<qint64>::min() / 4;
// How soon an attempt asks again when a free share went to another that may have gone.
constexpr qint64 kRetryMs = 100;

} // namespace

ZvLoginThrottle::ZvLoginThrottle() : m_now(monotonicMs), m_budgetNext(kLongAgo) {}

void ZvLoginThrottle::clear()
{
    m_sessions.clear();
    m_addresses.clear();
    m_waiters.clear();
    m_budgetNext = kLongAgo;
    m_summary = Summary();
    m_summaryAddresses.clear();
}

// With the defaults, the 5th failure gives 1000 ms, the 6th 2000 and the 10th 32000; the 11th
// would give 64000 and is cut to 60000. Limiting the doublings to 30 keeps the shift within 64
// bits.
qint64 ZvLoginThrottle::delayAfter(int failures) const
{
    if (failures < m_settings.freeFailures) return 0;
    const int doublings = std::min(failures - m_settings.freeFailures, 30);
    return std::min(m_settings.firstDelayMs << doublings, m_settings.maxDelayMs);
}

qint64 ZvLoginThrottle::backoffWait(const ZvPeer &peer, qint64 now) const
{
    qint64 until = 0;
    if (const auto it = m_sessions.constFind(peer.session); it != m_sessions.cend()) until = it->blockedUntil;
    const auto address = m_addresses.constFind(sourceAddressKey(peer.address));
    // A stale record may still be in the table, since pruning waits until that is over its size,
    // so its age is tested here too.
    if (address != m_addresses.cend() && !(now - address->lastFailure > m_settings.forgetAfterMs))
        until = std::max(until, address->blockedUntil);
    return std::max<qint64>(0, until - now);
}

int ZvLoginThrottle::addressFailures(const QString &address, qint64 now) const
{
    const auto it = m_addresses.constFind(address);
    if (it == m_addresses.cend() || now - it->lastFailure > m_settings.forgetAfterMs) return 0;
    return it->failures;
}

qint64 ZvLoginThrottle::budgetClock(qint64 now) const
{
    // Idle time is credited for at most budgetBurst intervals, ten minutes with the defaults,
    // however long the server was quiet.
    return std::max(m_budgetNext, now - m_settings.budgetBurst * m_settings.budgetIntervalMs);
}

bool ZvLoginThrottle::isFirstWaiter(const Waiter &waiter, qint64 now) const
{
    for (auto it = m_waiters.cbegin(); it != m_waiters.cend(); ++it) {
        const Waiter &other = *it;
        if (other.peer.session == waiter.peer.session) continue;
        // Fewer failures go first, then the earlier arrival. A waiter that is still backing off,
        // or has passed maxWaitMs without asking again, holds nobody up.
        const bool before = other.failures < waiter.failures
                            || (other.failures == waiter.failures && other.since < waiter.since);
        if (before && backoffWait(other.peer, now) == 0 && now - other.since < m_settings.maxWaitMs) return false;
    }
    return true;
}

qint64 ZvLoginThrottle::waitBefore(const ZvPeer &peer) const
{
    const qint64 now = m_now();
    return std::max(backoffWait(peer, now), budgetClock(now) - now);
}

qint64 ZvLoginThrottle::reserve(const ZvPeer &peer)
{
    const qint64 now = m_now();
    auto it = m_waiters.find(peer.session);
    // Rank and waiting time are fixed at the first call; later calls for the session find the same
    // entry.
    if (it == m_waiters.end())
        it = m_waiters.insert(peer.session, Waiter{peer, addressFailures(sourceAddressKey(peer.address), now), now});
    const qint64 waited = now - it->since;
    const qint64 wait = std::max(backoffWait(peer, now), budgetClock(now) - now);
    if (wait <= 0 && isFirstWaiter(*it, now)) {
        m_waiters.erase(it);
        // Counts on from the limited clock, not from m_budgetNext, which may lie far in the past
        // and would let shares through without end.
        m_budgetNext = budgetClock(now) + m_settings.budgetIntervalMs;
        m_sessions[peer.session].holdsBudgetShare = true;
        m_summary.longestWaitMs = std::max(m_summary.longestWaitMs, waited);
        return 0;
    }
    if (waited >= m_settings.maxWaitMs) {
        m_waiters.erase(it);
        m_summary.longestWaitMs = std::max(m_summary.longestWaitMs, waited);
        return kRefused;
    }
    // Free but promised to another: asked again soon, in case that one has gone.
    const qint64 next = wait > 0 ? wait : kRetryMs;
    // Cut to the time left: after 50 s of waiting, a 30 s wait becomes 10 s, and the attempt is
    // then checked or refused. At least 1, because 0 means check now.
    return std::clamp<qint64>(next, 1, m_settings.maxWaitMs - waited);
}

template <typename Key> void ZvLoginThrottle::prune(QHash<Key, Record> &records, qint64 now)
{
    for (auto it = records.begin(); it != records.end();)
        it = now - it->lastFailure > m_settings.forgetAfterMs && now >= it->blockedUntil && !it->holdsBudgetShare
                 ? records.erase(it)
                 : ++it;
    // Still too many: the oldest go first.
    while (records.size() > m_settings.maxTracked) {
        auto oldest = std::min_element(records.begin(), records.end(),
                                       [](const Record &a, const Record &b) { return a.lastFailure < b.lastFailure; });
        records.erase(oldest);
    }
}

template <typename Key> void ZvLoginThrottle::count(QHash<Key, Record> &records, const Key &key, qint64 now)
{
    Record &record = records[key];
    ++record.failures;
    record.lastFailure = now;
    record.blockedUntil = now + delayAfter(record.failures);
    // Pruned only after the update, when this record has the newest failure and is the last to go
    // by age. The reference may be invalid afterwards.
    if (records.size() > m_settings.maxTracked) prune(records, now);
}

bool ZvLoginThrottle::failed(const ZvPeer &peer, bool checked)
{
    const qint64 now = m_now();
    const QString address = sourceAddressKey(peer.address);
    Record &session = m_sessions[peer.session];
    if (checked) {
        ++m_summary.failures;
        if (m_summaryAddresses.size() < m_settings.maxTracked) m_summaryAddresses.insert(address);
    }
    // Cleared without moving the budget back, so a failed check keeps its share spent. This must
    // come before count(), which may prune the record.
    session.holdsBudgetShare = false;
    count(m_sessions, peer.session, now);
    count(m_addresses, address, now);
    // Looked up again, since count() may have moved or erased the record.
    return m_sessions.value(peer.session).failures >= m_settings.closeAfterFailures;
}

// A share the session holds stays spent, so leaving during a check does not refund it.
void ZvLoginThrottle::forgetSession(quint64 session)
{
    m_sessions.remove(session);
    m_waiters.remove(session);
}

void ZvLoginThrottle::succeeded(const ZvPeer &peer)
{
    // The share goes back: only failures spend the budget.
    if (m_sessions.value(peer.session).holdsBudgetShare) m_budgetNext -= m_settings.budgetIntervalMs;
    // Removed only after the share was read from it.
    m_sessions.remove(peer.session);
    m_addresses.remove(sourceAddressKey(peer.address));
}

int ZvLoginThrottle::failures(const ZvPeer &peer) const
{
    const Record address = m_addresses.value(sourceAddressKey(peer.address));
    const bool forgotten = m_now() - address.lastFailure > m_settings.forgetAfterMs;
    return std::max(m_sessions.value(peer.session).failures, forgotten ? 0 : address.failures);
}

ZvLoginThrottle::Summary ZvLoginThrottle::takeSummary()
{
    Summary summary = m_summary;
    // Distinct addresses, counted up to maxTracked at most.
    summary.addresses = m_summaryAddresses.size();
    m_summary = Summary();
    m_summaryAddresses.clear();
    return summary;
}
