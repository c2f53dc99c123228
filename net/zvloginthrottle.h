#pragma once

#include "zvpeer.h"

#include <QHash>
#include <QString>

#include <functional>

// Slows down guessing of credentials. Failed attempts are counted per session and per
// peer address; after a few free ones every further failure makes the next attempt wait
// twice as long as the one before, and a session that keeps failing is closed. The
// address's count is forgotten after a quiet while or a success from that address.
// GUI thread only; the clock can be replaced for tests.
class ZvLoginThrottle
{
public:
    struct Settings
    {
        int freeFailures = 5;
        qint64 firstDelayMs = 1000;
        qint64 maxDelayMs = 5 * 60 * 1000;
        int closeAfterFailures = 10;
        qint64 forgetAfterMs = 15 * 60 * 1000;
        int maxTracked = 4096; // sessions and addresses each
    };

    ZvLoginThrottle();
    void setSettings(const Settings &settings) { m_settings = settings; }
    const Settings &settings() const { return m_settings; }
    void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
    void clear();

    // How long an attempt from this peer must wait before it is checked; 0 for now.
    qint64 waitBefore(const ZvPeer &peer);
    // Counts a failure; true when the session has failed too often and must close.
    bool failed(const ZvPeer &peer);
    void succeeded(const ZvPeer &peer);
    int failures(const ZvPeer &peer) const;

private:
    struct Record
    {
        int failures = 0;
        qint64 lastFailure = 0;
        qint64 blockedUntil = 0;
    };
    template <typename Key> void count(QHash<Key, Record> &records, const Key &key, qint64 now);
    template <typename Key> void prune(QHash<Key, Record> &records, qint64 now);
    qint64 delayAfter(int failures) const;

    Settings m_settings;
    std::function<qint64()> m_now;
    QHash<quint64, Record> m_sessions;
    QHash<QString, Record> m_addresses;
};
