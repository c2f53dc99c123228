#pragma once

#include "zvpeer.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// Slows down guessing of credentials, on two scales.
// - Per session and per source address: after a few free failures every further one
//   makes the next attempt wait twice as long as the one before, up to a minute, and a
//   session that keeps failing is closed. An address's count is forgotten after a quiet
//   while or a success from there.
// - Server-wide: every check takes a share of a budget that refills slowly, one share a
//   minute once its burst is spent; a success gives its share back. While none is left,
//   every attempt waits for one, whatever address it comes from, and the attempt from
//   the address with the fewest failures gets the next (the real user's, who mistyped
//   once, before a guesser's). Shares are taken when they are due, never ahead, so no
//   debt outlives an attack: a minute after it a share is free. With the defaults, the
//   million six-digit default passwords take almost two years to try from any number of
//   addresses.
// No attempt waits longer than maxWaitMs: past it, it is refused unchecked.
// GUI thread only; the clock can be replaced for tests.
class ZvLoginThrottle
{
public:
    struct Settings
    {
        int freeFailures = 5;
        qint64 firstDelayMs = 1000;
        qint64 maxDelayMs = 60 * 1000;
        int closeAfterFailures = 10;
        qint64 forgetAfterMs = 15 * 60 * 1000;
        int maxTracked = 4096; // sessions and addresses each
        // The budget: this many failures at once, then one per interval.
        int budgetBurst = 10;
        qint64 budgetIntervalMs = 60 * 1000;
        // The longest an attempt waits before it is checked or refused; each attempt
        // gives its connection a little more (ZvServerLimits::loginCheckWaitMs).
        qint64 maxWaitMs = 60 * 1000;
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

    static constexpr qint64 kRefused = -1;

    // How long an attempt from this peer would wait before it could be checked; 0 for
    // now. It may still lose the share to an attempt with fewer failures.
    qint64 waitBefore(const ZvPeer &peer) const;
    // For the session's waiting attempt, asked when it comes and again when the wait
    // given last is over: 0 when it is to be checked now (it has taken its share of the
    // budget), the time to wait before asking again, or kRefused when it has waited
    // maxWaitMs (it is then no longer waiting).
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
    struct Waiter
    {
        ZvPeer peer;
        int failures = 0; // of its address, when it came
        qint64 since = 0;
    };
    template <typename Key> void count(QHash<Key, Record> &records, const Key &key, qint64 now);
    template <typename Key> void prune(QHash<Key, Record> &records, qint64 now);
    qint64 delayAfter(int failures) const;
    qint64 backoffWait(const ZvPeer &peer, qint64 now) const;
    int addressFailures(const QString &address, qint64 now) const;
    // Whether no other waiting attempt that could be checked now comes before this one.
    bool isFirstWaiter(const Waiter &waiter, qint64 now) const;
    // The budget's clock: when the next share is free, never below "full".
    qint64 budgetClock(qint64 now) const;

    Settings m_settings;
    std::function<qint64()> m_now;
    QHash<quint64, Record> m_sessions;
    QHash<QString, Record> m_addresses;
    QHash<quint64, Waiter> m_waiters;         // sessions whose attempt waits
    qint64 m_budgetNext;
    Summary m_summary;
    QSet<QString> m_summaryAddresses;
};
