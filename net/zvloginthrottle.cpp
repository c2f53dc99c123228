#include "zvloginthrottle.h"

#include "sourceaddress.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

constexpr qint64 kLongAgo = std::numeric_limits<qint64>::min() / 4;

} // namespace

ZvLoginThrottle::ZvLoginThrottle() : m_now(monotonicMs), m_budgetNext(kLongAgo), m_lastSweep(kLongAgo) {}

void ZvLoginThrottle::clear()
{
    m_sessions.clear();
    m_addresses.clear();
    m_failedAddresses.clear();
    m_budgetNext = kLongAgo;
    m_lastSweep = kLongAgo;
    m_summary = Summary();
    m_summaryAddresses.clear();
}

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
    if (address != m_addresses.cend() && !(now - address->lastFailure > m_settings.forgetAfterMs))
        until = std::max(until, address->blockedUntil);
    return std::max<qint64>(0, until - now);
}

bool ZvLoginThrottle::waitsForBudget(const QString &address, qint64 now) const
{
    const auto it = m_failedAddresses.constFind(address);
    if (it != m_failedAddresses.cend()) return now - *it <= m_settings.rememberFailedMs;
    // Unknown: clean, unless the memory of failed ones has overflowed.
    return m_failedAddresses.size() >= m_settings.maxFailedAddresses;
}

qint64 ZvLoginThrottle::budgetClock(qint64 now) const
{
    return std::max(m_budgetNext, now - m_settings.budgetBurst * m_settings.budgetIntervalMs);
}

void ZvLoginThrottle::spendBudget(qint64 now)
{
    m_budgetNext = budgetClock(now) + m_settings.budgetIntervalMs;
}

qint64 ZvLoginThrottle::waitBefore(const ZvPeer &peer) const
{
    const qint64 now = m_now();
    qint64 wait = backoffWait(peer, now);
    if (waitsForBudget(sourceAddressKey(peer.address), now))
        wait = std::max(wait, budgetClock(now) - now);
    return std::max<qint64>(0, wait);
}

qint64 ZvLoginThrottle::reserve(const ZvPeer &peer)
{
    const qint64 now = m_now();
    qint64 wait = backoffWait(peer, now);
    if (waitsForBudget(sourceAddressKey(peer.address), now)) {
        // This attempt's share is the next free one.
        const qint64 share = budgetClock(now);
        m_budgetNext = share + m_settings.budgetIntervalMs;
        m_sessions[peer.session].holdsBudgetShare = true;
        wait = std::max(wait, share - now);
    }
    wait = std::max<qint64>(0, wait);
    m_summary.longestWaitMs = std::max(m_summary.longestWaitMs, wait);
    return wait;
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
    if (records.size() > m_settings.maxTracked) prune(records, now);
}

void ZvLoginThrottle::rememberFailed(const QString &address, qint64 now)
{
    if (!m_failedAddresses.contains(address) && m_failedAddresses.size() >= m_settings.maxFailedAddresses) {
        // Full: old entries go, looked for at most once per sweep interval.
        if (now - m_lastSweep < m_settings.rememberFailedMs / 30) return;
        m_lastSweep = now;
        for (auto it = m_failedAddresses.begin(); it != m_failedAddresses.end();)
            it = now - *it > m_settings.rememberFailedMs ? m_failedAddresses.erase(it) : ++it;
        // Full of recent failures: every unknown address already waits for the budget.
        if (m_failedAddresses.size() >= m_settings.maxFailedAddresses) return;
    }
    m_failedAddresses.insert(address, now);
}

bool ZvLoginThrottle::failed(const ZvPeer &peer, bool checked)
{
    const qint64 now = m_now();
    const QString address = sourceAddressKey(peer.address);
    Record &session = m_sessions[peer.session];
    if (checked) {
        // An attempt checked at once pays its share now.
        if (!session.holdsBudgetShare) spendBudget(now);
        rememberFailed(address, now);
        ++m_summary.failures;
        if (m_summaryAddresses.size() < m_settings.maxTracked) m_summaryAddresses.insert(address);
    }
    session.holdsBudgetShare = false;
    count(m_sessions, peer.session, now);
    count(m_addresses, address, now);
    return m_sessions.value(peer.session).failures >= m_settings.closeAfterFailures;
}

void ZvLoginThrottle::forgetSession(quint64 session)
{
    m_sessions.remove(session);
}

void ZvLoginThrottle::succeeded(const ZvPeer &peer)
{
    const QString address = sourceAddressKey(peer.address);
    m_sessions.remove(peer.session);
    m_addresses.remove(address);
    m_failedAddresses.remove(address);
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
    summary.addresses = m_summaryAddresses.size();
    m_summary = Summary();
    m_summaryAddresses.clear();
    return summary;
}
