// The wait before a credentials check after failed attempts, on a clock of the test's:
// the back-off per session and address, and the budget all addresses share.
#include "net/zvloginthrottle.h"

#include <gtest/gtest.h>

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

TEST_F(LoginThrottleTest, FailuresFromEveryAddressSpendOneBudgetThatAnAddressWithoutFailuresNeverWaitsFor)
{
    const ZvLoginThrottle::Settings &settings = throttle.settings();
    // 1,500 addresses fail once each, every one checked at once.
    for (int i = 0; i < 1500; ++i) {
        const ZvPeer p = peer(quint64(i), address(i));
        ASSERT_EQ(throttle.reserve(p), 0) << i;
        throttle.failed(p);
    }
    // Any of them trying again waits for its share behind the whole debt, the next one
    // an interval longer, whichever failed address it comes from.
    const qint64 debt = (1500 - settings.budgetBurst) * settings.budgetIntervalMs;
    EXPECT_EQ(throttle.reserve(peer(2000, address(7))), debt);
    EXPECT_EQ(throttle.reserve(peer(2001, address(8))), debt + settings.budgetIntervalMs);
    // An address that never failed is checked at once, and a success clears an address.
    EXPECT_EQ(throttle.reserve(peer(2002, QStringLiteral("203.0.113.9"))), 0);
    throttle.succeeded(peer(2003, address(9)));
    EXPECT_EQ(throttle.reserve(peer(2004, address(9))), 0);
    // One summary for them all.
    const ZvLoginThrottle::Summary summary = throttle.takeSummary();
    EXPECT_EQ(summary.failures, 1500);
    EXPECT_EQ(summary.addresses, 1500);
    EXPECT_EQ(throttle.takeSummary().failures, 0);
}

TEST_F(LoginThrottleTest, GuessingTheDefaultPasswordFromRotatingAddressesTakesMoreThanAYear)
{
    // An attacker with 1,500 addresses, each attempt on a connection of its own and
    // made as soon as the throttle checks it.
    constexpr qint64 kYear = 365ll * 24 * 3600 * 1000;
    const qint64 start = now;
    int attempts = 0;
    for (quint64 session = 1;; ++session) {
        const ZvPeer p = peer(session, address(int(session % 1500)));
        now += throttle.reserve(p);
        if (now - start >= kYear) break;
        throttle.failed(p);
        throttle.forgetSession(session);
        ++attempts;
    }
    // Half of the million six-digit passwords: the guesses it takes on average.
    EXPECT_LT(attempts, 500000);
}

TEST_F(LoginThrottleTest, WhenMoreAddressesFailedThanAreRememberedEveryUnknownAddressWaits)
{
    ZvLoginThrottle::Settings settings;
    settings.maxFailedAddresses = 20;
    settings.budgetBurst = 5;
    throttle.setSettings(settings);
    for (int i = 0; i < 20; ++i) throttle.failed(peer(quint64(i), address(i)));
    // Forgetting one would hand the attacker a fresh address: all unknown ones wait.
    EXPECT_EQ(throttle.reserve(peer(100, QStringLiteral("203.0.113.9"))), 15 * settings.budgetIntervalMs);
}
