#pragma once

#include "zvpeer.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// Slows down guessing of credentials, on two scales.
// - Per session and per source address: after a few free failures every further one
//   makes the next attempt wait twice as long as the one before, and a session that
//   keeps failing is closed. An address's count is forgotten after a quiet while or a
//   success from there.
// - Server-wide: failed checks spend a budget that refills slowly. An attempt from an
//   address that has failed before (and that no success has cleared since) waits for its
//   share of the budget, whatever address it comes from now; an attempt from an address
//   that has never failed is checked at once, so the real user at an address of their
//   own is not held up by another address's failures. With the defaults, the six-digit
//   default password takes years to guess from any number of addresses.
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
        // The budget: this many failures at once, then one per interval.
        int budgetBurst = 10;
        qint64 budgetIntervalMs = 2 * 60 * 1000;
        // Addresses that failed wait for the budget until a success from there or this
        // long after their last failure. When more have failed than are remembered, every
        // address not known to be clean waits as well.
        qint64 rememberFailedMs = 30ll * 24 * 60 * 60 * 1000;
        int maxFailedAddresses = 65536;
    };

    // What happened since the last summary.
    struct Summary
    {
        int failures = 0;
        int addresses = 0;
        qint64 longestWaitMs = 0;
    };

    ZvLoginThrottle();
    void setSettings(const Settings &settings) { m_settings = settings; }
    const Settings &settings() const { return m_settings; }
    void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
    void clear();

    // How long an attempt from this peer would wait before it is checked; 0 for now.
    qint64 waitBefore(const ZvPeer &peer) const;
    // The same for an attempt that will be checked: it takes its share of the budget
    // now, so that attempts waiting together are checked one interval apart.
    qint64 reserve(const ZvPeer &peer);
    // Counts a failure; true when the session has failed too often and must close. An
    // attempt refused unchecked counts for its session and address only.
    bool failed(const ZvPeer &peer, bool checked = true);
    void succeeded(const ZvPeer &peer);
    // The session is over; what its address did is still counted.
    void forgetSession(quint64 session);
    int failures(const ZvPeer &peer) const;
    Summary takeSummary();

private:
    struct Record
    {
        int failures = 0;
        qint64 lastFailure = 0;
        qint64 blockedUntil = 0;
        bool holdsBudgetShare = false; // sessions: the waiting attempt already paid
    };
    template <typename Key> void count(QHash<Key, Record> &records, const Key &key, qint64 now);
    template <typename Key> void prune(QHash<Key, Record> &records, qint64 now);
    qint64 delayAfter(int failures) const;
    qint64 backoffWait(const ZvPeer &peer, qint64 now) const;
    bool waitsForBudget(const QString &address, qint64 now) const;
    // The budget's clock: when the next share is free, never below "full".
    qint64 budgetClock(qint64 now) const;
    void spendBudget(qint64 now);
    void rememberFailed(const QString &address, qint64 now);

    Settings m_settings;
    std::function<qint64()> m_now;
    QHash<quint64, Record> m_sessions;
    QHash<QString, Record> m_addresses;
    QHash<QString, qint64> m_failedAddresses; // last failure
    qint64 m_budgetNext;
    qint64 m_lastSweep;
    Summary m_summary;
    QSet<QString> m_summaryAddresses;
};
