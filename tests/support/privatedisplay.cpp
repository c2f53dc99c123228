/*
 * Runs an Xvfb server as a child process for as long as its owning object lives. Launching forks
 * and execs the server, then blocks until it reports its display number through a pipe; that
 * number becomes the display name. The process id is the only state kept: a positive value means
 * there is a child that must still be killed and reaped.
 */
#include "support/privatedisplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

namespace {

// Xvfb reads its keyboard map through xkbcomp; a loaded machine may take seconds.
constexpr int kStartLimitMs = 60000;

// The display number Xvfb writes once it accepts connections, or an empty string.
std::string readDisplay(int fd)
{
    std::string text;
    for (;;) {
        pollfd ready = {fd, POLLIN, 0};
        const int polled = poll(&ready, 1, kStartLimitMs);
        // A signal only interrupts the wait, so it starts again with the full limit; a timeout
        // gives 0 and ends in the empty string below.
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return std::string();
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::string();
        text.append(buffer, size_t(got));
        // The number may arrive in pieces: "9" and then "9\n" give "99". Without a newline, more
        // than 16 characters cannot be a display number and end the reading.
        const size_t end = text.find('\n');
        if (end != std::string::npos) return text.substr(0, end);
        if (text.size() > 16) return std::string();
    }
}

} // namespace

PrivateDisplay::~PrivateDisplay()
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool PrivateDisplay::start(const std::vector<std::string> &screens)
{
    const std::string display = launch(screens);
    if (display.empty()) return false;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("XAUTHORITY");
    return true;
}

std::string PrivateDisplay::startForOthers(const std::vector<std::string> &screens)
{
    return launch(screens);
}

bool PrivateDisplay::killServer()
{
    if (m_pid <= 0) return false;
    kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The process has been reaped, so its id may be reused; forgetting it keeps the destructor
    // from signalling a stranger.
    m_pid = -1;
    return true;
}

std::string PrivateDisplay::launch(const std::vector<std::string> &screens)
{
    // Everything exec needs is made before fork.
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", "", "-noreset", "-nolisten", "tcp"};
    const std::vector<std::string> sizes = screens.empty() ? std::vector<std::string>{"1920x1080x24"} : screens;
    for (size_t i = 0; i < sizes.size(); ++i) {
        arguments.push_back("-screen");
        arguments.push_back(std::to_string(i));
        arguments.push_back(sizes[i]);
    }
    char fdText[16] = {};
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(argument.data());
    // The descriptor's number is known only in the child, which writes it into this buffer after
    // fork. The other pointers lead into the strings of arguments, which must not change from here
    // on.
    argv[2] = fdText;
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::string();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return std::string();
    }
    if (pid == 0) {
        // The server goes with the test program, however that ends (a crash, a kill).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal will come; a changed parent
        // id reveals that.
        if (getppid() != parent) _exit(127);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        // Only the pipe's write end crosses exec, as the descriptor Xvfb reports on.
        const int reportFd = fcntl(pipeFds[1], F_DUPFD, 3);
        if (reportFd < 0) _exit(127);
        std::snprintf(fdText, sizeof fdText, "%d", reportFd);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With the parent's copy of the write end closed, a child that dies early shows up as end of
    // file instead of a full timeout.
    close(pipeFds[1]);
    m_pid = pid;
    const std::string display = readDisplay(pipeFds[0]);
    close(pipeFds[0]);
    if (display.empty() || display.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "A private X server did not start; the tests share DISPLAY\n");
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return std::string();
    }
    return ":" + display;
}

} // namespace testenv
