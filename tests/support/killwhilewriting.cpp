#include "killwhilewriting.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <atomic>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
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
constexpr char kFileRenamed = 'r';
// A spawn the machine could not make for a moment is tried again, for up to a minute.
constexpr int kSpawnAttempts = 60;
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

// Waits for a report of one of the kinds, passing over the others; 0 when none came.
char awaitReport(int reports, std::initializer_list<char> kinds)
{
    for (char report = nextReport(reports); report != 0; report = nextReport(reports))
        if (std::find(kinds.begin(), kinds.end(), report) != kinds.end()) return report;
    return 0;
}

bool awaitReport(int reports, char kind)
{
    return awaitReport(reports, {kind}) == kind;
}

// Whether the file of the write the child was in had been renamed into place, or the
// write had finished: its report is in the pipe.
bool fileWasInPlace(int reports)
{
    char bytes[64];
    for (;;) {
        const ssize_t got = read(reports, bytes, sizeof bytes);
        if (got <= 0) return false;
        for (const char report : {kFileRenamed, kWriteDone})
            if (std::find(bytes, bytes + got, report) != bytes + got) return true;
    }
}

// A machine short of processes refuses a fork for a moment (EAGAIN): try again.
pid_t spawnChildRetrying(const KillWhileWriting &plan, int writeEnd)
{
    for (int attempt = 1;; ++attempt) {
        const pid_t child = spawnChild(plan, writeEnd);
        if (child >= 0 || attempt == kSpawnAttempts) return child;
        fprintf(stderr, "spawning a writer failed (attempt %d); trying again\n", attempt);
        sleep(1);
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
    const pid_t child = spawnChildRetrying(plan, pipeEnds[1]);
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return QStringLiteral("no child process after %1 attempts").arg(kSpawnAttempts);
    }
    QString problem;
    if (!awaitReport(pipeEnds[0], kWriteDone)) problem = QStringLiteral("the child finished no write");
    if (problem.isEmpty() && spanMicros == 0) {
        long long shortest = std::numeric_limits<long long>::max();
        for (int measured = 0; problem.isEmpty() && measured < kMeasuredWrites; ++measured) {
            if (!awaitReport(pipeEnds[0], kFolderTouched)) {
                problem = QStringLiteral("the child's write changed nothing in its folder");
            } else {
                // The span runs to the file's rename; a writer that renames nothing into
                // the folder is measured to the end of its write.
                const Clock::time_point touched = Clock::now();
                const char end = awaitReport(pipeEnds[0], {kFileRenamed, kWriteDone});
                const Clock::time_point ended = Clock::now();
                if (end == 0 || (end == kFileRenamed && !awaitReport(pipeEnds[0], kWriteDone)))
                    problem = QStringLiteral("the child finished only %1 writes").arg(measured + 1);
                else
                    shortest = std::min<long long>(
                        shortest, std::chrono::duration_cast<std::chrono::microseconds>(ended - touched).count());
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
    inside = problem.isEmpty() && !fileWasInPlace(pipeEnds[0]);
    close(pipeEnds[0]);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!problem.isEmpty() && !killed)
        problem += QStringLiteral(" (it ended by itself: %1)").arg(statusText(status));
    else if (problem.isEmpty() && !killed)
        problem = QStringLiteral("the child ended by itself (%1)").arg(statusText(status));
    return problem;
}

// In the child: the first change of the watched folder while a write is armed (the
// file's opening), and the first file renamed into it (the file in place), are reported
// at once, from the signal the folder's inotify descriptor raises. The kernel queues the
// event inside the rename itself, so the report leaves before the writer goes on.
std::atomic<bool> childArmed{false};
std::atomic<bool> childAwaitsRename{false};
int childWatchFd = -1;
int childReportFd = -1;

void sendReport(char kind)
{
    [[maybe_unused]] const ssize_t written = ::write(childReportFd, &kind, 1);
}

void onFolderChanged(int)
{
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = read(childWatchFd, events, sizeof events);
        if (got <= 0) return;
        if (childArmed.exchange(false)) sendReport(kFolderTouched);
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            if ((event->mask & IN_MOVED_TO) && childAwaitsRename.exchange(false)) sendReport(kFileRenamed);
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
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
        childAwaitsRename.store(true);
        childArmed.store(true);
        if (!write(n)) _exit(3);
        childArmed.store(false);
        childAwaitsRename.store(false);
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
            fprintf(stderr, "%d kills in %.1f s (a file takes %.1f ms from its opening to its rename; %d kills in between)\n", round,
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
    fprintf(stderr, "%d kills, %d of them between the file's opening and its rename\n", report.kills, report.insideWrite);
    return report;
}

} // namespace testenv
