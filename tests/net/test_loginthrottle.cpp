// The wait before a credentials check after failed attempts, on a clock of the test's:
// the back-off per session and address, and the budget all addresses share.
#include "net/zvloginthrottle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class LoginThrottleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        throttle.setClock([this] { return now; });
    }

    ZvPeer peer(quint64 session, const QString &address = QStringLiteral("192.0.2.7")) const
    {
        return ZvPeer{QHostAddress(address), session};
    }
    static QString address(int n) { return QStringLiteral("10.0.%1.%2").arg(n / 250).arg(n % 250 + 1); }

    qint64 now = 1000;
    ZvLoginThrottle throttle;
};

} // namespace

TEST_F(LoginThrottleTest, FiveFreeFailuresThenTheWaitDoublesUpToItsCap)
{
    // The back-off alone: the budget all addresses share is out of reach here.
    ZvLoginThrottle::Settings settings;
    settings.budgetBurst = 1000;
    throttle.setSettings(settings);
    // Each failure comes as soon as the wait before it is over.
    const qint64 expected[] = {0, 0, 0, 0, 0, 1000, 2000, 4000, 8000, 16000};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(throttle.waitBefore(peer(i)), expected[i]);
        now += throttle.waitBefore(peer(i));
        throttle.failed(peer(i));
    }
    for (int i = 0; i < 20; ++i) throttle.failed(peer(100 + i));
    EXPECT_EQ(throttle.waitBefore(peer(200)), throttle.settings().maxDelayMs);
}

TEST_F(LoginThrottleTest, ASessionClosesAfterTenFailuresAndOtherAddressesAreUntouched)
{
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(throttle.failed(peer(1))) << i;
    EXPECT_TRUE(throttle.failed(peer(1)));
    EXPECT_GT(throttle.waitBefore(peer(2)), 0); // same address, new session
    EXPECT_EQ(throttle.waitBefore(peer(3, QStringLiteral("198.51.100.1"))), 0);
}

TEST_F(LoginThrottleTest, ASuccessOrAQuietQuarterOfAnHourForgetsTheFailures)
{
    for (int i = 0; i < 6; ++i) throttle.failed(peer(1));
    EXPECT_GT(throttle.waitBefore(peer(2)), 0);
    throttle.succeeded(peer(2));
    EXPECT_EQ(throttle.waitBefore(peer(3)), 0);

    for (int i = 0; i < 6; ++i) throttle.failed(peer(4));
    now += throttle.settings().forgetAfterMs + 1;
    EXPECT_EQ(throttle.waitBefore(peer(5)), 0);
    EXPECT_EQ(throttle.failures(peer(5)), 0);
}

namespace {

// Attempts that ask the throttle again whenever the wait it gave is over, as the server
// does, on the test's clock: started at a time, each from a session and address of its
// own, checked with a wrong password or the right one.
struct Attempt
{
    ZvPeer peer;
    bool right = false;
    qint64 startedAt = 0;
    qint64 askAt = 0;
    bool attacker = true;
    bool thenRight = false; // the right password follows 3 s after the answer
};

struct Outcome
{
    int checked = 0;
    int refused = 0;
    qint64 longestWait = 0;
    qint64 userWait = -1; // until the right password was checked; -1 when refused
};

class Simulation
{
public:
    Simulation(ZvLoginThrottle &throttle, qint64 &now) : m_throttle(throttle), m_now(now) {}

    void start(const Attempt &attempt) { m_attempts.push_back(attempt); }
    // The attacker's connections close: their waiting attempts are never answered.
    void endAttack()
    {
        for (const Attempt &attempt : m_attempts)
            if (attempt.attacker) m_throttle.forgetSession(attempt.peer.session);
        m_attempts.erase(std::remove_if(m_attempts.begin(), m_attempts.end(),
                                        [](const Attempt &attempt) { return attempt.attacker; }),
                         m_attempts.end());
    }
    bool busy() const { return !m_attempts.empty(); }
    int waiting() const { return int(m_attempts.size()); }

    // Answers every attempt whose time has come, up to the given time; the clock ends there.
    void runUntil(qint64 end, Outcome &outcome)
    {
        for (;;) {
            auto next = std::min_element(m_attempts.begin(), m_attempts.end(),
                                         [](const Attempt &a, const Attempt &b) { return a.askAt < b.askAt; });
            if (next == m_attempts.end() || next->askAt > end) break;
            m_now = std::max(m_now, next->askAt);
            const qint64 wait = m_throttle.reserve(next->peer);
            if (wait > 0) {
                next->askAt = m_now + wait;
                continue;
            }
            outcome.longestWait = std::max(outcome.longestWait, m_now - next->startedAt);
            if (wait == ZvLoginThrottle::kRefused) {
                ++outcome.refused;
                m_throttle.failed(next->peer, false);
            } else if (next->right) {
                outcome.userWait = m_now - next->startedAt;
                m_throttle.succeeded(next->peer);
            } else {
                ++outcome.checked;
                m_throttle.failed(next->peer);
            }
            m_throttle.forgetSession(next->peer.session);
            const Attempt done = *next;
            m_attempts.erase(next);
            if (done.thenRight)
                start({ZvPeer{done.peer.address, done.peer.session + 1}, true, m_now + 3000, m_now + 3000, false});
        }
        m_now = std::max(m_now, end);
    }

private:
    ZvLoginThrottle &m_throttle;
    qint64 &m_now;
    std::vector<Attempt> m_attempts;
};

} // namespace

TEST_F(LoginThrottleTest, AfterAnAttackFromManyAddressesAUserWhoMistypedGetsInWithinAMinuteAndNothingWaitsLonger)
{
    // 1,500 addresses guess for 30 s, 64 attempts at a time, each on a connection of its
    // own; the user's address failed twice before it. The user mistypes once and types
    // the right password a few seconds after the answer: while the attack still runs,
    // as it ends, or later.
    const QString user = QStringLiteral("198.51.100.20");
    const struct
    {
        const char *what;
        qint64 mistypeAfterAttackEndMs; // negative: while it runs
    } cases[] = {{"10 s before its end", -10000}, {"at its end", 0}, {"1 s after", 1000},
                 {"30 s after", 30000},          {"59 s after", 59000}, {"an hour after", 3600000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        throttle.clear();
        now = 1000;
        throttle.failed(peer(900001, user));
        throttle.failed(peer(900002, user));
        Simulation simulation(throttle, now);
        Outcome outcome;
        const qint64 attackEnd = now + 30000;
        const qint64 mistypeAt = attackEnd + c.mistypeAfterAttackEndMs;
        const qint64 end = std::max(attackEnd, mistypeAt) + 2 * throttle.settings().maxWaitMs;
        quint64 session = 1;
        bool mistyped = false;
        bool attacking = true;
        while (now < end) {
            if (!mistyped && now >= mistypeAt) {
                mistyped = true;
                simulation.start({peer(800001, user), false, now, now, false, true});
            }
            if (attacking && now >= attackEnd) {
                attacking = false;
                simulation.endAttack();
            }
            for (; attacking && simulation.waiting() < 64; ++session)
                simulation.start({peer(session, address(int(session % 1500))), false, now, now});
            simulation.runUntil(now + 20, outcome);
        }
        ASSERT_TRUE(mistyped);
        EXPECT_GE(outcome.checked, 10); // the burst, then a share a minute
        EXPECT_LE(outcome.longestWait, throttle.settings().maxWaitMs);
        // The right password was checked, within a minute of being typed.
        EXPECT_GE(outcome.userWait, 0);
        EXPECT_LE(outcome.userWait, 60000);
    }
}

TEST_F(LoginThrottleTest, GuessingTheDefaultPasswordFromRotatingAddressesTakesMoreThanAYear)
{
    // An attacker with 1,500 addresses and 16 attempts waiting at any time, each on a
    // connection of its own and asking again as soon as the throttle allows, for a day.
    constexpr qint64 kDay = 24ll * 3600 * 1000;
    Simulation simulation(throttle, now);
    Outcome outcome;
    const qint64 end = now + kDay;
    quint64 session = 1;
    while (now < end) {
        while (simulation.waiting() < 16) {
            simulation.start({peer(session, address(int(session % 1500))), false, now, now});
            ++session;
        }
        simulation.runUntil(now + 1000, outcome);
    }
    EXPECT_LE(outcome.longestWait, throttle.settings().maxWaitMs);
    // All million six-digit passwords take more than a year at this pace.
    EXPECT_LT(outcome.checked * 365ll, 1000000ll) << outcome.checked << " a day";
    EXPECT_GT(outcome.checked, 0);
}
