// The command server program against outside clients: a Python controller written
// against the wire protocol, and the program's own client across a crash and restart of
// the server process.
#include "nettestsupport.h"

#include "net/zvcommandclient.h"
#include "net/zvloginmessages.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

using namespace nettest;

TEST(OutsideClient, PythonControllerHandshakesLogsInAndRelaysACommand)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());

    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELAMOR_NET_TOOLS_DIR "/outside_client.py"),
                  "--port", QString::number(server.port), "--cert", env.certificatePath, "--user",
                  QString::fromWCharArray(kUser), "--password", QString::fromWCharArray(kPassword)});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString output = QString::fromUtf8(python.readAll());
    EXPECT_EQ(python.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("OK"))) << output.toStdString();
}


TEST(OutsideClient, TheProgramsOwnClientTakesItsLoginAnswerAndTheHandshakeReplyWithoutWarnings)
{
    NetEnvironment env;
    ServerProcess server(env, {"--own-client"});
    ASSERT_TRUE(server.start());
    // Said where the answer is handled, after the handshake reply: what the client made
    // of both is in the log by then (it once called the answer unknown).
    ASSERT_TRUE(waitUntil([&] {
        return server.log().contains(QStringLiteral("Logged in to the command server")) ||
               server.log().contains(QStringLiteral("\"loginresult\" received from server"));
    }, 20000));
    const QString log = server.log();
    EXPECT_FALSE(log.contains(QStringLiteral("Unknown method"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Invalid message format from server"))) << log.toStdString();
}

TEST(OutsideClient, OwnClientLosesNoCommandWhenTheServerProcessCrashesAndComesBack)
{
    NetEnvironment env;
    LogCapture log;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    TcpRelay gate(server.port);

    ZvCommandClient *client = ZvCommandClient::instance();
    // Another process's server: the client takes a controller's id there.
    ASSERT_TRUE(client->init(QStringLiteral("controller-1"), QStringLiteral("wss://127.0.0.1:%1").arg(gate.port())));
    client->sendCommandText(buildLoginMessage(kUser, kPassword));

    auto watcher = std::make_unique<TestClient>(env.certificatePath);
    ASSERT_TRUE(watcher->connectAndLogin(server.port, QStringLiteral("watcher")));
    client->sendCommand(QJsonObject{{"method", "outputaction"}, {"params", QJsonObject{{"action", "first"}}}});
    ASSERT_FALSE(watcher->next(QStringLiteral("outputactionnotify"), 20000).isEmpty());

    gate.open = false;
    server.kill();
    ASSERT_TRUE(waitUntil([&] { return !client->isConnected(); }, 10000));
    for (int i = 0; i < 40; ++i)
        client->sendCommand(QJsonObject{{"method", "outputaction"}, {"params", QJsonObject{{"action", QString::number(i)}}}});

    // Back on a port of the system's choosing: the relay keeps the client's address.
    ASSERT_TRUE(server.start());
    gate.upstream = server.port;
    watcher = std::make_unique<TestClient>(env.certificatePath);
    ASSERT_TRUE(watcher->connectAndLogin(server.port, QStringLiteral("watcher")));
    gate.open = true;
    for (int i = 0; i < 40; ++i) {
        const QJsonObject notice = watcher->next(QStringLiteral("outputactionnotify"), i == 0 ? 20000 : 10000);
        ASSERT_EQ(notice.value(QStringLiteral("params")).toObject().value(QStringLiteral("action")).toString(),
                  QString::number(i));
    }
    EXPECT_TRUE(waitUntil([&] { return client->pendingCommands() == 0; }, 10000));
    EXPECT_TRUE(log.contains(QStringLiteral("Attempting to reconnect...")));
}

// A show driven end to end by two Python controllers, with the program's own client
// applying the notices to a real project, and hostile file announcements.
TEST(OutsideClient, PythonControllersDriveAShowAndPushFiles)
{
    NetEnvironment env;
    ServerProcess server(env, {QStringLiteral("--show"), QStringLiteral("2"), QStringLiteral("--own-client")});
    ASSERT_TRUE(server.start());

    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELAMOR_NET_TOOLS_DIR "/show_client.py"), "--port", QString::number(server.port),
                  "--cert", env.certificatePath, "--user", QString::fromWCharArray(kUser), "--password",
                  QString::fromWCharArray(kPassword), "--data-dir", env.dir.filePath(QStringLiteral("server-data/data"))});
    ASSERT_TRUE(python.waitForFinished(180000));
    const QString output = QString::fromUtf8(python.readAll());
    EXPECT_EQ(python.exitCode(), 0) << output.toStdString() << "\nserver log:\n" << server.log().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("OK"))) << output.toStdString();
}
