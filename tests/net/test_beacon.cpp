/*
 * Checks the process's UDP beacon from outside, through a Python listener, and from inside,
 * through its signals and its list of destinations. The beacon is a singleton and the installation
 * id a global, so the fixture sets both up before a test, then stops the beacon and puts the id
 * back. Where the beacon is meant to run it is started on port 0 and the chosen port is read back,
 * which keeps tests clear of ports already in use.
 */
#include "nettestsupport.h"
#include "sidechanneltestsupport.h"

#include "net/packetcodec.h"
#include "net/zvudpserver.h"

#include "zvrender/foundation/statictables.h"

#include <QHostInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

// Stops the process's beacon after each test, whatever happened.
struct BeaconTest : ::testing::Test
{
    ZvUdpServer *beacon = ZvUdpServer::getInstance();
    // Taken when the fixture is constructed, which is before SetUp() overwrites the id.
    QString savedId = installationId;

    void SetUp() override
    {
        beacon->setLanDiscovery(false);
        installationId = QStringLiteral("6f1c2d3e-4b5a-4978-8a1b-2c3d4e5f6a7b");
    }
    void TearDown() override
    {
        beacon->stop();
        installationId = savedId;
    }
};

TEST_F(BeaconTest, AListenerOnThisComputerReceivesTheInstallationIdAndTheCommandPort)
{
    installationId = QStringLiteral("6f1c2d3e-4b5a-4978-8a1b-2c3d4e5f6a7b");
    ASSERT_TRUE(beacon->start(0));
    ASSERT_NE(beacon->port(), 0);

    const nettest::ToolRun run = nettest::runSideChannelClient({"beacon", "--port", QString::number(beacon->port()),
                                                                "--count", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(run.result["size"].toInt(), 82);
    EXPECT_EQ(run.result["flag"].toString(), "vlserver");
    EXPECT_EQ(run.result["id"].toString(), installationId);
    EXPECT_EQ(run.result["port"].toInt(), 9999);
    // The name is cut at 36 UTF-8 bytes, not characters, so a long name with umlauts keeps fewer
    // than 36 letters.
    EXPECT_EQ(run.result["host"].toString(), QString::fromUtf8(QHostInfo::localHostName().toUtf8().left(36)));
    // Sent from the bound port, by this computer.
    EXPECT_EQ(run.result["senderPort"].toInt(), beacon->port());
    EXPECT_EQ(run.result["sender"].toString(), "127.0.0.1");
}

TEST_F(BeaconTest, EachListenerBoundToLoopbackOrToEveryAddressHearsItOnceACycle)
{
    ASSERT_TRUE(beacon->start(0));
    const QString port = QString::number(beacon->port());
    // Alone or together; a datagram that comes within 5 ms of the one before came twice
    // in one cycle (once took half of them).
    for (const char *bind : {"", "127.0.0.1", "127.0.0.1,"}) {
        SCOPED_TRACE(bind);
        const nettest::ToolRun run =
            nettest::runSideChannelClient({"beacon", "--port", port, "--bind", bind, "--seconds", "3"});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        for (const QString &address : QString::fromLatin1(bind).split(',')) {
            const QJsonObject heard = run.result[address.isEmpty() ? QStringLiteral("*") : address].toObject();
            SCOPED_TRACE(address.toStdString());
            EXPECT_GT(heard["count"].toInt(), 10) << run.output.toStdString();
            // Allows about one repeat in ten: with 25 datagrams heard, 25 / 10 + 1 = 3, so at most
            // 2 may be repeats.
            EXPECT_LT(heard["twice"].toInt(), heard["count"].toInt() / 10 + 1) << run.output.toStdString();
        }
    }
}

TEST_F(BeaconTest, WithoutLanDiscoveryTheBeaconStaysOnLoopback)
{
    const QList<QHostAddress> local = ZvUdpServer::destinations(false, 1);
    EXPECT_EQ(local, (QList<QHostAddress>{QHostAddress("127.255.255.255")}));
    // A socket bound to 127.0.0.1 takes what is sent there.
    QUdpSocket bound;
    ASSERT_TRUE(bound.bind(QHostAddress(QHostAddress::LocalHost), 0));
    EXPECT_EQ(ZvUdpServer::destinations(false, bound.localPort()),
              (QList<QHostAddress>{QHostAddress("127.255.255.255"), QHostAddress("127.0.0.1")}));
    for (const QHostAddress &to : ZvUdpServer::destinations(true, bound.localPort())) {
        EXPECT_FALSE(to.isLoopback()) << to.toString().toStdString();
        EXPECT_EQ(to.protocol(), QAbstractSocket::IPv4Protocol);
    }
}

TEST_F(BeaconTest, StartWhileRunningRestartsAndStopTwiceReportsTwice)
{
    QSignalSpy started(beacon, &ZvUdpServer::started);
    QSignalSpy stopped(beacon, &ZvUdpServer::stopped);
    // The spies count each signal separately; this list shows how the two interleave on a restart.
    QList<QString> order;
    QObject::connect(beacon, &ZvUdpServer::started, [&] { order << "started"; });
    QObject::connect(beacon, &ZvUdpServer::stopped, [&] { order << "stopped"; });

    ASSERT_TRUE(beacon->start(0));
    ASSERT_TRUE(beacon->start(0));
    EXPECT_EQ(order, (QList<QString>{"started", "stopped", "started"}));
    beacon->stop();
    beacon->stop();
    // One stop comes from the second start() and two from the explicit calls; the last is reported
    // although nothing runs any more.
    EXPECT_EQ(stopped.count(), 3);
    EXPECT_EQ(started.count(), 2);
    EXPECT_FALSE(beacon->isRunning());
    // The lambdas refer to the local list, and the beacon outlives this test: the stop() in
    // TearDown() would still emit into them.
    beacon->disconnect();
}

TEST_F(BeaconTest, APortHeldExclusivelyIsReportedAndNothingRuns)
{
    QUdpSocket holder;
    // DontShareAddress makes a second bind to the port fail, even one that asks to share.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    QSignalSpy errors(beacon, &ZvUdpServer::errorOccurred);
    EXPECT_FALSE(beacon->start(holder.localPort()));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_FALSE(beacon->isRunning());
}

TEST_F(BeaconTest, TheBeaconHearsItsOwnPackets)
{
    ASSERT_TRUE(beacon->start(0));
    QSignalSpy received(beacon, &ZvUdpServer::dataReceived);
    ASSERT_TRUE(nettest::waitUntil([&] { return received.count() >= 2; }, 30000));
    EXPECT_EQ(received.first().at(0).toByteArray(), PacketCodec::packSearch(QHostInfo::localHostName(), installationId, 9999));
}

} // namespace
