#include "processgrouprunner.h"

#include <QByteArray>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything the children need is made before fork: after it only async-signal-safe calls.
struct ChildLaunch
{
    QByteArray program;
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    QByteArray outputFile;
    QByteArray cleanupFolder;
    std::vector<char *> removeArgv;
};

void killGroup(pid_t group) { kill(-group, SIGKILL); }

void quietStandardStreams()
{
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) return;
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
}

// Waits for one byte on readEnd; false when the other side went away first.
bool awaitByte(int readEnd)
{
    char byte = 0;
    ssize_t got = 0;
    do {
        got = read(readEnd, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
}

// The suite starts only once its watcher exists (the go byte), so that no moment is
// left in which a killed converter would leave it running unwatched.
[[noreturn]] void execSuite(const ChildLaunch &launch, pid_t parent, int goRead, int goWrite)
{
    setpgid(0, 0);
    close(goWrite);
    // A converter that is gone gets no suite at all.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent || !awaitByte(goRead)) _exit(127);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(launch.outputFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execv(launch.program.constData(), launch.argv.data());
    _exit(127);
}

// A small process of its own that outlives the converter: when the converter ends
// without saying that the run is over (killed, even with SIGKILL, or stopped by a
// signal), it kills the suite's group and removes the run's temporary folder. It holds
// none of the converter's streams, so the caller's pipe closes with the converter.
[[noreturn]] void watchGroup(int readEnd, int writeEnd, int goWrite, pid_t group, const ChildLaunch &launch)
{
    close(writeEnd);
    close(goWrite);
    quietStandardStreams();
    setpgid(0, 0);
    if (awaitByte(readEnd)) _exit(0);
    killGroup(group);
    if (launch.cleanupFolder.isEmpty()) _exit(0);
    const timespec settle = {0, 200 * 1000 * 1000}; // the killed suite lets go of its files
    nanosleep(&settle, nullptr);
    execv("/bin/rm", launch.removeArgv.data());
    _exit(0);
}

} // namespace

ProcessGroupRunner::Result ProcessGroupRunner::run(const QString &program, const QStringList &arguments,
                                                   const QString &outputFile, int timeoutMs,
                                                   const QString &cleanupFolder)
{
    ChildLaunch launch;
    launch.program = program.toLocal8Bit();
    launch.storage.push_back(launch.program);
    for (const QString &argument : arguments) launch.storage.push_back(argument.toLocal8Bit());
    for (QByteArray &entry : launch.storage) launch.argv.push_back(entry.data());
    launch.argv.push_back(nullptr);
    launch.outputFile = outputFile.toLocal8Bit();
    launch.cleanupFolder = cleanupFolder.toLocal8Bit();
    static char rm[] = "rm", force[] = "-rf", endOfOptions[] = "--";
    launch.removeArgv = {rm, force, endOfOptions, launch.cleanupFolder.data(), nullptr};

    Result result;
    int watch[2];
    int go[2];
    if (pipe2(watch, O_CLOEXEC) != 0) return result;
    if (pipe2(go, O_CLOEXEC) != 0) {
        close(watch[0]);
        close(watch[1]);
        return result;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) execSuite(launch, parent, go[0], go[1]);
    close(go[0]);
    if (pid < 0) {
        for (int fd : {watch[0], watch[1], go[1]}) close(fd);
        return result;
    }
    setpgid(pid, pid); // also here, so that the group exists before any kill below
    const pid_t watcher = fork();
    if (watcher == 0) watchGroup(watch[0], watch[1], go[1], pid, launch);
    close(watch[0]);
    // Without a watcher the suite does not start (its go pipe closes unwritten).
    const char go1 = 1;
    if (watcher < 0 || write(go[1], &go1, 1) != 1) killGroup(pid);
    close(go[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.outcome = Outcome::Finished;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (done < 0) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            killGroup(pid);
            waitpid(pid, &status, 0);
            result.outcome = Outcome::TimedOut;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Helpers the suite left in its group go too; then the watcher is told the run is over.
    killGroup(pid);
    const char over = 1;
    if (write(watch[1], &over, 1) != 1) killGroup(pid);
    close(watch[1]);
    if (watcher > 0) waitpid(watcher, nullptr, 0);
    return result;
}
