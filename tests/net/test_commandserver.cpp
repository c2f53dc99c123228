// The command server hub: its start, the envelope of responses, and what it refuses.
#include "nettestsupport.h"

#include "net/outsidelog.h"
#include "net/zvcommandenvelope.h"
#include "net/zvcommandserver.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace nettest;

// The server is a single instance shared by the tests of this program, and it must not be running
// here. A response has one addressee, so its failure is reported by a signal as well as in the
// log; for the broadcast just the log line is checked.
TEST(CommandServer, BeforeInitResponsesAreRefusedAndBroadcastsDropped)
{
    LogCapture log;
    ZvCommandServer *server = ZvCommandServer::instance();
    QString error;
    QObject guard; // ends the connection with the test
    // The server outlives this test while the slot writes to a local string. Without guard as
    // context, a later error would write to a variable that no longer exists.
    QObject::connect(server, &ZvCommandServer::errorOccurred, &guard, [&](const QString &e) { error = e; });
    server->sendResponse(QStringLiteral("x"), QJsonObject{{"method", "m"}});
    EXPECT_EQ(error, QStringLiteral("Server not initialized"));
    server->broadcast(QJsonObject{{"method", "m"}}, QString());
    // One line comes from sendResponse and one from broadcast.
    EXPECT_EQ(log.count(QStringLiteral("ZvCommandServer not initialized")), 2);
    EXPECT_FALSE(server->isRunning());
    EXPECT_FALSE(server->isLoggedIn(QStringLiteral("x")));
}

TEST(CommandServer, ItsWarningsAndTheOutsideLogsFollowTheCommandChannelsLoggingRules)
{
    LogCapture log;
    ZvCommandServer *server = ZvCommandServer::instance();
    ASSERT_FALSE(server->isRunning());
    // Filter rules hold for the whole process, so they are put back before the expectations.
    // Nothing in between can return early and leave the channel silent for later tests.
    QLoggingCategory::setFilterRules(QStringLiteral("velamor.commandchannel.warning=false"));
    server->broadcast(QJsonObject{{"method", "m"}}, QString());
    OutsideLog::warning("hidden by the rules", QStringLiteral("an outside line while hidden"));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(log.contains(QStringLiteral("ZvCommandServer not initialized")));
    EXPECT_FALSE(log.contains(QStringLiteral("an outside line while hidden")));

    // The same two calls are made again without the rule. This shows that the earlier silence came
    // from the rule and not from calls that log nothing.
    server->broadcast(QJsonObject{{"method", "m"}}, QString());
    OutsideLog::warning("shown by the rules", QStringLiteral("an outside line while shown"));
    EXPECT_EQ(log.count(QStringLiteral("ZvCommandServer not initialized")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("an outside line while shown")));
}

// The program makes its own client right after the server and connects it to the port
// the server gives; with port 0 that is known only once the server listens.
TEST(CommandServer, InitReturnsOnceTheServerListensOrHasFailedTo)
{
    NetEnvironment env;
    LogCapture log;
    ZvCommandServer *server = ZvCommandServer::instance();
    server->setTlsFiles(env.certificatePath, env.keyPath);
    server->setListenAddress(QHostAddress::LocalHost);
    // Port 0 lets the system pick a free port. The real number can be read as soon as init()
    // returns, which is what callers depend on.
    ASSERT_TRUE(server->init(0));
    EXPECT_TRUE(server->isRunning());
    const quint16 port = server->listeningPort();
    EXPECT_NE(port, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Command server started on port %1").arg(port)));
    server->shutdown();

    // A plain TCP server occupies a port on the same address, so the second init() is bound to
    // fail. It must report that through its return value and leave the port at 0, not at the
    // number from the first start.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(server->init(holder.serverPort()));
    EXPECT_FALSE(server->isRunning());
    EXPECT_EQ(server->listeningPort(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to start command server on port %1").arg(holder.serverPort())));
}

TEST(CommandServer, RepeatedStartsWithConnectionsArrivingAtOnceEachServeALogin)
{
    // Each start meets connections at once: a login, and plain sockets that come and go
    // while the workers start; each stop follows straight on. Once one start in three
    // under load called a pure virtual method and every login then failed. A stop leaves
    // no timer of a worker running for its deletion outside the worker's ended thread.
    NetEnvironment env;
    LogCapture log;
    ZvCommandServer *server = ZvCommandServer::instance();
    server->setTlsFiles(env.certificatePath, env.keyPath);
    server->setListenAddress(QHostAddress::LocalHost);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(server->init(0));
        const quint16 port = server->listeningPort();
        std::vector<std::unique_ptr<QTcpSocket>> crowd;
        for (int i = 0; i < 8; ++i) {
            // connectToHost() returns at once, so the eight connections are still being made while
            // the client below logs in.
            crowd.push_back(std::make_unique<QTcpSocket>());
            crowd.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        TestClient client(env.certificatePath);
        EXPECT_TRUE(client.connectAndLogin(port, QStringLiteral("round-%1").arg(round)));
        crowd.clear();
        server->shutdown();
        EXPECT_FALSE(server->isRunning());
    }
    // This is the text of Qt's own warning for a timer stopped outside its thread. It is looked
    // for once after the 20 rounds, since the log capture covers them all.
    EXPECT_FALSE(log.contains(QStringLiteral("Timers cannot be stopped from another thread")));
}

TEST(CommandServer, NetworkThreadsStillLoggingWhileTheProcessEndsFindTheLogAndTheClock)
{
    // The outside log and the login clock are reached by threads that a process leaving
    // through exit() has not stopped, after the destructors of statics have begun. The
    // program waits at its end until its writers have written more lines.
    QProcess program;
    // The check needs a process of its own, because what happens after exit() cannot be observed
    // from inside the process that is ending. The path of the helper program comes from the build.
    program.start(QStringLiteral(VELAMOR_LOG_AT_EXIT_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(program.waitForFinished(180000));
    // The error output is attached to each expectation below, so a crash in the child can be read
    // in this test's report.
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    // A pure virtual call or a sanitizer report is searched for by its text, besides the exit
    // status and code.
    EXPECT_FALSE(errors.contains(QStringLiteral("pure virtual"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("AddressSanitizer"))) << errors.toStdString();
}

TEST(CommandServer, SecondInitChangesNothingAndTextThatIsNoObjectIsNotSent)
{
    NetEnvironment env;
    LogCapture log;
    const quint16 port = startCommandServer(env);
    ASSERT_NE(port, 0);
    ZvCommandServer *server = ZvCommandServer::instance();
    // A second init() returns true because a server is running, but port 9999 is ignored and the
    // first port stays in use.
    EXPECT_TRUE(server->init(9999));
    EXPECT_TRUE(log.contains(QStringLiteral("ZvCommandServer already initialized")));
    EXPECT_EQ(server->listeningPort(), port);
    EXPECT_TRUE(log.waitFor(QStringLiteral("Command server started on port")));

    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.connectAndLogin(port, QStringLiteral("c")));
    // "[]" is valid JSON but an array, and "{broken" does not parse. Both end in the same log
    // line, which is why two are counted.
    server->broadcastText(L"[]", QString());
    server->sendResponseText(QStringLiteral("c"), L"{broken");
    EXPECT_EQ(log.count(QStringLiteral("Invalid JSON string or not an object")), 2);
    server->broadcastText(L"{\"method\":\"hello\",\"params\":{}}", QString());
    const QJsonObject notice = client.next(QStringLiteral("hello"));
    // The whole object is compared, so a responseId or timestamp added to a broadcast would fail
    // here.
    EXPECT_EQ(notice, (QJsonObject{{"method", "hello"}, {"params", QJsonObject()}}));
    // The refused texts were handed over before the hello notice, so anything sent for them would
    // be waiting here.
    EXPECT_EQ(client.received.size(), 0);
}

TEST(CommandServer, ResponseDecorationKeepsWhatIsThereAndAddsWhatIsMissing)
{
    const QJsonObject fresh = decorateResponse(QJsonObject{{"method", "m"}});
    // The id is a lower-case UUID without the braces that QUuid::toString() adds by default.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(fresh.value(QStringLiteral("responseId")).toString()).hasMatch());
    // Date and time to the second, with no fraction and no zone suffix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                    .match(fresh.value(QStringLiteral("timestamp")).toString()).hasMatch());
    // Two calls must give different ids, so the id cannot be a constant.
    EXPECT_NE(decorateResponse(QJsonObject()).value(QStringLiteral("responseId")), fresh.value(QStringLiteral("responseId")));

    // Fields that are already present are left alone even when their values are not in the
    // generated form: "r" and "t" survive as they are.
    const QJsonObject kept{{"method", "m"}, {"responseId", "r"}, {"timestamp", "t"}};
    EXPECT_EQ(decorateResponse(kept), kept);
    // A command keeps its commandId and gains a timestamp, but never a responseId, which belongs
    // to answers.
    const QJsonObject command = decorateCommand(QJsonObject{{"method", "m"}, {"commandId", "c"}});
    EXPECT_EQ(command.value(QStringLiteral("commandId")).toString(), QStringLiteral("c"));
    EXPECT_FALSE(command.contains(QStringLiteral("responseId")));
    EXPECT_TRUE(command.contains(QStringLiteral("timestamp")));
}

TEST(CommandServer, ClientArrivalsAndDeparturesAreSignalled)
{
    NetEnvironment env;
    const quint16 port = startCommandServer(env);
    ASSERT_NE(port, 0);
    QStringList events;
    // Declared after events, so it is destroyed first and cuts both connections while the list
    // still exists.
    QObject guard;
    QObject::connect(ZvCommandServer::instance(), &ZvCommandServer::clientConnected, &guard,
                     [&](const QString &id) { events << "+" + id; });
    QObject::connect(ZvCommandServer::instance(), &ZvCommandServer::clientDisconnected, &guard,
                     [&](const QString &id) { events << "-" + id; });
    {
        TestClient client(env.certificatePath);
        ASSERT_TRUE(client.open(port));
        client.handshake(QStringLiteral("k"));
        // The arrival is signalled after the handshake, which supplies the id; no login is sent in
        // this test.
        ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }, 10000));
        client.socket()->close();
        ASSERT_TRUE(client.waitClosed());
    }
    // The client knows that its socket is closed before the server has necessarily noticed, so the
    // second event needs its own wait.
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }, 10000));
    EXPECT_EQ(events, (QStringList{"+k", "-k"}));
}
