#include "killwhilewriting.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>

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

QString killOne(const KillWhileWriting &plan)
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
    } else {
        const Clock::time_point first = Clock::now();
        if (!nextReport(pipeEnds[0])) {
            problem = QStringLiteral("the child finished only one write");
        } else {
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - first).count();
            const int span = int(std::min<long long>(std::max<long long>(2, took), 60000000));
            usleep(useconds_t(QRandomGenerator::global()->bounded(1, span)));
        }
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

KillReport killWhileWriting(const KillWhileWriting &plan)
{
    KillReport report;
    for (int round = 0; round < plan.kills; ++round) {
        QString problem = killOne(plan);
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
