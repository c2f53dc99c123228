#include "killwhilewriting.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <atomic>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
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
constexpr const char *kWatchVariable = "VELAMOR_KILL_WATCH";
constexpr char kWriteDone = 'w';
constexpr char kFolderTouched = 'b';
// Writes of the first child whose folder spans are measured.
constexpr int kMeasuredWrites = 3;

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
        if (name != kWriterVariable && name != kFolderVariable && name != kReportVariable && name != kWatchVariable
            && name != "QT_QPA_PLATFORM")
            result.push_back(text);
    }
    result.push_back(std::string(kWriterVariable) + "=" + plan.writer.toStdString());
    result.push_back(std::string(kFolderVariable) + "=" + plan.folder.toStdString());
    result.push_back(std::string(kWatchVariable) + "=" + (plan.watch.isEmpty() ? plan.folder : plan.watch).toStdString());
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

// The child's next report byte, or 0 when none came.
char nextReport(int reports)
{
    pollfd wait{reports, POLLIN, 0};
    char report = 0;
    return poll(&wait, 1, kReportLimitMs) == 1 && read(reports, &report, 1) == 1 ? report : 0;
}

// Waits for a report of that kind, passing over the others; false when none came.
bool awaitReport(int reports, char kind)
{
    for (char report = nextReport(reports); report != 0; report = nextReport(reports))
        if (report == kind) return true;
    return false;
}

// Whether the child had finished the write it was in: its report is in the pipe.
bool finishedAnotherWrite(int reports)
{
    char bytes[64];
    for (;;) {
        const ssize_t got = read(reports, bytes, sizeof bytes);
        if (got <= 0) return false;
        if (std::find(bytes, bytes + got, kWriteDone) != bytes + got) return true;
    }
}

QString statusText(int status)
{
    if (WIFEXITED(status)) return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("status %1").arg(status);
}

// One child, killed within the file writing of its second write (the first child's:
// after the writes it measures). The first child measures how long a write takes from
// its first change of the folder to its end; later ones reuse that measure.
QString killOne(const KillWhileWriting &plan, long long &spanMicros, bool &inside)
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
    if (!awaitReport(pipeEnds[0], kWriteDone)) problem = QStringLiteral("the child finished no write");
    if (problem.isEmpty() && spanMicros == 0) {
        long long shortest = std::numeric_limits<long long>::max();
        for (int measured = 0; problem.isEmpty() && measured < kMeasuredWrites; ++measured) {
            if (!awaitReport(pipeEnds[0], kFolderTouched)) {
                problem = QStringLiteral("the child's write changed nothing in its folder");
            } else {
                const Clock::time_point touched = Clock::now();
                if (!awaitReport(pipeEnds[0], kWriteDone))
                    problem = QStringLiteral("the child finished only %1 writes").arg(measured + 1);
                else
                    shortest = std::min<long long>(
                        shortest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - touched).count());
            }
        }
        if (problem.isEmpty()) spanMicros = std::max<long long>(2, shortest);
    }
    if (problem.isEmpty() && !awaitReport(pipeEnds[0], kFolderTouched))
        problem = QStringLiteral("the child's write changed nothing in its folder");
    if (problem.isEmpty()) {
        const int span = int(std::min<long long>(spanMicros, 60000000));
        usleep(useconds_t(QRandomGenerator::global()->bounded(1, std::max(2, span))));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    inside = problem.isEmpty() && !finishedAnotherWrite(pipeEnds[0]);
    close(pipeEnds[0]);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!problem.isEmpty() && !killed)
        problem += QStringLiteral(" (it ended by itself: %1)").arg(statusText(status));
    else if (problem.isEmpty() && !killed)
        problem = QStringLiteral("the child ended by itself (%1)").arg(statusText(status));
    return problem;
}

// In the child: a change of the watched folder while a write is armed reports the
// moment at once, from the signal the folder's inotify descriptor raises.
std::atomic<bool> childArmed{false};
int childWatchFd = -1;
int childReportFd = -1;

void onFolderChanged(int)
{
    int pending = 0;
    if (!childArmed.load() || ioctl(childWatchFd, FIONREAD, &pending) != 0 || pending <= 0) return;
    childArmed.store(false);
    const char touched = kFolderTouched;
    [[maybe_unused]] const ssize_t written = ::write(childReportFd, &touched, 1);
}

// Events of the finished write are read away, so that only the next one's count.
void drainFolderEvents()
{
    char events[4096];
    while (childWatchFd >= 0 && read(childWatchFd, events, sizeof events) > 0) {
    }
}

bool watchFolder(const QString &folder)
{
    childWatchFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (childWatchFd < 0) return false;
    if (inotify_add_watch(childWatchFd, folder.toLocal8Bit().constData(),
                          IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE)
        < 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onFolderChanged;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGIO, &action, nullptr) != 0) return false;
    return fcntl(childWatchFd, F_SETOWN, getpid()) == 0
           && fcntl(childWatchFd, F_SETFL, fcntl(childWatchFd, F_GETFL) | O_ASYNC) == 0;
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
    childReportFd = reports;
    if (!watchFolder(qEnvironmentVariable(kWatchVariable))) {
        fprintf(stderr, "cannot watch %s\n", qPrintable(qEnvironmentVariable(kWatchVariable)));
        _exit(7);
    }
    for (int n = 0;; ++n) {
        drainFolderEvents();
        childArmed.store(true);
        if (!write(n)) _exit(3);
        childArmed.store(false);
        const char done = kWriteDone;
        if (::write(reports, &done, 1) != 1) _exit(4);
    }
}

KillReport killWhileWriting(const KillWhileWriting &plan)
{
    KillReport report;
    long long spanMicros = 0;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < plan.kills; ++round) {
        if (round > 0 && round % 50 == 0)
            fprintf(stderr, "%d kills in %.1f s (a file takes %.1f ms to write; %d kills inside a write)\n", round,
                    std::chrono::duration<double>(Clock::now() - start).count(), double(spanMicros) / 1000,
                    report.insideWrite);
        bool inside = false;
        QString problem = killOne(plan, spanMicros, inside);
        if (problem.isEmpty()) problem = plan.whole();
        if (!problem.isEmpty()) {
            report.failure = QStringLiteral("kill %1: %2").arg(round + 1).arg(problem);
            return report;
        }
        ++report.kills;
        if (inside) ++report.insideWrite;
    }
    fprintf(stderr, "%d kills, %d of them inside the file's writing\n", report.kills, report.insideWrite);
    return report;
}

} // namespace testenv
