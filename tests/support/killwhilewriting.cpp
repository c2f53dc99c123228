#include "killwhilewriting.h"

#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;

// A child that is never killed ends by itself: nothing outlives a failed test.
constexpr unsigned kChildLifeSeconds = 300;
constexpr int kReportLimitMs = 120000;

[[noreturn]] void runChild(const KillWhileWriting &plan, int reports)
{
    alarm(kChildLifeSeconds);
    for (int n = 0;; ++n) {
        if (!plan.write(n)) _exit(3);
        const char done = 'w';
        if (::write(reports, &done, 1) != 1) _exit(4);
    }
}

// Waits for the child's next report; false when none came.
bool nextReport(int reports)
{
    pollfd wait{reports, POLLIN, 0};
    char done = 0;
    return poll(&wait, 1, kReportLimitMs) == 1 && read(reports, &done, 1) == 1;
}

// One child, killed within its second write. The first child measures how long a write
// takes (between its first two reports); later ones reuse that measure and die during
// the write after their first.
QString killOne(const KillWhileWriting &plan, long long &writeMicros)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child < 0) return QStringLiteral("no fork");
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(plan, pipeEnds[1]);
    }
    close(pipeEnds[1]);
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
    if (problem.isEmpty() && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        problem = QStringLiteral("the child ended by itself (status %1)").arg(status);
    return problem;
}

} // namespace

bool killTestsWanted()
{
    return qEnvironmentVariableIntValue("VELAMOR_KILL_TESTS") == 1;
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
