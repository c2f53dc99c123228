#include "spawnedprogram.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Without a process descriptor (kernels before 5.3) the end is looked for this often.
constexpr int kReapPollMs = 10;

void closeFd(int &fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// At most this much is read from a pipe per look: a program that writes as fast as it is
// read must not keep the reader in one call past its time limit and output cap.
constexpr int kReadPerLook = 256 * 1024;

// Reads what a pipe holds now, up to kReadPerLook; false at its end (or on an error).
bool readAvailable(int fd, QByteArray &into, int limit)
{
    char buffer[16384];
    for (int taken = 0; taken < kReadPerLook;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            taken += static_cast<int>(got);
            if (limit < 0)
                into.append(buffer, static_cast<int>(got));
            else if (into.size() < limit)
                into.append(buffer, static_cast<int>(std::min<ssize_t>(got, limit - into.size())));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

} // namespace

SpawnedProgram::~SpawnedProgram()
{
    if (m_pid > 0 && !m_reaped) kill();
    closePipes();
    closeFd(m_pidFd);
}

void SpawnedProgram::closePipes()
{
    closeFd(m_out);
    closeFd(m_err);
}

bool SpawnedProgram::start(const QString &program, const QStringList &arguments)
{
    if (m_pid > 0) return false;
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> texts{path};
    for (const QString &argument : arguments) texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own group, so that stopping it also stops what it started (an office suite
    // under the converter); signals as a freshly started program expects them.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (failed != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return false;
    }
    m_pid = pid;
    m_out = out[0];
    m_err = err[0];
    ::fcntl(m_out, F_SETFL, ::fcntl(m_out, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_err, F_SETFL, ::fcntl(m_err, F_GETFL) | O_NONBLOCK);
#ifdef SYS_pidfd_open
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
    return true;
}

bool SpawnedProgram::reap(bool block)
{
    if (m_reaped) return true;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
        if (done == m_pid) {
            m_status = status;
            m_reaped = true;
            return true;
        }
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) {
            // Reaped elsewhere (SIGCHLD ignored): gone, with no exit code to tell.
            m_status = -1;
            m_reaped = true;
            return true;
        }
        return false;
    }
}

bool SpawnedProgram::waitForOutput(int timeoutMs, QByteArray &output, QByteArray &errors, int errorLimit)
{
    if (m_pid <= 0) return true;
    pollfd fds[3];
    nfds_t count = 0;
    const int outAt = m_out >= 0 ? static_cast<int>(count++) : -1;
    if (outAt >= 0) fds[outAt] = {m_out, POLLIN, 0};
    const int errAt = m_err >= 0 ? static_cast<int>(count++) : -1;
    if (errAt >= 0) fds[errAt] = {m_err, POLLIN, 0};
    const int endAt = m_pidFd >= 0 && !m_reaped ? static_cast<int>(count++) : -1;
    if (endAt >= 0) fds[endAt] = {m_pidFd, POLLIN, 0};
    const int wait = m_pidFd >= 0 || m_reaped ? timeoutMs : std::min(timeoutMs, kReapPollMs);
    // With nothing to watch (both outputs closed, no process descriptor) this only sleeps.
    ::poll(fds, count, std::max(wait, 0));
    if (outAt >= 0 && (fds[outAt].revents & (POLLIN | POLLHUP | POLLERR)) && !readAvailable(m_out, output, -1))
        closeFd(m_out);
    if (errAt >= 0 && (fds[errAt].revents & (POLLIN | POLLHUP | POLLERR)) &&
        !readAvailable(m_err, errors, errorLimit))
        closeFd(m_err);
    if (!reap(false)) return false;
    // Ended: what it wrote before its end is in the pipes already. Pipes that something
    // it started still holds open are not waited for.
    if (m_out >= 0) readAvailable(m_out, output, -1);
    if (m_err >= 0) readAvailable(m_err, errors, errorLimit);
    closePipes();
    return true;
}

void SpawnedProgram::kill()
{
    if (m_pid <= 0 || m_reaped) return;
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    reap(true);
}

bool SpawnedProgram::succeeded() const { return m_reaped && m_status >= 0 && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0; }
