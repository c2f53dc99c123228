/*
 * Leaves a text file with a stack trace when a fatal signal ends the process.
 * installCrashHandler() prepares the folder path, the unwinder and a separate signal stack before
 * it registers onFatalSignal(). The handler then works from those static values and local buffers,
 * without allocating, and finally hands the signal back to its default action.
 */
#include "app/mainwindow/crashhandler.h"

#include <QDir>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Everything the handler touches is made before a signal can arrive: it may only call
// async-signal-safe functions.
char s_folder[4096];
// Registered with the kernel by address, so it must not be resized or freed once the handler is
// installed.
std::vector<char> s_altStack;
const int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Needs at < cap. Text that does not fit is cut, the result stays terminated, and the returned
// position lets calls be chained.
size_t appendText(char *out, size_t at, size_t cap, const char *text)
{
    while (*text && at + 1 < cap) out[at++] = *text++;
    out[at] = '\0';
    return at;
}

size_t appendNumber(char *out, size_t at, size_t cap, long long value)
{
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    // Negating as unsigned also handles the smallest long long, whose positive value does not fit
    // the signed type.
    unsigned long long v = negative ? 0ull - (unsigned long long)value : (unsigned long long)value;
    do {
        // Digits come out last first: 407 is stored as 7, 0, 4 and copied back in reverse.
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 23);
    if (negative && at + 1 < cap) out[at++] = '-';
    while (n > 0 && at + 1 < cap) out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

void writeText(int fd, const char *text)
{
    size_t left = strlen(text);
    while (left > 0) {
        // write() may take only part of the text, so the loop goes on with the rest and gives up
        // on an error.
        const ssize_t written = write(fd, text, left);
        if (written <= 0) return;
        text += written;
        left -= size_t(written);
    }
}

void onFatalSignal(int signal)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Holds a folder of up to 4095 bytes plus the file name, which needs far fewer than the 104
    // left.
    char path[4200];
    size_t at = appendText(path, 0, sizeof path, s_folder);
    at = appendText(path, at, sizeof path, "crash-");
    at = appendNumber(path, at, sizeof path, now.tv_sec);
    at = appendText(path, at, sizeof path, "-");
    at = appendNumber(path, at, sizeof path, getpid());
    appendText(path, at, sizeof path, ".txt");
    // O_EXCL refuses an existing file rather than overwriting it, and 0600 lets only the owner
    // read the trace.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[128];
        size_t n = appendText(line, 0, sizeof line, "Velamor crashed: signal ");
        n = appendNumber(line, n, sizeof line, signal);
        n = appendText(line, n, sizeof line, " (");
        n = appendText(line, n, sizeof line, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
        n = appendText(line, n, sizeof line, ") at ");
        n = appendNumber(line, n, sizeof line, now.tv_sec);
        appendText(line, n, sizeof line, " seconds since 1970 (UTC)\nStack:\n");
        writeText(fd, line);
        void *frames[128];
        const int count = backtrace(frames, 128);
        // Writes straight to the descriptor; backtrace_symbols() would allocate its result with
        // malloc().
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    // End the way the signal would have ended the process.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // The signal is blocked while its handler runs, so the default action takes effect when this
    // function returns.
    raise(signal);
}

} // namespace

bool installCrashHandler(const QString &folder)
{
    // A second call keeps the first folder. The flag is set only at the end, so a failed attempt
    // can be repeated.
    static bool installed = false;
    if (installed) return true;
    const QString clean = QDir::cleanPath(folder);
    if (!QDir().mkpath(clean)) return false;
    const QByteArray path = QFile::encodeName(clean + QLatin1Char('/'));
    if (size_t(path.size()) >= sizeof s_folder) return false;
    memcpy(s_folder, path.constData(), size_t(path.size()) + 1);

    // Loads the unwinder now: the first backtrace() may allocate, which a handler must not.
    void *warm[1];
    backtrace(warm, 1);

    // A stack of its own, so that a stack overflow still leaves a trace.
    s_altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack{};
    stack.ss_sp = s_altStack.data();
    stack.ss_size = s_altStack.size();
    // Applies to the calling thread only.
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK selects the separate stack; SA_RESETHAND keeps the same fault inside the handler
    // from entering it again.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    installed = true;
    return true;
}
