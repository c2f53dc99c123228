#include "zvrender/foundation/externalprogram.h"
#include "zvrender/foundation/workspacefolders.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <cerrno>

namespace {

const QString shell = QStringLiteral("/bin/sh");

bool makeExecutable(const QString &path)
{
    if (!testenv::writeFile(path, "#!/bin/sh\necho hi\n")) return false;
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

} // namespace

TEST(RunExternalProgram, ReturnsMoreOutputThanAPipeHolds)
{
    const std::string out = RunExternalProgram(
        shell, {"-c", "/usr/bin/head -c 1000000 /dev/zero | /usr/bin/tr '\\000' a"}, 60000);
    ASSERT_EQ(out.size(), 1000000u);
    EXPECT_EQ(out.find_first_not_of('a'), std::string::npos);
}

// A program that never stops writing is stopped at the output cap, and the call returns
// with nothing instead of reading for ever or holding all it wrote.
TEST(RunExternalProgram, AnEndlessWriterIsStoppedAtTheOutputCap)
{
    bool succeeded = true;
    EXPECT_EQ(RunExternalProgram("/usr/bin/yes", {}, 600000, &succeeded, 1 << 20), "");
    EXPECT_FALSE(succeeded);
}

TEST(RunExternalProgram, ArgumentsReachTheProgramUntouched)
{
    // No shell sits between the caller and the program: quotes, spaces and $ stay as they are.
    const std::string out = RunExternalProgram("/usr/bin/printf", {"%s|", "a b", "'c'; rm -rf x", "$HOME", "*"}, 10000);
    EXPECT_EQ(out, "a b|'c'; rm -rf x|$HOME|*|");
}

TEST(RunExternalProgram, StandardErrorStaysOut)
{
    EXPECT_EQ(RunExternalProgram(shell, {"-c", "echo out; echo err >&2; echo more"}, 10000), "out\nmore\n");
    EXPECT_EQ(RunExternalProgram(shell, {"-c", "echo only-err >&2"}, 10000), "");
    EXPECT_EQ(RunExternalProgram(shell, {"-c", "exit 3"}, 10000), "");
}

TEST(RunExternalProgram, TellsWhetherTheProgramEndedWell)
{
    struct Case
    {
        const char *script;
        bool succeeded;
        const char *output;
    };
    const Case cases[] = {
        {"echo fine", true, "fine\n"},
        {"echo half; exit 2", false, "half\n"},
        {"kill -TERM $$", false, ""},
        // Standard input is empty, never the caller's: a reader of it ends at once.
        {"cat; echo read", true, "read\n"},
    };
    for (const Case &c : cases) {
        bool succeeded = !c.succeeded;
        EXPECT_EQ(RunExternalProgram(shell, {"-c", c.script}, 20000, &succeeded), c.output) << c.script;
        EXPECT_EQ(succeeded, c.succeeded) << c.script;
    }
}

TEST(RunExternalProgram, WhatTheProgramStartedIsKilledWithIt)
{
    testenv::TempDir tmp;
    const QString pidFile = tmp.filePath("pid");
    // A helper started in the background holds the output open past the limit too.
    EXPECT_EQ(RunExternalProgram(shell, {"-c", "/bin/sleep 60 & echo $! > '" + pidFile + "'; wait"}, 1000), "");
    bool ok = false;
    const pid_t helper = static_cast<pid_t>(testenv::readFile(pidFile).trimmed().toInt(&ok));
    ASSERT_TRUE(ok);
    // Dead: gone, or a zombie that nobody has reaped yet (its parent, the shell, died too).
    const auto dead = [helper] {
        if (::kill(helper, 0) == -1 && errno == ESRCH) return true;
        const QByteArray stat = testenv::readFile(QStringLiteral("/proc/%1/stat").arg(helper));
        const int end = stat.lastIndexOf(')');
        return stat.isEmpty() || (end >= 0 && stat.mid(end + 2, 1) == "Z");
    };
    EXPECT_TRUE(testenv::waitUntil(dead, 30000));
}

TEST(RunExternalProgram, MissingOrRelativeProgramGivesNothing)
{
    EXPECT_EQ(RunExternalProgram("/nonexistent/velamor-no-such-program", {}, 5000), "");
    EXPECT_EQ(RunExternalProgram("sh", {"-c", "echo ran"}, 5000), "");
    EXPECT_EQ(RunExternalProgram("", {}, 5000), "");
}

TEST(RunExternalProgram, ProgramPastItsTimeLimitIsKilled)
{
    testenv::TempDir tmp;
    const QString pidFile = tmp.filePath("pid");
    const auto start = std::chrono::steady_clock::now();
    // What it printed before the limit is no answer.
    EXPECT_EQ(RunExternalProgram(shell, {"-c", "echo partial; echo $$ > '" + pidFile + "'; exec /bin/sleep 60"}, 1000),
              "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    bool ok = false;
    const pid_t pid = static_cast<pid_t>(testenv::readFile(pidFile).trimmed().toInt(&ok));
    ASSERT_TRUE(ok);
    // Killed and reaped: the process id is gone.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(FindProgram, AbsolutePathsOnlyAndNeverTheCurrentFolder)
{
    testenv::TempDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("bin")));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("cwd")));
    ASSERT_TRUE(makeExecutable(tmp.filePath("cwd/velamor-probe-tool")));
    ASSERT_TRUE(makeExecutable(tmp.filePath("bin/velamor-beside-us")));
    InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));

    const QString oldPath = qEnvironmentVariable("PATH");
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.filePath("cwd")));
    qputenv("PATH", (".:cwd::" + oldPath).toLocal8Bit());

    const QString sh = findProgram("sh");
    const QString probe = findProgram("velamor-probe-tool");
    const QString beside = findProgram("velamor-beside-us");
    const QString missing = findProgram("velamor-no-such-program");

    QDir::setCurrent(oldCwd);
    qputenv("PATH", oldPath.toLocal8Bit());

    EXPECT_TRUE(QFileInfo(sh).isAbsolute()) << sh.toStdString();
    EXPECT_TRUE(QFileInfo(sh).isExecutable());
    EXPECT_EQ(probe, QString()) << probe.toStdString();
    EXPECT_EQ(beside, QFileInfo(tmp.filePath("bin/velamor-beside-us")).absoluteFilePath());
    EXPECT_EQ(missing, QString());
    EXPECT_EQ(findProgram(""), QString());
}
