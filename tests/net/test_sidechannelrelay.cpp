/*
 * Drives the feedback relay and the progress relay through the same scenarios over real loopback
 * sockets. A list of channels hides the differences between the two servers, and a scenario walks
 * that list: start on a free port, connect peers, watch what is forwarded or dropped, stop. The
 * relays belong to shared instances, so the fixture puts their settings back after each test.
 * Admission by logged-in session is tested alone first and then plugged into the relays as their
 * access check. The last test covers the start, stop and error signals of the servers themselves.
 */
#include "nettestsupport.h"
#include "sidechanneltestsupport.h"

#include "net/feedbackencoder.h"
#include "net/packetcodec.h"
#include "net/progressserver.h"
#include "net/sidechannelaccess.h"
#include "net/sidechannelrelay.h"
#include "net/zvcommandserver.h"
#include "net/zvpicturefeedbackserver.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One of the two relays, started on a free port, with a sender of valid frames.
struct Channel
{
    const char *name;
    // Borrowed from the server instance, which outlives the list.
    SideChannelRelay *relay;
    // Wraps the server's own start with port 0. The progress server's return value is lost here,
    // so a test that cares asks the relay whether it is listening.
    std::function<void()> start;
    std::function<void()> stop;
    // One complete encoded frame. Tests compare received bytes with it and count frames in
    // multiples of its size.
    QByteArray frame;
    const char *reader;  // the Python reader of this channel
    // Passed to the Python client as --header in the idle run; the two channels use different
    // values, 28 and 8.
    int header;
};

// Encodes a uniform buffer of 160 * 1000 * 4 = 640,000 values and packs the result, so the relay
// gets a frame from the real encoder and codec.
QByteArray feedbackFrame()
{
    FeedbackEncoder encoder;
    FeedbackPixels pixels(160 * 1000 * 4, 0x80);
    return PacketCodec::packFeedbackFrame({"zone-a"}, {"zone-b"}, encoder.encode(pixels, 400), 200);
}

// Builds the list anew on each call, including the encoded frame, but the pointers and closures
// refer to the same two server instances each time.
QList<Channel> channels()
{
    ZvPictureFeedbackServer *feedback = ZvPictureFeedbackServer::getInstance();
    ProgressServer *progress = ProgressServer::getInstance();
    return {
        {"feedback", &feedback->relay(), [feedback] { feedback->start(0); }, [feedback] { feedback->stop(); },
         feedbackFrame(), "feedback", 28},
        {"progress", &progress->relay(), [progress] { progress->start(0); }, [progress] { progress->stop(); },
         PacketCodec::serializeProgress({{"zone", -1, {{"clip", "guid", 100, 2000, true, true}}}}), "progress", 8},
    };
}

struct RelayTest : ::testing::Test
{
    // Also runs after a failed ASSERT, which leaves the test body before its own stop call. After
    // a normal run the relay is therefore stopped a second time here.
    void TearDown() override
    {
        for (const Channel &channel : channels()) {
            channel.stop();
            // The check set by a test captures a local variable of that test by reference, so it
            // must not stay in the relay for later tests.
            channel.relay->setAccessCheck(nullptr);
            channel.relay->setOwnClientPort(0);
            channel.relay->setLimits(SideChannelRelay::Limits());
        }
    }
};

// Puts one kind of bad peer after another on a relay that also carries a steady sender and a
// silent client. A normal reader follows each bad peer, because a relay that survives but no
// longer forwards would be just as broken.
TEST_F(RelayTest, HostilePeersAreDroppedAndTheRelayServesOn)
{
    for (const Channel &channel : channels()) {
        SCOPED_TRACE(channel.name);
        SideChannelRelay::Limits limits;
        // A peer that stalls inside a frame should go after about 1000 ms, with a check every 200
        // ms, which keeps the "half" run short.
        limits.partialFrameMs = 1000;
        limits.checkIntervalMs = 200;
        channel.relay->setLimits(limits);
        channel.start();
        ASSERT_TRUE(channel.relay->isListening());
        const QString port = QString::number(channel.relay->port());
        nettest::FrameSender sender(channel.relay->port(), channel.frame);
        ASSERT_TRUE(sender.waitConnected());
        // The program's own client, silent so far.
        QTcpSocket own;
        own.connectToHost(QHostAddress::LocalHost, channel.relay->port());
        ASSERT_TRUE(nettest::waitUntil([&] { return own.state() == QAbstractSocket::ConnectedState; }, 30000));
        // The port that identifies the own client is assigned while connecting, so it can be set
        // only after the socket is connected. It spares this silent peer when idle ones have to
        // make room.
        channel.relay->setOwnClientPort(own.localPort());

        for (const char *kind : {"short", "huge", "garbage", "half"}) {
            SCOPED_TRACE(kind);
            const nettest::ToolRun run = nettest::runSideChannelClient({"hostile", "--port", port, "--kind", kind});
            ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
            EXPECT_TRUE(run.result["closed"].toBool()) << run.output.toStdString();
            const nettest::ToolRun reader = nettest::runSideChannelClient({channel.reader, "--port", port, "--frames", "3"});
            EXPECT_EQ(reader.exitCode, 0) << reader.output.toStdString();
            EXPECT_EQ(reader.result["frames"].toInt(), 3);
        }

        // 500 connections that only sit there: the oldest make room, the sender and the
        // own client stay, and a reader after them is served.
        const nettest::ToolRun idle = nettest::runSideChannelClient(
            {"hostile", "--port", port, "--kind", "idle", "--frames", "3", "--header", QString::number(channel.header)});
        ASSERT_EQ(idle.exitCode, 0) << idle.output.toStdString();
        EXPECT_EQ(idle.result["connected"].toInt(), 500);
        EXPECT_EQ(idle.result["framesRead"].toInt(), 3);
        // Strictly less, because the sender and the own client hold two of the places themselves.
        EXPECT_LT(idle.result["stillOpen"].toInt(), channel.relay->limits().maxPeers);
        EXPECT_LE(channel.relay->peerCount(), channel.relay->limits().maxPeers);
        EXPECT_EQ(sender.socket.state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(own.state(), QAbstractSocket::ConnectedState);
        channel.stop();
    }
}

TEST_F(RelayTest, FramesGoToEveryOtherPeerAndNotBackToTheirSender)
{
    for (const Channel &channel : channels()) {
        SCOPED_TRACE(channel.name);
        channel.start();
        QTcpSocket local, first, second;
        for (QTcpSocket *socket : {&local, &first, &second}) socket->connectToHost(QHostAddress::LocalHost, channel.relay->port());
        // Waits for the relay's count and not for the sockets' state: a client can be connected
        // before the relay has accepted it, and would then miss the frame.
        ASSERT_TRUE(nettest::waitUntil([&] { return channel.relay->peerCount() == 3; }, 30000));

        QByteArray fromRemote = channel.frame;
        local.write(channel.frame);
        first.write(fromRemote);
        // Both senders write identical bytes, so a count of 2 means twice the frame size waiting
        // in the socket.
        const auto frameIn = [&](QTcpSocket &socket, int count) {
            return nettest::waitUntil([&] { return socket.bytesAvailable() >= count * channel.frame.size(); }, 30000);
        };
        // The local sender's frame reaches both peers; a peer's frame reaches the others.
        EXPECT_TRUE(frameIn(second, 2));
        EXPECT_TRUE(frameIn(local, 1));
        EXPECT_TRUE(frameIn(first, 1));
        EXPECT_EQ(PacketCodec::readFrame(&local), channel.frame);
        // When second holds both frames, the relay has already forwarded local's frame, so an echo
        // would be expected by now.
        EXPECT_TRUE(PacketCodec::readFrame(&local).isEmpty()) << "its own frame did not come back";
        channel.stop();
    }
}

// Closes a connection from inside the relay's own forwarding signal, so the set of peers changes
// while the relay is still handing out the frame.
TEST_F(RelayTest, APeerThatGoesWhileAFrameIsForwardedIsPassedOver)
{
    for (const Channel &channel : channels()) {
        SCOPED_TRACE(channel.name);
        channel.start();
        // Index 0 is the sender's end, 1 first, 2 second and 3 third. Declared before scope, so it
        // is destroyed after the connections that write to it.
        QList<QTcpSocket *> accepted; // the relay's ends, in connection order
        // The relays are the process's: the recorders go with this scope, not with them.
        QObject scope;
        QObject::connect(channel.relay, &SideChannelRelay::peerConnected, &scope,
                         [&](QTcpSocket *socket) { accepted.append(socket); });
        QTcpSocket sender, first, second, third;
        QTcpSocket *const clients[] = {&sender, &first, &second, &third};
        for (int i = 0; i < 4; ++i) {
            clients[i]->connectToHost(QHostAddress::LocalHost, channel.relay->port());
            // Connecting one at a time makes the order in accepted match the order in clients; the
            // indexes used below rely on it.
            ASSERT_TRUE(nettest::waitUntil([&] { return accepted.size() == i + 1; }, 30000));
        }

        // While the frame goes to the first peer, the second one's connection ends.
        QTcpSocket *goes = accepted.at(2);
        QObject::connect(channel.relay, &SideChannelRelay::frameForwarded, &scope, [&](QTcpSocket *, QTcpSocket *to) {
            if (to == accepted.at(1)) goes->disconnectFromHost();
        });
        sender.write(channel.frame);
        EXPECT_TRUE(nettest::waitUntil([&] { return first.bytesAvailable() >= channel.frame.size(); }, 30000));
        EXPECT_TRUE(nettest::waitUntil([&] { return third.bytesAvailable() >= channel.frame.size(); }, 30000))
            << "the peer after the one that went still gets the frame";
        // Four peers connected and one left, so three remain; the relay has to forget the one that
        // went.
        EXPECT_TRUE(nettest::waitUntil([&] { return channel.relay->peerCount() == 3; }, 30000));
        channel.stop();
    }
}

TEST(SideChannelAccess, LoopbackAndAddressesWithALoggedInSessionAreAdmitted)
{
    const QHostAddress controller("192.0.2.7");
    ZvCommandServer *commands = ZvCommandServer::instance();
    EXPECT_TRUE(SideChannelAccess::admits(QHostAddress("127.0.0.1")));
    EXPECT_TRUE(SideChannelAccess::admits(QHostAddress("127.3.4.5")));
    EXPECT_TRUE(SideChannelAccess::admits(QHostAddress("::1")));
    EXPECT_TRUE(SideChannelAccess::admits(QHostAddress("::ffff:127.0.0.1")));
    EXPECT_FALSE(SideChannelAccess::admits(controller));
    EXPECT_FALSE(SideChannelAccess::admits(QHostAddress()));

    commands->markLoggedIn("controller", 4242, controller);
    EXPECT_TRUE(SideChannelAccess::admits(controller));
    EXPECT_TRUE(SideChannelAccess::admits(QHostAddress("::ffff:192.0.2.7")));
    EXPECT_FALSE(SideChannelAccess::admits(QHostAddress("192.0.2.8")));
    // The session is ended by the id it was logged in with, and admission ends with it.
    commands->endSession(4242);
    EXPECT_FALSE(SideChannelAccess::admits(controller));
}

// The peers of these tests come from loopback; the check sees them as a remote address.
TEST_F(RelayTest, APeerWithoutASessionIsRefusedAndOneWhoseSessionEndsIsDropped)
{
    const QHostAddress controller("192.0.2.9");
    ZvCommandServer *commands = ZvCommandServer::instance();
    for (const Channel &channel : channels()) {
        SCOPED_TRACE(channel.name);
        SideChannelRelay::Limits limits;
        limits.checkIntervalMs = 200;
        channel.relay->setLimits(limits);
        // Ignores the real loopback address and asks about the controller on each call, so logging
        // in or out changes the answer without setting the check again.
        channel.relay->setAccessCheck([&](const QHostAddress &) { return SideChannelAccess::admits(controller); });
        channel.start();
        QSignalSpy dropped(channel.relay, &SideChannelRelay::peerDropped);

        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, channel.relay->port());
        // A fresh socket is already in UnconnectedState, so the drop is awaited first; otherwise
        // the next wait could pass before anything had happened.
        ASSERT_TRUE(nettest::waitUntil([&] { return dropped.count() == 1; }, 30000));
        EXPECT_TRUE(nettest::waitUntil([&] { return refused.state() == QAbstractSocket::UnconnectedState; }, 30000));
        EXPECT_EQ(channel.relay->peerCount(), 0);

        commands->markLoggedIn("controller", 77, controller);
        QTcpSocket admitted;
        admitted.connectToHost(QHostAddress::LocalHost, channel.relay->port());
        ASSERT_TRUE(nettest::waitUntil([&] { return channel.relay->peerCount() == 1; }, 30000));
        // Nothing changes on the connection itself, so the relay has to apply the check again to
        // peers it has already admitted.
        commands->endSession(77);
        EXPECT_TRUE(nettest::waitUntil([&] { return admitted.state() == QAbstractSocket::UnconnectedState; }, 30000));
        EXPECT_EQ(channel.relay->peerCount(), 0);
        channel.stop();
    }
}

TEST_F(RelayTest, FeedbackRelayStartStopAndABusyPort)
{
    ZvPictureFeedbackServer *relay = ZvPictureFeedbackServer::getInstance();
    QSignalSpy started(relay, &ZvPictureFeedbackServer::started);
    QSignalSpy stopped(relay, &ZvPictureFeedbackServer::stopped);
    QSignalSpy errors(relay, &ZvPictureFeedbackServer::errorOccurred);
    relay->stop();
    // stop reports stopped even when the relay was not running.
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(started.count() + errors.count(), 0);

    relay->start(0);
    // The second start must report an error instead of opening another listener.
    relay->start(0);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.last().at(0).toString(), "Server is already running");
    relay->stop();

    QTcpServer holder;
    // Holds a port on all interfaces, so that both servers fail to listen on it.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    relay->start(holder.serverPort());
    ASSERT_EQ(errors.count(), 2);
    // Only the prefix is compared, because the rest of the message depends on the system's error
    // text.
    EXPECT_TRUE(errors.last().at(0).toString().startsWith("Failed to start server: "));
    EXPECT_FALSE(relay->isListening());

    ProgressServer *progress = ProgressServer::getInstance();
    QSignalSpy progressErrors(progress, &ProgressServer::errorOccurred);
    EXPECT_FALSE(progress->start(holder.serverPort()));
    ASSERT_EQ(progressErrors.count(), 1);
    EXPECT_TRUE(progressErrors.last().at(0).toString().startsWith(QString::fromUtf8("无法启动服务器: ")));
}

} // namespace
