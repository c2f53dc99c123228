/*
 * Appends time-stamped lines to a log file per day. One mutex guards both the root folder and the
 * writing, so threads of this process take turns and a root change never falls in the middle of a
 * line.
 */
#include "debuglog.h"

#include "stringconversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

std::mutex &logMutex()
{
    // Made on first use, so logging also works while other statics are still being constructed.
    static std::mutex m;
    return m;
}

// Guarded by logMutex.
std::string &logRoot()
{
    static std::string root;
    return root;
}

} // namespace

std::string debugLogFileName(int year, int month, int day)
{
    return "log/Debug_" + std::to_string(year) + "_" + std::to_string(month) + "_" + std::to_string(day) + ".txt";
}

void setDebugLogRoot(const std::wstring &root)
{
    std::lock_guard<std::mutex> lock(logMutex());
    logRoot() = wideToUtf8(root);
}

void WriteDebugLog(const std::string &text)
{
    std::lock_guard<std::mutex> lock(logMutex());

    // The stamp is taken inside the lock, so a file's lines are in time order.
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const long micros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000);
    // localtime_r fills our own struct; the same struct gives stamp and file name, so a line near
    // midnight lands in the file of its stamped day.
    std::tm local{};
    localtime_r(&secs, &local);

    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02dT%02d:%02d:%02d.%06ld] ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, micros);
    const std::string path =
        logRoot() + debugLogFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);

    const std::string line = stamp + text + "\n";
    // O_APPEND keeps whole lines together even when another process writes the same file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // Folders are not created here: without the "log" folder the open fails and the line is lost.
    if (fd < 0) return;
    const char *p = line.data();
    size_t left = line.size();
    while (left > 0) {
        // A write may take only part of the line, so the loop goes on with the rest.
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
}
