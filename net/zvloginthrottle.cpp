#include "zvloginthrottle.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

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

QString addressKey(const ZvPeer &peer)
{
    return peer.address.toString();
}

} // namespace

ZvLoginThrottle::ZvLoginThrottle() : m_now(monotonicMs) {}

void ZvLoginThrottle::clear()
{
    m_sessions.clear();
    m_addresses.clear();
}

qint64 ZvLoginThrottle::delayAfter(int failures) const
{
    if (failures < m_settings.freeFailures) return 0;
    const int doublings = std::min(failures - m_settings.freeFailures, 30);
    return std::min(m_settings.firstDelayMs << doublings, m_settings.maxDelayMs);
}

qint64 ZvLoginThrottle::waitBefore(const ZvPeer &peer)
{
    const qint64 now = m_now();
    prune(m_addresses, now);
    qint64 until = 0;
    if (const auto it = m_sessions.constFind(peer.session); it != m_sessions.cend()) until = it->blockedUntil;
    if (const auto it = m_addresses.constFind(addressKey(peer)); it != m_addresses.cend())
        until = std::max(until, it->blockedUntil);
    return std::max<qint64>(0, until - now);
}

template <typename Key> void ZvLoginThrottle::prune(QHash<Key, Record> &records, qint64 now)
{
    for (auto it = records.begin(); it != records.end();)
        it = now - it->lastFailure > m_settings.forgetAfterMs && now >= it->blockedUntil ? records.erase(it) : ++it;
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

bool ZvLoginThrottle::failed(const ZvPeer &peer)
{
    const qint64 now = m_now();
    count(m_sessions, peer.session, now);
    count(m_addresses, addressKey(peer), now);
    return m_sessions.value(peer.session).failures >= m_settings.closeAfterFailures;
}

void ZvLoginThrottle::succeeded(const ZvPeer &peer)
{
    m_sessions.remove(peer.session);
    m_addresses.remove(addressKey(peer));
}

int ZvLoginThrottle::failures(const ZvPeer &peer) const
{
    return std::max(m_sessions.value(peer.session).failures, m_addresses.value(addressKey(peer)).failures);
}
