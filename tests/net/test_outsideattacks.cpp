// The command server program against clients that misbehave: ids it must refuse, a
// login raced against its own disconnection, oversize frames and frames that repeat keys
// before login, a burst of many clients, a storm of logins and a relay to many
// receivers, a client that never reads, guessed passwords, long ids and connections that
// never log in.
#include "nettestsupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

using namespace nettest;

namespace {

QString status(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("status")).toString();
}

QJsonObject loginParams(const QString &password)
{
    return QJsonObject{{QStringLiteral("user"), sha1Hex(QString::fromWCharArray(kUser))},
                       {QStringLiteral("password"), sha1Hex(password)}};
}

QJsonObject rightLogin()
{
    return loginParams(QString::fromWCharArray(kPassword));
}

QString loginCode(const QJsonObject &result)
{
    return result.value(QStringLiteral("params")).toObject().value(QStringLiteral("result")).toString();
}

QString attackScript()
{
    return QStringLiteral(VELAMOR_NET_TOOLS_DIR "/attack_client.py");
}

// The sanitizer holds freed memory back for reuse (256 MiB of it by default), which
// would hide what stays; without the sanitizer the option is ignored.
void withoutQuarantine(ServerProcess &server)
{
    const QString sanitizer = server.environment.value(QStringLiteral("ASAN_OPTIONS"));
    server.environment.insert(QStringLiteral("ASAN_OPTIONS"),
                              sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("quarantine_size_mb=1"));
}

} // namespace

TEST(OutsideAttacks, IdsThatAreEmptyUnprintableOrTooLongAreRefusedAndTheServerServesOn)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    struct Case
    {
        const char *name;
        QString id;
    };
    const QList<Case> cases = {
        {"empty", QString()},
        {"empty again", QString()},
        {"line break", QStringLiteral("a\nb")},
        {"control character", QStringLiteral("a\x01")},
        {"129 characters", QString(129, QLatin1Char('i'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client(env.certificatePath);
        ASSERT_TRUE(client.open(server.port));
        EXPECT_NE(status(client.handshake(c.id)), QStringLiteral("success"));
        EXPECT_TRUE(client.waitClosed());
    }
    EXPECT_TRUE(server.log().contains(QStringLiteral("Refused the client id")));

    // Still serving, with ids of every allowed length and script.
    TestClient longest(env.certificatePath), other(env.certificatePath);
    ASSERT_TRUE(longest.connectAndLogin(server.port, QString(128, QChar(0x4e2d))));
    ASSERT_TRUE(other.connectAndLogin(server.port, QStringLiteral("e")));
    longest.send(QStringLiteral("outputaction"), {{"action", "1"}});
    EXPECT_FALSE(other.next(QStringLiteral("outputactionnotify")).isEmpty());
}

TEST(OutsideAttacks, ALoginRacedAgainstItsDisconnectionNeverLogsInTheNextConnectionUnderThatId)
{
    NetEnvironment env;
    // No waiting between failed logins, nor for the budget all addresses share: the
    // probe below fails once per round.
    ServerProcess server(env, {"--login-delay-ms", "0", "--login-budget-burst", "1000"});
    ASSERT_TRUE(server.start());
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        {
            TestClient dropper(env.certificatePath);
            ASSERT_TRUE(dropper.open(server.port));
            ASSERT_EQ(status(dropper.handshake(QStringLiteral("race"))), QStringLiteral("success"));
            dropper.send(QStringLiteral("Login"), rightLogin());
            dropper.socket()->abort();
        }
        TestClient next(env.certificatePath);
        ASSERT_TRUE(next.open(server.port));
        // The dropped connection may still hold the id for a moment.
        ASSERT_TRUE(waitUntil([&] { return status(next.handshake(QStringLiteral("race"))) == QLatin1String("success"); },
                              20000));
        // Answers to one client keep their order: a question answered before the refused
        // login would mean this session was logged in without credentials.
        next.send(QStringLiteral("updateprogress"), {{"apply", "1"}});
        next.send(QStringLiteral("Login"), loginParams(QStringLiteral("wrong")));
        bool found = false;
        const QList<QJsonObject> before = next.until(
            [](const QJsonObject &m) { return m.value(QStringLiteral("method")).toString() == QLatin1String("LoginResult"); },
            &found, 20000);
        ASSERT_TRUE(found);
        ASSERT_TRUE(before.isEmpty()) << "logged in without credentials";
    }
}

TEST(OutsideAttacks, OversizeFramesBeforeLoginAreRefusedAtTheirHeaderWithoutGrowingTheServer)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    const double before = server.residentMiB();
    int exitCode = -1;
    const QString output = runTool(QStringLiteral("/usr/bin/python3"),
                                   {attackScript(), "oversize", "--port", QString::number(server.port), "--cert",
                                    env.certificatePath},
                                   180000, &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    const QStringList words = output.trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 3) << output.toStdString();
    // The attacker could push no more than what the sockets' buffers hold, of 256 MiB.
    EXPECT_LT(words[1].toLongLong(), 64ll << 20);
    EXPECT_LT(words[2].toLongLong(), 64ll << 20);
    EXPECT_LT(server.peakResidentMiB() - before, 64.0);

    TestClient client(env.certificatePath);
    EXPECT_TRUE(client.connectAndLogin(server.port, QStringLiteral("after")));
}

TEST(OutsideAttacks, FramesWhoseObjectsRepeatKeysAreRefusedBeforeLoginWithoutGrowingTheServer)
{
    NetEnvironment env;
    ServerProcess server(env);
    // The sanitizer holds freed memory back for reuse (256 MiB of it by default), which
    // would hide what stays; without the sanitizer the option is ignored.
    const QString sanitizer = server.environment.value(QStringLiteral("ASAN_OPTIONS"));
    server.environment.insert(QStringLiteral("ASAN_OPTIONS"),
                              sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("quarantine_size_mb=1"));
    ASSERT_TRUE(server.start());
    const double before = server.residentMiB();
    int exitCode = -1;
    const QString output = runTool(QStringLiteral("/usr/bin/python3"),
                                   {attackScript(), "repeated-keys", "--port", QString::number(server.port), "--cert",
                                    env.certificatePath, "--frames", "300"},
                                   600000, &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_EQ(output.trimmed(), QStringLiteral("REFUSED 300 300"));
    EXPECT_TRUE(server.waitForLog(QStringLiteral("an object repeats a key")));
    // Read by Qt's parser, these frames kept about 200 MiB for good.
    EXPECT_LT(server.peakResidentMiB() - before, 64.0);

    TestClient client(env.certificatePath);
    EXPECT_TRUE(client.connectAndLogin(server.port, QStringLiteral("after")));
}

TEST(OutsideAttacks, ABurstOfAHundredClientsLosesNothingAndKeepsTheServerSmall)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    int exitCode = -1;
    const QString output = runTool(QStringLiteral(VELAMOR_BURST_CLIENT_PROGRAM),
                                   {"--port", QString::number(server.port), "--cert", env.certificatePath, "--user",
                                    QString::fromWCharArray(kUser), "--password", QString::fromWCharArray(kPassword),
                                    "--clients", "100", "--commands", "500", "--threads", "4", "--timeout", "240"},
                                   280000, &exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    // "delivered D expected E p50_ms A p99_ms B max_ms C closed K seconds S"
    const QStringList words = output.trimmed().split(QLatin1Char(' '));
    ASSERT_GE(words.size(), 12) << output.toStdString();
    EXPECT_EQ(words[1], words[3]) << output.toStdString();
    EXPECT_EQ(words[11], QStringLiteral("0")) << output.toStdString();
    // Unflushed, the backlog took 1.6 GB in this build; flushed as the sockets drain, at
    // most each reader's share waits, plus the instrumented build's own overhead.
    EXPECT_LT(server.peakResidentMiB(), 1200.0) << output.toStdString();
}

TEST(OutsideAttacks, ClientsThatLogInAllAtOnceOrRelayToManyReceiversLoseNothing)
{
    struct Case
    {
        const char *what;
        QStringList arguments;
        QMap<QString, QString> expected;
    };
    const QMap<QString, QString> whole{{"lost", "0"}, {"disorder", "0"}, {"malformed", "0"}, {"closed", "0"}};
    const Case cases[] = {
        {"a storm of logins", {"--mode", "logins", "--clients", "50"}, {{"logged_in", "50"}, {"failed", "0"}}},
        {"one command at a time, each to the slowest of 30",
         {"--mode", "rtt", "--receivers", "30", "--commands", "100"},
         {{"rounds", "100"}, {"lost", "0"}, {"disorder", "0"}, {"malformed", "0"}, {"closed", "0"}}},
        {"a paced relay to 30", {"--mode", "rate", "--receivers", "30", "--commands", "500", "--rate", "500"}, whole},
        {"an unpaced relay to 30", {"--mode", "rate", "--receivers", "30", "--commands", "500", "--window", "16"}, whole},
        // Every client's stream meets the others' in each flush window, and each must
        // get all but its own, in each sender's order.
        {"40 clients each sending every 2 ms to the 39 others",
         {"--clients", "40", "--commands", "150", "--interval-ms", "2", "--spread"},
         {{"delivered", "234000"}, {"expected", "234000"}, {"disorder", "0"}, {"malformed", "0"}, {"closed", "0"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NetEnvironment env;
        ServerProcess server(env);
        ASSERT_TRUE(server.start());
        int exitCode = -1;
        const QString output = runTool(QStringLiteral(VELAMOR_BURST_CLIENT_PROGRAM),
                                       QStringList{"--port", QString::number(server.port), "--cert", env.certificatePath,
                                                   "--user", QString::fromWCharArray(kUser), "--password",
                                                   QString::fromWCharArray(kPassword), "--timeout", "240"} +
                                           c.arguments,
                                       280000, &exitCode);
        ASSERT_EQ(exitCode, 0) << output.toStdString();
        const QMap<QString, QString> values = namedValues(output);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(values.value(it.key()), it.value()) << it.key().toStdString() << " in " << output.toStdString();
    }
}

TEST(OutsideAttacks, AClientThatNeverReadsIsDisconnectedAndTheReaderGetsEverything)
{
    // Both far more than the bound and what the sockets' buffers can hold: long notices,
    // each a write of its own, and short ones, which wait for the flush window to go
    // out together and count against the bound while they wait. The server's peak
    // memory tells a kept backlog in the first; in the second the whole traffic is 16 MiB,
    // lost in what the sanitizer keeps of 8000 messages' freed allocations.
    const struct
    {
        const char *what;
        const char *frames;
        const char *payloadKib;
        bool checkMemory;
    } cases[] = {{"300 notices of 64 KiB", "300", "64", true}, {"8000 notices of 2 KiB", "8000", "2", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        NetEnvironment env;
        ServerProcess server(env, {"--max-queued-mib", "4"});
        ASSERT_TRUE(server.start());
        int exitCode = -1;
        const QString output = runTool(QStringLiteral("/usr/bin/python3"),
                                       {attackScript(), "slow-reader", "--port", QString::number(server.port), "--cert",
                                        env.certificatePath, "--user", QString::fromWCharArray(kUser), "--password",
                                        QString::fromWCharArray(kPassword), "--frames", c.frames, "--payload-kib",
                                        c.payloadKib},
                                       300000, &exitCode);
        ASSERT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_EQ(output.trimmed(), QStringLiteral("READ %1").arg(QLatin1String(c.frames)));
        EXPECT_TRUE(server.waitForLog(QStringLiteral("Client sleeper at 127.0.0.1 does not read")));
        if (c.checkMemory) {
            EXPECT_LT(server.peakResidentMiB(), 512.0);
        }
    }
}

TEST(OutsideAttacks, FailedLoginsMakeTheNextAttemptWaitThenCloseTheConnection)
{
    NetEnvironment env;
    // A wait far longer than the test: an attempt that waits is never answered here.
    ServerProcess server(env, {"--login-delay-ms", "600000"});
    ASSERT_TRUE(server.start());
    TestClient guesser(env.certificatePath);
    ASSERT_TRUE(guesser.open(server.port));
    guesser.handshake(QStringLiteral("guesser"));
    for (int i = 0; i < 5; ++i) {
        guesser.send(QStringLiteral("Login"), loginParams(QStringLiteral("guess-%1").arg(i)));
        EXPECT_EQ(loginCode(guesser.next(QStringLiteral("LoginResult"))), QStringLiteral("-1")) << i;
    }
    // The right password now waits; a further attempt meanwhile is refused unchecked
    // and overtakes it.
    guesser.send(QStringLiteral("Login"), rightLogin());
    guesser.send(QStringLiteral("Login"), loginParams(QStringLiteral("guess-5")));
    EXPECT_EQ(loginCode(guesser.next(QStringLiteral("LoginResult"))), QStringLiteral("-1"));
    EXPECT_TRUE(server.waitForLog(QStringLiteral("Login refused for client \"guesser\" from \"127.0.0.1\"")));

    // Another connection from the same address waits as well.
    TestClient neighbour(env.certificatePath);
    ASSERT_TRUE(neighbour.open(server.port));
    neighbour.handshake(QStringLiteral("neighbour"));
    neighbour.send(QStringLiteral("Login"), rightLogin());
    neighbour.send(QStringLiteral("Login"), loginParams(QStringLiteral("other")));
    EXPECT_EQ(loginCode(neighbour.next(QStringLiteral("LoginResult"))), QStringLiteral("-1"));

    // Ten failures on one connection close it; each attempt is answered, the last one
    // before the close. The server logs the close before the answer leaves it.
    for (int i = 0; i < 10; ++i) {
        guesser.send(QStringLiteral("Login"), loginParams(QStringLiteral("more-%1").arg(i)));
        EXPECT_EQ(loginCode(guesser.next(QStringLiteral("LoginResult"))), QStringLiteral("-1")) << i;
        if (server.waitForLog(QStringLiteral("closed after 10 failed attempts"), 2000)) break;
    }
    EXPECT_TRUE(guesser.waitClosed());
    EXPECT_TRUE(server.waitForLog(QStringLiteral("closed after 10 failed attempts")));
    for (const QJsonObject &m : guesser.received) EXPECT_NE(loginCode(m), QStringLiteral("0"));
}

TEST(OutsideAttacks, AfterFiveFailuresTheRightPasswordIsAnsweredOnlyAfterTheWait)
{
    NetEnvironment env;
    ServerProcess server(env, {"--login-delay-ms", "700"});
    ASSERT_TRUE(server.start());
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.open(server.port));
    client.handshake(QStringLiteral("forgetful"));
    QElapsedTimer timer;
    for (int i = 0; i < 5; ++i) {
        // The server's wait runs from the last failure, which it counts after this send.
        timer.start();
        client.send(QStringLiteral("Login"), loginParams(QStringLiteral("typo-%1").arg(i)));
        ASSERT_EQ(loginCode(client.next(QStringLiteral("LoginResult"))), QStringLiteral("-1"));
    }
    client.send(QStringLiteral("Login"), rightLogin());
    EXPECT_EQ(loginCode(client.next(QStringLiteral("LoginResult"), 30000)), QStringLiteral("0"));
    // The server cannot answer before its wait is over, however fast the machine.
    EXPECT_GE(timer.elapsed(), 700);
}

TEST(OutsideAttacks, SideChannelPeersThatFloodOrNeverReadHoldLittleOfTheServerWhateverTheirNumber)
{
    const QString bigDeclared = QString::number(64 << 20);
    const QString longest = QString::number(4 << 20);
    const QString allButTheEnd = QString::number((4 << 20) - 64);
    const struct
    {
        const char *what;
        bool feedback;
        QStringList arguments;
    } cases[] = {
        {"feedback: 32 peers each sending 8 MiB of a 64 MiB frame", true,
         {"flood", "--peers", "32", "--declare", bigDeclared, "--send", QString::number(8 << 20)} },
        {"progress: 32 peers each sending 8 MiB of a 64 MiB frame", false,
         {"flood", "--peers", "32", "--declare", bigDeclared, "--send", QString::number(8 << 20)}},
        {"feedback: 48 peers each sending all but the end of a 4 MiB frame", true,
         {"flood", "--peers", "48", "--declare", longest, "--send", allButTheEnd}},
        {"progress: 48 peers each sending all but the end of a 4 MiB frame", false,
         {"flood", "--peers", "48", "--declare", longest, "--send", allButTheEnd}},
        {"feedback: whole 4 MiB frames to 40 peers that never read", true,
         {"fanout", "--readers", "40", "--frame-bytes", longest, "--frames", "24"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        NetEnvironment env;
        ServerProcess server(env, {"--side-channels"});
        withoutQuarantine(server);
        ASSERT_TRUE(server.start());
        const quint16 port = c.feedback ? server.feedbackPort : server.progressPort;
        ASSERT_NE(port, 0);
        const double before = server.residentMiB();
        int exitCode = -1;
        const QString output =
            runTool(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(VELAMOR_NET_TOOLS_DIR "/side_channel_client.py")} + c.arguments +
                        QStringList{"--port", QString::number(port)},
                    240000, &exitCode);
        ASSERT_EQ(exitCode, 0) << output.toStdString();
        const QJsonObject result = QJsonDocument::fromJson(output.trimmed().split('\n').last().toUtf8()).object();
        EXPECT_GT(result["closed"].toInt(), 0) << output.toStdString();
        // Whole frames of every peer held in memory took the program past 2 GiB.
        EXPECT_LT(server.peakResidentMiB() - before, 64.0) << output.toStdString();
        std::printf("%s: %.1f MiB before, peak %.1f MiB\n", c.what, before, server.peakResidentMiB());
    }
}

TEST(OutsideAttacks, LongIdsAreLoggedByAPrefixAndSilentConnectionsAreClosed)
{
    NetEnvironment env;
    ServerProcess server(env, {"--login-timeout-ms", "1500"});
    ASSERT_TRUE(server.start());

    TestClient longId(env.certificatePath);
    ASSERT_TRUE(longId.open(server.port));
    longId.handshake(QString(60000, QLatin1Char('x')));
    EXPECT_TRUE(longId.waitClosed());
    EXPECT_TRUE(server.waitForLog(QStringLiteral("...(60000 characters)")));
    EXPECT_FALSE(server.log().contains(QString(200, QLatin1Char('x'))));

    // Hand-shaken but never logged in: closed after the time limit; a logged-in client
    // stays.
    TestClient silent(env.certificatePath), member(env.certificatePath);
    ASSERT_TRUE(member.connectAndLogin(server.port, QStringLiteral("member")));
    ASSERT_TRUE(silent.open(server.port));
    ASSERT_EQ(status(silent.handshake(QStringLiteral("silent"))), QStringLiteral("success"));
    EXPECT_TRUE(silent.waitClosed(30000));
    EXPECT_TRUE(server.waitForLog(QStringLiteral("No login from client \"silent\"")));
    EXPECT_FALSE(member.closed);
    member.send(QStringLiteral("updateprogress"), {{"apply", "1"}});
    EXPECT_FALSE(member.next(QStringLiteral("updateprogressnotify")).isEmpty());
}
