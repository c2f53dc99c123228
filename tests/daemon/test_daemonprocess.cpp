// The daemon program end to end, with shortened timings, watching a stand-in main
// program that crashes or closes on request.
#include "daemonfixture.h"

#include "zvrender/foundation/singleinstancelock.h"

#include <QFileInfo>
#include <QRegularExpression>

using daemontest::DaemonFixture;
using daemontest::waitFor;

namespace {

const char *kRunning = "Target process is running and responsive: ";
const char *kNotRunning = "Target process not running or not responsive: ";

} // namespace

TEST_F(DaemonFixture, RestartsACrashedMainProgramButNotOneThatWasClosed)
{
    configureTarget();
    startDaemon({"--launched-by-velamor"});
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 1; }));

    // The user starts the main program; its "start" arms the daemon.
    startStandin();
    ASSERT_TRUE(waitFor([&] { return logCount("handleMessagestart\n") == 1 && logCount(kRunning) >= 1; }));
    ASSERT_EQ(standinPids().size(), 1);

    tellStandin("crash");
    ASSERT_TRUE(waitFor([&] { return standinPids().size() == 2; })) << log().toStdString();
    EXPECT_TRUE(log().contains("Attempting to start process (autoReStart enabled). Failed attempts: 1"));
    ASSERT_TRUE(waitFor([&] { return log().contains("? Process verification SUCCESSFUL: velamor_standin is running and active"); }))
        << log().toStdString();

    // A deliberate close says "close" first: the daemon watches on but starts nothing.
    // Checks may have tried again while the restarted program was still coming up (a
    // check does not wait for a verification); those late starters must have given up.
    ASSERT_TRUE(waitFor([&] { return logCount("handleMessagestart\n") == 2 && launchesSettled(1); }));
    tellStandin("close");
    ASSERT_TRUE(waitFor([&] { return logCount("handleMessageclose") == 1; }));
    tellStandin("exit");
    ASSERT_TRUE(waitFor([&] { return !SingleInstanceLock::isHeld("MyUniqueAppKey"); }));
    const int attempts = logCount("Attempting to start process");
    const int before = logCount(kNotRunning);
    ASSERT_TRUE(waitFor([&] { return logCount(kNotRunning) >= before + 4; }, 20000))
        << log().toStdString() << testenv::readFile(standinDir() + "/launched.txt").toStdString() << "|"
        << testenv::readFile(standinDir() + "/starts.txt").toStdString() << "|"
        << testenv::readFile(standinDir() + "/refused.txt").toStdString();
    EXPECT_EQ(standinPids().size(), 2);
    EXPECT_EQ(logCount("Attempting to start process"), attempts);
    EXPECT_FALSE(log().contains("[DEBUG]"));   // only INFO and above reach the file
}

TEST_F(DaemonFixture, ControlWordsFromTheSameUserArmAndDisarm)
{
    configureTarget();
    startDaemon();
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 1; }));
    EXPECT_TRUE(log().contains("=== Daemon launched by Velamor ==="));
    const QString socket = runtimeDir() + "/VelamorDaemonServer";
    ASSERT_TRUE(QFileInfo(socket).exists());
    // The socket is the user's alone.
    EXPECT_EQ(QFileInfo(socket).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());

    // Not a word: a line end, two words, a forged log line. Nothing starts.
    sendWord(socket, "start\n");
    sendWord(socket, "x\n[2026-01-01 00:00:00.000] [CRITICAL] forged");
    ASSERT_TRUE(waitFor([&] { return logCount("handleMessage") == 2; }));
    EXPECT_TRUE(log().contains("handleMessagestart\\n"));
    EXPECT_FALSE(log().contains("\n[2026-01-01"));
    const int before = logCount(kNotRunning);
    ASSERT_TRUE(waitFor([&] { return logCount(kNotRunning) >= before + 3; }));
    EXPECT_TRUE(standinPids().isEmpty());

    // Upper case arms it too; the daemon then starts the main program itself.
    sendWord(socket, "START");
    ASSERT_TRUE(waitFor([&] { return standinPids().size() == 1; })) << log().toStdString();
    // The started program says "start" itself; "close" must come after it.
    ASSERT_TRUE(waitFor([&] {
        return logCount("handleMessagestart\n") == 1 && logCount(kRunning) >= 1 && launchesSettled(0);
    }));

    // "close" disarms: a crash afterwards is left alone.
    sendWord(socket, "close");
    ASSERT_TRUE(waitFor([&] { return logCount("handleMessageclose") == 1; }));
    tellStandin("crash");
    const int after = logCount(kNotRunning);
    ASSERT_TRUE(waitFor([&] { return logCount(kNotRunning) >= after + 3; }));
    EXPECT_EQ(standinPids().size(), 1);
}

TEST_F(DaemonFixture, EndingTheSessionEndsTheDaemonCleanly)
{
    QProcess *daemon = startDaemon();
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 1; }));
    ::kill(static_cast<pid_t>(daemon->processId()), SIGTERM);
    ASSERT_TRUE(daemon->waitForFinished(60000));
    EXPECT_EQ(daemon->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(daemon->exitCode(), 0);
    const QString text = log();
    EXPECT_TRUE(text.contains("Application exiting with code: 0"));
    EXPECT_TRUE(text.contains("Daemon application shutting down"));
    EXPECT_TRUE(text.contains("Total restarts performed: 0"));
    EXPECT_FALSE(SingleInstanceLock::isHeld("velamordaemon"));
}

TEST_F(DaemonFixture, OneDaemonPerUserAndAKilledOneLeavesNoGuard)
{
    QProcess *first = startDaemon();
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 1; }));
    EXPECT_TRUE(SingleInstanceLock::isHeld("velamordaemon"));

    // A second start ends at once with 0 and writes nothing.
    QProcess *second = startDaemon();
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(logCount("=== Application Starting ==="), 1);

    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_FALSE(SingleInstanceLock::isHeld("velamordaemon"));
    QProcess *third = startDaemon();
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 2; })) << log().toStdString();
    EXPECT_EQ(third->state(), QProcess::Running);
    EXPECT_TRUE(SingleInstanceLock::isHeld("velamordaemon"));
}

TEST_F(DaemonFixture, LogOnStartWithAutoStartStartsTheMainProgramAtTheFirstCheck)
{
    configureTarget();
    testenv::writeFile(dataRoot() + "/config/settings.xml", "<settings autoStart=\"1\" other=\"x\"><broken");
    startDaemon({"--launched-by-velamor", "--self--start--"});
    // The daemon logs the verification it schedules after the launch it makes.
    ASSERT_TRUE(waitFor([&] { return standinPids().size() == 1 && log().contains("Scheduling verification in"); }))
        << log().toStdString();
    const QString text = log();
    EXPECT_TRUE(text.contains("=== Daemon started autonomously ==="));
    EXPECT_TRUE(text.contains("First run: true"));
    EXPECT_TRUE(text.contains("Attempting to start process (first run with autoStart enabled). Failed attempts: 1"));
    EXPECT_TRUE(text.contains("Scheduling verification in 400ms (base: 300ms, extra: 100ms)"));

    // The log-on start entry: the daemon's quoted path and the log-on argument.
    const QString entry = QString::fromUtf8(testenv::readFile(configDir() + "/autostart/velamor-daemon.desktop"));
    EXPECT_TRUE(entry.contains(QString("Exec=\"%1\" --self--start--\n").arg(VELAMOR_DAEMON_PROGRAM))) << entry.toStdString();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
}

TEST_F(DaemonFixture, LogOnStartWithoutAutoStartOnlyWatches)
{
    configureTarget();
    testenv::writeFile(dataRoot() + "/config/settings.xml", "<settings autoStart=\"true\"/>");
    startDaemon({"--self--start--"});
    ASSERT_TRUE(waitFor([&] { return logCount(kNotRunning) >= 3; })) << log().toStdString();
    EXPECT_TRUE(standinPids().isEmpty());
    EXPECT_FALSE(log().contains("Attempting to start process"));
}

TEST_F(DaemonFixture, MissingTargetFailsEveryAttemptAndTellsWhy)
{
    configureTarget(m_home.filePath("nowhere/Velamor"));
    startDaemon();
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 1; }));
    sendWord(runtimeDir() + "/VelamorDaemonServer", "start");
    ASSERT_TRUE(waitFor([&] { return logCount("Process start failed") >= 2; })) << log().toStdString();
    const QString text = log();
    EXPECT_TRUE(text.contains("[ERROR] Executable path does not exist: " + m_home.filePath("nowhere/Velamor")));
    EXPECT_TRUE(text.contains("[ERROR] ? Target executable does not exist"));
    EXPECT_TRUE(text.contains("Attempting to start process (autoReStart enabled). Failed attempts: 2"));
}

TEST_F(DaemonFixture, APathWrittenAfterTheDaemonStartedIsTakenWithTheStartWord)
{
    // The daemon comes up before the main program has ever written its path.
    startDaemon();
    ASSERT_TRUE(waitFor([&] { return logCount("Entering main event loop") == 1; }));
    EXPECT_TRUE(log().contains("No target process path configured!"));

    configureTarget();
    startStandin();
    ASSERT_TRUE(waitFor([&] { return logCount("handleMessagestart\n") == 1 && logCount(kRunning) >= 1; }));
    tellStandin("crash");
    ASSERT_TRUE(waitFor([&] { return standinPids().size() == 2; })) << log().toStdString();
    EXPECT_TRUE(waitFor([&] { return log().contains("? Process verification SUCCESSFUL: velamor_standin is running and active"); }))
        << log().toStdString();
}
