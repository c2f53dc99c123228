// The wait before a credentials check after failed attempts, on a clock of the test's.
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

    ZvPeer peer(quint64 session, const char *address = "192.0.2.7") const
    {
        return ZvPeer{QHostAddress(QString::fromLatin1(address)), session};
    }

    qint64 now = 1000;
    ZvLoginThrottle throttle;
};

} // namespace

TEST_F(LoginThrottleTest, FiveFreeFailuresThenTheWaitDoublesUpToItsCap)
{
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
    EXPECT_EQ(throttle.waitBefore(peer(3, "198.51.100.1")), 0);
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
