#include "net/zvbroadcastrun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ZvSendInbox::Item notice(const QString &from, const char *text)
{
    ZvSendInbox::Item item;
    item.kind = ZvSendInbox::Item::Kind::Broadcast;
    item.clientId = from;
    item.frame = QByteArray(text);
    return item;
}

// What a client receives of a run: its stretches put together.
QByteArray received(const ZvBroadcastRun &run, const QString &clientId)
{
    QByteArray out;
    for (const auto &range : run.rangesFor(clientId)) {
        EXPECT_LT(range.first, range.second) << "no empty stretch";
        out += run.frames().mid(range.first, range.second - range.first);
    }
    return out;
}

} // namespace

// Every client gets every notice of the run in order except its own, wherever they sit.
TEST(BroadcastRun, EachClientGetsTheRunWithoutItsOwnNoticesInOrder)
{
    const std::vector<ZvSendInbox::Item> items = {notice("a", "1"), notice("b", "22"), notice("a", "333"),
                                                  notice("a", "4"), notice("c", "55"), notice(QString(), "6"),
                                                  notice("b", "77")};
    const ZvBroadcastRun run(items.cbegin(), items.cend());
    EXPECT_EQ(run.frames(), "1223334556" "77");
    const struct
    {
        const char *client;
        const char *expected;
        size_t stretches;
    } cases[] = {
        {"a", "22556" "77", 2},   // first, and two in a row in the middle
        {"b", "13334556", 2},     // second and last
        {"c", "12233346" "77", 2},
        {"d", "1223334556" "77", 1}, // sent nothing: all of it in one write
    };
    for (const auto &c : cases) {
        EXPECT_EQ(received(run, c.client), QByteArray(c.expected)) << c.client;
        EXPECT_EQ(run.rangesFor(c.client).size(), c.stretches) << c.client;
    }
}

TEST(BroadcastRun, AClientThatSentTheWholeRunGetsNothing)
{
    const std::vector<ZvSendInbox::Item> items = {notice("a", "1"), notice("a", "2")};
    const ZvBroadcastRun run(items.cbegin(), items.cend());
    EXPECT_TRUE(run.rangesFor("a").empty());
    EXPECT_EQ(received(run, "b"), "12");
}
