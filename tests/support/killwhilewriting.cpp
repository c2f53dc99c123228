#include "killwhilewriting.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;

// A child that is never killed ends by itself: nothing outlives a failed test.
constexpr unsigned kChildLifeSeconds = 300;
constexpr int kReportLimitMs = 120000;
// The child's end of the report pipe, well above what a fresh process has open.
constexpr int kChildReportFd = 200;
constexpr const char *kWriterVariable = "VELAMOR_KILL_WRITER";
constexpr const char *kFolderVariable = "VELAMOR_KILL_FOLDER";
constexpr const char *kReportVariable = "VELAMOR_KILL_REPORT_FD";

std::map<QString, KillWriterFactory> &writers()
{
    static std::map<QString, KillWriterFactory> registered;
    return registered;
}

// The parent's environment with the child's orders; the child needs no display.
std::vector<std::string> childEnvironment(const KillWhileWriting &plan)
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != kWriterVariable && name != kFolderVariable && name != kReportVariable && name != "QT_QPA_PLATFORM")
            result.push_back(text);
    }
    result.push_back(std::string(kWriterVariable) + "=" + plan.writer.toStdString());
    result.push_back(std::string(kFolderVariable) + "=" + plan.folder.toStdString());
    result.push_back(std::string(kReportVariable) + "=" + std::to_string(kChildReportFd));
    result.push_back("QT_QPA_PLATFORM=offscreen");
    return result;
}

// Starts a fresh copy of this program as a writer whose reports come out of the pipe.
// posix_spawn runs nothing of ours between the fork and the exec.
pid_t spawnChild(const KillWhileWriting &plan, int writeEnd)
{
    std::vector<std::string> environment = childEnvironment(plan);
    std::vector<char *> envp;
    for (std::string &entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = QCoreApplication::applicationFilePath().toStdString();
    char *argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kChildReportFd);
    pid_t child = -1;
    const int failed = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

// Waits for the child's next report; false when none came.
bool nextReport(int reports)
{
    pollfd wait{reports, POLLIN, 0};
    char done = 0;
    return poll(&wait, 1, kReportLimitMs) == 1 && read(reports, &done, 1) == 1;
}

QString statusText(int status)
{
    if (WIFEXITED(status)) return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("status %1").arg(status);
}

// One child, killed within its second write. The first child measures how long a write
// takes (between its first two reports); later ones reuse that measure and die during
// the write after their first.
QString killOne(const KillWhileWriting &plan, long long &writeMicros)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return QStringLiteral("no pipe");
    if (pipeEnds[1] == kChildReportFd) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return QStringLiteral("the pipe took the child's report descriptor");
    }
    const pid_t child = spawnChild(plan, pipeEnds[1]);
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return QStringLiteral("no child process");
    }
    QString problem;
    if (!nextReport(pipeEnds[0])) {
        problem = QStringLiteral("the child finished no write");
    } else if (writeMicros == 0) {
        const Clock::time_point first = Clock::now();
        if (!nextReport(pipeEnds[0]))
            problem = QStringLiteral("the child finished only one write");
        else
            writeMicros = std::max<long long>(
                2, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - first).count());
    }
    if (problem.isEmpty()) {
        const int span = int(std::min<long long>(writeMicros, 60000000));
        usleep(useconds_t(QRandomGenerator::global()->bounded(1, span)));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!problem.isEmpty() && !killed)
        problem += QStringLiteral(" (it ended by itself: %1)").arg(statusText(status));
    else if (problem.isEmpty() && !killed)
        problem = QStringLiteral("the child ended by itself (%1)").arg(statusText(status));
    return problem;
}

} // namespace

KillWriter::KillWriter(const char *name, KillWriterFactory factory)
{
    writers()[QString::fromUtf8(name)] = std::move(factory);
}

bool killTestsWanted()
{
    return qEnvironmentVariableIntValue("VELAMOR_KILL_TESTS") == 1;
}

void runKillChildIfAsked()
{
    const QString name = qEnvironmentVariable(kWriterVariable);
    if (name.isEmpty()) return;
    alarm(kChildLifeSeconds);
    const int reports = qEnvironmentVariableIntValue(kReportVariable);
    const auto found = writers().find(name);
    if (found == writers().end()) {
        fprintf(stderr, "no writer is registered as %s\n", qPrintable(name));
        _exit(5);
    }
    const KillWrite write = found->second(qEnvironmentVariable(kFolderVariable));
    if (!write) _exit(6);
    for (int n = 0;; ++n) {
        if (!write(n)) _exit(3);
        const char done = 'w';
        if (::write(reports, &done, 1) != 1) _exit(4);
    }
}

KillReport killWhileWriting(const KillWhileWriting &plan)
{
    KillReport report;
    long long writeMicros = 0;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < plan.kills; ++round) {
        if (round > 0 && round % 50 == 0)
            fprintf(stderr, "%d kills in %.1f s (a write takes %.1f ms)\n", round,
                    std::chrono::duration<double>(Clock::now() - start).count(), double(writeMicros) / 1000);
        QString problem = killOne(plan, writeMicros);
        if (problem.isEmpty()) problem = plan.whole();
        if (!problem.isEmpty()) {
            report.failure = QStringLiteral("kill %1: %2").arg(round + 1).arg(problem);
            return report;
        }
        ++report.kills;
    }
    return report;
}

} // namespace testenv
