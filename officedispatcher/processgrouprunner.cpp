#include "processgrouprunner.h"

#include <QByteArray>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything the child needs is made before fork: after it only async-signal-safe calls.
struct ChildLaunch
{
    QByteArray program;
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    QByteArray outputFile;
};

void killGroup(pid_t group) { kill(-group, SIGKILL); }

// The group being waited for, so that a converter told to stop takes the suite with it.
volatile sig_atomic_t runningGroup = 0;

void stopGroupAndDie(int signalNumber)
{
    if (runningGroup > 0) kill(-pid_t(runningGroup), SIGKILL);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Installed only while a suite runs; the previous handlers come back afterwards. The stop
// signals stay blocked from before fork until the child's group is known, so that a stop
// arriving in between still reaches the group.
class StopSignals
{
public:
    StopSignals()
    {
        sigset_t stops;
        sigemptyset(&stops);
        for (int signalNumber : kSignals) sigaddset(&stops, signalNumber);
        pthread_sigmask(SIG_BLOCK, &stops, &m_previousMask);
        m_blockedMask = m_previousMask;
        for (int signalNumber : kSignals) sigaddset(&m_blockedMask, signalNumber);
        struct sigaction action = {};
        action.sa_handler = &stopGroupAndDie;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &action, &m_previous[i]);
    }
    ~StopSignals()
    {
        pthread_sigmask(SIG_SETMASK, &m_blockedMask, nullptr);
        for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &m_previous[i], nullptr);
        runningGroup = 0;
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // From here a stop kills the group; one that came meanwhile is delivered now.
    void arm(pid_t group)
    {
        runningGroup = group;
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    const sigset_t &previousMask() const { return m_previousMask; }

private:
    static constexpr int kCount = 3;
    static constexpr int kSignals[kCount] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction m_previous[kCount];
    sigset_t m_previousMask;
    sigset_t m_blockedMask;
};

[[noreturn]] void execChild(const ChildLaunch &launch, pid_t parent, const sigset_t &mask)
{
    setpgid(0, 0);
    // A converter killed by its caller takes the suite's launcher with it; one that is
    // already gone gets no suite at all.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(launch.outputFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execv(launch.program.constData(), launch.argv.data());
    _exit(127);
}

} // namespace

ProcessGroupRunner::Result ProcessGroupRunner::run(const QString &program, const QStringList &arguments,
                                                   const QString &outputFile, int timeoutMs)
{
    ChildLaunch launch;
    launch.program = program.toLocal8Bit();
    launch.storage.push_back(launch.program);
    for (const QString &argument : arguments) launch.storage.push_back(argument.toLocal8Bit());
    for (QByteArray &entry : launch.storage) launch.argv.push_back(entry.data());
    launch.argv.push_back(nullptr);
    launch.outputFile = outputFile.toLocal8Bit();

    Result result;
    StopSignals stopSignals;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) execChild(launch, parent, stopSignals.previousMask());
    setpgid(pid, pid); // also here, so that the group exists before any kill below
    stopSignals.arm(pid);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) {
            killGroup(pid);
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            killGroup(pid);
            waitpid(pid, &status, 0);
            result.outcome = Outcome::TimedOut;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    killGroup(pid);
    result.outcome = Outcome::Finished;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
