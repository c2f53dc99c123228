/*
 * Runs the progress channel over loopback: the client connects to the relay server and feeds it
 * frames made from a project, and another connection reads what the relay passes on. That reader
 * is a separate tool process while a video plays, and a plain socket where exact bytes matter. The
 * server has to listen before the client connects, because its port is chosen by the system. The
 * last test has no relay at all and checks the failure report.
 */
#include "nettestsupport.h"
#include "playingproject.h"
#include "sidechanneltestsupport.h"

#include "net/packetcodec.h"
#include "net/progressclient.h"
#include "net/progressframebuilder.h"
#include "net/progressserver.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/project/zvscheme.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

struct ProgressChannelTest : ::testing::Test
{
    testenv::TempDir dir;
    // Server and client are shared instances that outlive a test, so what one test starts or sets
    // would carry over to the next without TearDown.
    ProgressServer *server = ProgressServer::getInstance();
    ProgressClient *client = ProgressClient::getInstance();

    void TearDown() override
    {
        client->stop();
        client->setProjectSource(nullptr);
        server->stop();
    }

    // Port 0 asks the system for a free port, known only once the server listens; if that fails,
    // the client is not tried.
    bool startChannel()
    {
        return server->start(0) && client->connectToServer("127.0.0.1", server->port());
    }
};

TEST_F(ProgressChannelTest, ARemoteReaderSeesTheVideoMoveOnWhileItPlays)
{
    nettest::PlayingProject project(dir.path() + "/media");
    ASSERT_TRUE(project.play());
    ASSERT_TRUE(startChannel());

    const nettest::ToolRun run =
        nettest::runSideChannelClient({"progress", "--port", QString::number(server->port()), "--frames", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_GT(run.result["playingEntries"].toInt(), 0);
    // Elapsed time of the playing clip grows from frame to frame.
    const QJsonArray elapsed =
        run.result["elapsed"].toObject()[QString::fromStdWString(project.video->guid())].toArray();
    // With a single sample, first and last would be the same value and could not show movement.
    ASSERT_GE(elapsed.size(), 2);
    EXPECT_GT(elapsed.last().toInt(), elapsed.first().toInt());

    const QJsonArray zones = run.result["last"].toArray();
    // The project's pre-compilation zone must not appear among them.
    ASSERT_EQ(zones.size(), 2) << "the real-time canvas only";
    const QJsonObject videoZone = zones[0].toObject();
    EXPECT_EQ(videoZone["zone"].toString(), QString::fromWCharArray(nettest::PlayingProject::kVideoZoneId));
    // The index is -1 although the clip plays: the entry's own playing flag, checked below, tells
    // that.
    EXPECT_EQ(videoZone["playingIndex"].toInt(), -1);
    const QJsonObject clip = videoZone["entries"].toArray()[0].toObject();
    EXPECT_EQ(clip["guid"].toString(), QString::fromStdWString(project.video->guid()));
    EXPECT_EQ(clip["timeBased"].toInt(), 1);
    EXPECT_EQ(clip["playing"].toInt(), 1);
    EXPECT_EQ(clip["total"].toInt(), project.video->getDuration(0));
    const QJsonObject picture = zones[1].toObject()["entries"].toArray()[0].toObject();
    EXPECT_EQ(picture["timeBased"].toInt(), 0);
}

TEST_F(ProgressChannelTest, AProjectWithoutZonesSendsEightByteFramesAndNoProjectSendsNothing)
{
    auto empty = std::make_shared<ZvScheme>();
    // An empty project and a null one build the same bytes, so it is not the builder that keeps
    // the channel silent without a project.
    EXPECT_EQ(ProgressFrameBuilder::buildProgressFrame(empty), QByteArray::fromHex("0000000800000000"));
    EXPECT_EQ(ProgressFrameBuilder::buildProgressFrame(nullptr), QByteArray::fromHex("0000000800000000"));

    std::shared_ptr<ZvScheme> shown;
    client->setProjectSource([&shown] { return std::atomic_load(&shown); });
    ASSERT_TRUE(startChannel());
    QTcpSocket reader;
    reader.connectToHost(QHostAddress::LocalHost, server->port());
    // Two connections are the program's client and this reader; waiting for both means the reader
    // is in place before a frame is sent.
    ASSERT_TRUE(nettest::waitUntil([&] { return server->clientCount() == 2; }, 30000));
    // The worker polls for a project; nothing goes out meanwhile.
    nettest::waitUntil([] { return false; }, 500);
    EXPECT_EQ(reader.bytesAvailable(), 0);
    // The pointer is swapped atomically because the worker may be asking for the project at the
    // same moment.
    std::atomic_store(&shown, empty);
    // Sixteen bytes are two frames of eight, which shows that sending repeats even when nothing
    // changes.
    ASSERT_TRUE(nettest::waitUntil([&] { return reader.bytesAvailable() >= 16; }, 30000));
    EXPECT_EQ(PacketCodec::readFrame(&reader), QByteArray::fromHex("0000000800000000"));
    EXPECT_EQ(PacketCodec::readFrame(&reader), QByteArray::fromHex("0000000800000000"));
}

TEST_F(ProgressChannelTest, AClientWithoutARelayReportsTheFailureAndStartsNothing)
{
    // Listening and closing again yields a port that was just free, so a connection to it should
    // be refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    // The spy is attached before the call, since the error can be raised while connectToServer is
    // still running.
    QSignalSpy errors(client, &ProgressClient::connectionError);
    EXPECT_FALSE(client->connectToServer("127.0.0.1", port));
    ASSERT_GE(errors.count(), 1);
    EXPECT_TRUE(errors.last().at(0).toString().startsWith(QString::fromUtf8("连接失败: ")));
    EXPECT_FALSE(client->isRunning());
}

} // namespace
