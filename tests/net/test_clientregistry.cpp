// The client ids shared by the network workers: who holds an id, under which session,
// and when a closing connection gives it up to a client that comes back.
#include "net/zvclientregistry.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Stand-ins: the registry only compares them.
ZvNetworkWorker *const workerA = reinterpret_cast<ZvNetworkWorker *>(0x10);
ZvNetworkWorker *const workerB = reinterpret_cast<ZvNetworkWorker *>(0x20);

struct Connection
{
    std::atomic<bool> closing{false};
};

} // namespace

TEST(ClientRegistry, AnOpenHolderKeepsItsIdAndItsSessionRoutesToItsWorker)
{
    ZvClientRegistry registry;
    Connection first, second;
    const auto claim = registry.claim(QStringLiteral("c"), workerA, &first, &first.closing);
    ASSERT_NE(claim.session, 0u);
    EXPECT_EQ(claim.evictedSession, 0u);
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), workerA);
    EXPECT_EQ(registry.workerOfSession(claim.session), workerA);

    EXPECT_FALSE(registry.isFreeFor(QStringLiteral("c"), &second));
    EXPECT_EQ(registry.claim(QStringLiteral("c"), workerB, &second, &second.closing).session, 0u);
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), workerA);

    // A login counts for the session that holds the id, not for an older one.
    EXPECT_FALSE(registry.logIn(QStringLiteral("c"), claim.session + 100));
    EXPECT_FALSE(registry.isLoggedIn(QStringLiteral("c")));
    EXPECT_TRUE(registry.logIn(QStringLiteral("c"), claim.session));
    EXPECT_TRUE(registry.isLoggedIn(QStringLiteral("c")));

    // Another connection cannot free it; its holder can.
    EXPECT_TRUE(registry.release(QStringLiteral("c"), &second));
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), workerA);
    EXPECT_TRUE(registry.release(QStringLiteral("c"), &first));
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), nullptr);
    EXPECT_EQ(registry.workerOfSession(claim.session), nullptr);
    EXPECT_FALSE(registry.isLoggedIn(QStringLiteral("c")));
    EXPECT_NE(registry.claim(QStringLiteral("c"), workerB, &second, &second.closing).session, 0u);
}

TEST(ClientRegistry, AClosingHolderLosesItsIdOnceAndItsLateReleaseLeavesTheNewOne)
{
    ZvClientRegistry registry;
    Connection old, fresh;
    const auto first = registry.claim(QStringLiteral("c"), workerA, &old, &old.closing);
    ASSERT_TRUE(registry.logIn(QStringLiteral("c"), first.session));
    old.closing = true;
    EXPECT_TRUE(registry.isFreeFor(QStringLiteral("c"), &fresh));
    const auto second = registry.claim(QStringLiteral("c"), workerB, &fresh, &fresh.closing);
    ASSERT_NE(second.session, 0u);
    EXPECT_EQ(second.evictedSession, first.session);
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), workerB);
    EXPECT_EQ(registry.workerOfSession(first.session), nullptr);
    EXPECT_FALSE(registry.isLoggedIn(QStringLiteral("c"))) << "the new session has not logged in";

    // The old worker's clean-up comes later: its session's end was told already, and
    // the new holder stays.
    EXPECT_FALSE(registry.release(QStringLiteral("c"), &old));
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), workerB);
    EXPECT_TRUE(registry.release(QStringLiteral("c"), &fresh));
    EXPECT_EQ(registry.workerOf(QStringLiteral("c")), nullptr);
}

TEST(ClientRegistry, AHolderThatHandshakesAgainGetsANewSession)
{
    ZvClientRegistry registry;
    Connection c;
    const auto first = registry.claim(QStringLiteral("c"), workerA, &c, &c.closing);
    const auto again = registry.claim(QStringLiteral("c"), workerA, &c, &c.closing);
    EXPECT_NE(again.session, first.session);
    EXPECT_EQ(again.evictedSession, 0u);
    EXPECT_EQ(registry.workerOfSession(first.session), nullptr);
    EXPECT_EQ(registry.workerOfSession(again.session), workerA);
}
