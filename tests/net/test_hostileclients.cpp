// The command server program against hostile outside clients (hostile_client.py, over
// TLS): pings from a client that never reads, sockets that never finish TLS or the
// upgrade, handshakes that try to put the login off, crowds that would take every
// place, passwords guessed from many addresses, a login checked after its connection
// left, texts and values that must reach neither the project nor the other controllers,
// and texts and messages of an outside size.
#include "nettestsupport.h"

#include <QProcess>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdio>

using namespace nettest;

namespace {

const QString kScript = QStringLiteral(VELAMOR_NET_TOOLS_DIR "/hostile_client.py");

// One mode of the hostile client against the server; its output line.
QString hostile(const ServerProcess &server, const NetEnvironment &env, const QString &mode,
                const QStringList &arguments = {}, int timeoutMs = 300000)
{
    int exitCode = -1;
    const QString output = runTool(QStringLiteral("/usr/bin/python3"),
                                   QStringList{kScript, mode, "--port", QString::number(server.port), "--cert",
                                               env.certificatePath, "--user", QString::fromWCharArray(kUser),
                                               "--password", QString::fromWCharArray(kPassword)} +
                                       arguments,
                                   timeoutMs, &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    return output.trimmed();
}

// The sanitizer holds freed memory back for reuse (256 MiB of it by default), which
// would hide what the server gives back; without the sanitizer the option is ignored.
void keepLittleFreedMemory(ServerProcess &server)
{
    const QString options = server.environment.value(QStringLiteral("ASAN_OPTIONS"));
    server.environment.insert(QStringLiteral("ASAN_OPTIONS"),
                              options + (options.isEmpty() ? "" : ":") + QStringLiteral("quarantine_size_mb=1"));
}

// glibc keeps some freed blocks of each thread for its next requests and counts them as
// handed out: a dozen threads' worth, more or fewer from one moment to the next, would
// blur what the server gives back. The sanitizer's allocator ignores the setting.
void countFreedBlocksAsFree(ServerProcess &server)
{
    const QString tunables = server.environment.value(QStringLiteral("GLIBC_TUNABLES"));
    server.environment.insert(QStringLiteral("GLIBC_TUNABLES"), tunables + (tunables.isEmpty() ? "" : ":") +
                                                                    QStringLiteral("glibc.malloc.tcache_count=0"));
}

// The longest run of one character in the text.
int longestRun(const QString &text, QChar c)
{
    int longest = 0;
    int run = 0;
    for (QChar each : text) {
        run = each == c ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

TEST(HostileClients, PingsFromAClientThatNeverReadsGetItCutWithoutGrowingTheServer)
{
    NetEnvironment env;
    ServerProcess server(env);
    keepLittleFreedMemory(server);
    ASSERT_TRUE(server.start());
    const double before = server.residentMiB();
    // Pongs used to pile up for it without bound: gigabytes within a minute.
    const QString output = hostile(server, env, "ping-flood", {"--seconds", "120", "--limit-mib", "512"});
    EXPECT_TRUE(output.startsWith(QStringLiteral("CUT "))) << output.toStdString();
    EXPECT_TRUE(server.waitForLog(QStringLiteral("Client pinger at 127.0.0.1 does not read")));
    EXPECT_LT(server.peakResidentMiB() - before, 64.0);

    TestClient client(env.certificatePath);
    EXPECT_TRUE(client.connectAndLogin(server.port, QStringLiteral("after")));
}

TEST(HostileClients, LoggedInClientsThatPingAndNeverReadAreCutAtTheirBoundAndTheirMemoryComesBack)
{
    NetEnvironment env;
    ServerProcess server(env, {"--heap-peak"});
    keepLittleFreedMemory(server);
    ASSERT_TRUE(server.start());
    // What the server holds for each is its 16 MiB bound and little more: the pongs of
    // one read, the records of its connection. A client once cost 20 MiB and more: all
    // that waited in the kernel was read at once, and the TLS layer copied it thrice.
    constexpr double kBoundMiB = 16;
    constexpr double kMarginMiB = 2;
    for (const int clients : {1, 8, 8}) {
        SCOPED_TRACE(clients);
        ASSERT_TRUE(server.resetPeakResident());
        const double start = server.residentMiB();
        double heapStart = 0;
        double heapPeak = 0;
        ASSERT_TRUE(server.heapMiB(heapStart, heapPeak));
        const QString output = hostile(server, env, "ping-flood",
                                       {"--seconds", "120", "--limit-mib", "512", "--clients", QString::number(clients),
                                        "--logged-in"});
        EXPECT_TRUE(output.startsWith(QStringLiteral("CUT "))) << output.toStdString();
        const double peak = server.peakResidentMiB();
        double heapNow = 0;
        ASSERT_TRUE(server.heapMiB(heapNow, heapPeak));
        EXPECT_LT(heapPeak - heapStart, clients * kBoundMiB + kMarginMiB);
        // Once they have gone, what they took goes back to the system. Measured from each
        // round's start: the first round's first logged-in client also leaves what the
        // server keeps once made (its workers' caches, the TLS library's tables), some
        // 25 MiB under the sanitizer, and rounds after it must not pile up on that.
        EXPECT_TRUE(waitUntil([&] { return server.residentMiB() - start < 32.0; }, 60000))
            << server.residentMiB() - start << " MiB more than at the round's start";
        std::printf("%d clients: heap %.1f MiB at the start, peak %.1f MiB; resident %.1f MiB at the start, peak "
                    "%.1f MiB, after %.1f MiB\n",
                    clients, heapStart, heapPeak, start, peak, server.residentMiB());
    }
    TestClient client(env.certificatePath);
    EXPECT_TRUE(client.connectAndLogin(server.port, QStringLiteral("after")));
}

TEST(HostileClients, ControllersThatLogInCopyTheProjectAndLeaveGiveBackAllTheyTook)
{
    NetEnvironment env;
    ServerProcess server(env, {"--show", "2", "--heap-peak"});
    countFreedBlocksAsFree(server);
    ASSERT_TRUE(server.start());
    const auto cycles = [&](int count) {
        return hostile(server, env, "login-cycles",
                       {"--count", QString::number(count), "--parallel", "12", "--sync"});
    };
    // On a loaded machine a cycle may miss the client's time limit; what the others
    // leave behind is the point here.
    ASSERT_TRUE(cycles(100).startsWith(QStringLiteral("CYCLES ")));
    double base = 0;
    double peak = 0;
    ASSERT_TRUE(server.heapMiB(base, peak));
    // Half of them cut their socket. Each copy once left some 600 bytes behind.
    const QStringList done = cycles(1500).split(QLatin1Char(' '));
    ASSERT_EQ(done.size(), 4);
    EXPECT_GE(done[1].toInt(), 1400);
    double now = 0;
    EXPECT_TRUE(waitUntil([&] { return server.heapMiB(now, peak) && now - base < 0.25; }, 60000))
        << (now - base) * 1024 << " KiB more than before";
}

TEST(HostileClients, ACrowdThatKeepsMakingRoomWritesASummaryLineNotALineEach)
{
    NetEnvironment env;
    // Twenty connections in all: each of the attacker's hundreds makes room by closing
    // the oldest that has not logged in.
    ServerProcess server(env, {"--max-connections", "20", "--max-pending-per-address", "1000"});
    ASSERT_TRUE(server.start());
    const QStringList words = hostile(server, env, "idle", {"--count", "150", "--within", "120"}).split(' ');
    ASSERT_EQ(words.size(), 4) << words.join(' ').toStdString();
    ASSERT_TRUE(server.waitForLog(QStringLiteral("to make room for a new one")));
    // A summary comes at the latest at the next check after the interval.
    ASSERT_TRUE(server.waitForLog(QStringLiteral("more lines of the kind \"made room\""), 30000))
        << server.log().right(3000).toStdString();
    const QString log = server.log();
    // Once a line for each of more than 400 evictions.
    EXPECT_LE(log.count(QStringLiteral("to make room for a new one")), 12) << log.right(3000).toStdString();
    EXPECT_LE(log.count(QStringLiteral("New connection from")), 12);
    EXPECT_LE(log.count(QStringLiteral("No handshake from")), 12);
}

TEST(HostileClients, SocketsThatNeverFinishTlsOrTheUpgradeAreClosedAtTheirDeadline)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    // Plain TCP, TLS alone, and an upgrade request that never ends: 20 of each, all
    // closed once their 10 s from accept are over.
    const QStringList words = hostile(server, env, "idle", {"--count", "20", "--within", "120"}).split(' ');
    ASSERT_EQ(words.size(), 4) << words.join(' ').toStdString();
    EXPECT_EQ(words[1], QStringLiteral("60"));
    EXPECT_EQ(words[2], QStringLiteral("60"));
    EXPECT_TRUE(server.waitForLog(QStringLiteral("No handshake from 127.0.4.1")));

    TestClient client(env.certificatePath);
    EXPECT_TRUE(client.connectAndLogin(server.port, QStringLiteral("after")));
}

TEST(HostileClients, HandShakingAgainNeverPutsTheLoginOff)
{
    NetEnvironment env;
    ServerProcess server(env, {"--login-timeout-ms", "3000"});
    ASSERT_TRUE(server.start());
    // A handshake every half second for up to a minute: each used to start the login's
    // time again.
    const QString output = hostile(server, env, "rehandshake", {"--every-ms", "500", "--within", "60"});
    EXPECT_TRUE(output.startsWith(QStringLiteral("CLOSED "))) << output.toStdString();
    EXPECT_TRUE(server.waitForLog(QStringLiteral("No login from client")));
}

TEST(HostileClients, ACrowdIsCappedPerAddressAndInAllWhileARealControllerStillGetsIn)
{
    struct Case
    {
        const char *what;
        int descriptorLimit; // 0: the process's own
        QStringList crowd;
        QMap<QString, QString> expected;
        const char *logLine;
    };
    const Case cases[] = {
        {"sixty-four per address", 0, {"--per-address", "64", "--addresses", "1"},
         // The sixty-fifth from that address is refused; the controller comes from another.
         {{"HELD", "64"}, {"LOST", "0"}, {"REFUSED", "1"}, {"CONTROLLER", "0"}},
         "Refused a connection from 127.0.5.1: 64 connections from there have not logged in"},
        {"more connections than the process has descriptors", 128, {"--per-address", "8", "--addresses", "20"},
         // Without the reserve the server ran out of descriptors and stopped accepting;
         // now the connections that waited longest make room, the controller's too.
         {{"CONTROLLER", "0"}},
         "to make room for a new one"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NetEnvironment env;
        ServerProcess server(env, {"--login-timeout-ms", "300000"});
        // The server inherits the limit; this process takes its own back at once.
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        if (c.descriptorLimit) {
            const rlimit lowered{rlim_t(c.descriptorLimit), saved.rlim_max};
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        }
        const bool started = server.start();
        ::setrlimit(RLIMIT_NOFILE, &saved);
        ASSERT_TRUE(started);
        const QMap<QString, QString> values = namedValues(hostile(server, env, "crowd", c.crowd));
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(values.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_TRUE(server.waitForLog(QString::fromLatin1(c.logLine))) << server.log().right(2000).toStdString();
    }
}

TEST(HostileClients, FailedLoginsFromManyAddressesSpendOneBudgetAndAnAddressWithoutFailuresStillGetsIn)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    // Twelve addresses fail once each, two more than the budget's ten at once; the right
    // password from one of them waits for its share, while the right password from an
    // address without failures gets the next share first.
    EXPECT_EQ(hostile(server, env, "login-budget", {"--failing", "12"}), QStringLiteral("FRESH 0 WAITING none"));
    // Told once, then summed up: not a line per attempt.
    ASSERT_TRUE(server.waitForLog(QStringLiteral("Client \"fresh\" logged in")));
    EXPECT_EQ(server.log().count(QStringLiteral("refused for client")), 1) << server.log().toStdString();
}

TEST(HostileClients, AUserWhoMistypesAfterAGuessingAttackFromManyAddressesGetsInWithinAMinute)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    // 30 s of wrong passwords from 1,500 addresses, 32 at a time; then the user, at an
    // address the attack used, mistypes once and types the right password. Each wait
    // once took days, and the login deadline closed every connection first.
    const QString attack = hostile(server, env, "guess", {"--addresses", "1500", "--seconds", "30", "--parallel", "32"});
    ASSERT_TRUE(attack.startsWith(QStringLiteral("ATTEMPTS "))) << attack.toStdString();
    const QString output = hostile(server, env, "user-after-attack", {"--source", "127.1.0.5"});
    const QStringList words = output.split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 6) << output.toStdString();
    EXPECT_EQ(words[1], QStringLiteral("-1")) << output.toStdString();
    EXPECT_LE(words[2].toDouble(), 61.0) << output.toStdString();
    EXPECT_EQ(words[4], QStringLiteral("0")) << output.toStdString();
    EXPECT_LE(words[5].toDouble(), 61.0) << output.toStdString();
}

TEST(HostileClients, ALoginCheckedAfterItsConnectionLeftLogsNothingIn)
{
    NetEnvironment env;
    ServerProcess server(env, {"--progress-relay", "--login-delay-ms", "1500"});
    ASSERT_TRUE(server.start());
    ASSERT_NE(server.progressPort, 0);
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral("/usr/bin/python3"),
                 {kScript, "login-after-leaving", "--port", QString::number(server.port), "--cert",
                  env.certificatePath, "--user", QString::fromWCharArray(kUser), "--password",
                  QString::fromWCharArray(kPassword), "--progress-port", QString::number(server.progressPort)});
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] { return (output += client.readAllStandardOutput()).contains("LEFT"); }, 120000))
        << output.toStdString();
    // The waiting check's time comes: it is dropped (it once logged the session in and
    // kept the side channels open to its address).
    ASSERT_TRUE(waitUntil([&] {
        return server.log().contains(QStringLiteral("A waiting credentials check was dropped")) ||
               server.log().contains(QStringLiteral("came after its session ended"));
    }, 60000));
    client.write("go\n");
    ASSERT_TRUE(client.waitForFinished(120000));
    output += client.readAllStandardOutput();
    EXPECT_TRUE(output.contains("RELAY CLOSED")) << output.toStdString();
}

TEST(HostileClients, TextsThatMustNotReachTheProjectAreRefusedWithAnAnswerAndNothingIsStored)
{
    NetEnvironment env;
    ServerProcess server(env, {"--show", "2", "--own-client"});
    ASSERT_TRUE(server.start());
    // Names with control characters, non-characters or lone surrogates, in any field,
    // and received files named like the receiver's temporaries or shown reordered.
    const QString output = hostile(server, env, "bad-texts");
    EXPECT_TRUE(output.startsWith(QStringLiteral("OK "))) << output.toStdString();
    EXPECT_TRUE(server.waitForLog(QStringLiteral("Refused scencebasechange from client namer")));
}

TEST(HostileClients, ValuesOutOfTheirRangesAreClampedOrRelayedAsTheProgramTakesThem)
{
    NetEnvironment env;
    ServerProcess server(env, {"--show", "2"});
    ASSERT_TRUE(server.start());
    const QString output = hostile(server, env, "ranges");
    EXPECT_TRUE(output.startsWith(QStringLiteral("OK "))) << output.toStdString();
}

TEST(HostileClients, OutsideTextsOfAnyLengthAreLoggedByAPrefix)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    // An unknown method and a client named to forward to, a mebibyte each.
    EXPECT_EQ(hostile(server, env, "long-texts", {"--size", "1048576"}), QStringLiteral("SENT"));
    ASSERT_TRUE(server.waitForLog(QStringLiteral("Unknown method")));
    ASSERT_TRUE(server.waitForLog(QStringLiteral("not connected")));
    const QString log = server.log();
    EXPECT_EQ(log.count(QStringLiteral("...(1048576 characters)")), 2) << log.right(2000).toStdString();
    EXPECT_LT(longestRun(log, QLatin1Char('x')), 200);
    EXPECT_LT(longestRun(log, QLatin1Char('y')), 200);
}

TEST(HostileClients, AMessageOfTooManyKeysOrOverTheSizeBoundIsRefusedWithoutGrowingTheServer)
{
    NetEnvironment env;
    ServerProcess server(env);
    keepLittleFreedMemory(server);
    ASSERT_TRUE(server.start());
    const double before = server.residentMiB();
    // 400,000 keys in 4 MiB; then 17 MiB of text.
    EXPECT_EQ(hostile(server, env, "big", {"--keys", "400000", "--size", QString::number(17 << 20)}),
              QStringLiteral("KEYS closed SIZE closed"));
    EXPECT_TRUE(server.waitForLog(QStringLiteral("too many keys and values")));
    EXPECT_LT(server.peakResidentMiB() - before, 128.0);

    TestClient client(env.certificatePath);
    EXPECT_TRUE(client.connectAndLogin(server.port, QStringLiteral("after")));
}

TEST(HostileClients, AClientIdWithALoneSurrogateIsRefused)
{
    NetEnvironment env;
    ServerProcess server(env);
    ASSERT_TRUE(server.start());
    EXPECT_EQ(hostile(server, env, "surrogate-id"), QStringLiteral("CLOSED"));
    EXPECT_TRUE(server.waitForLog(QStringLiteral("Refused the client id")));
}
