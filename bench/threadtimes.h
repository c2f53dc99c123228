#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <thread>
#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>
#include <string>
#include <vector>

// The processor time of every thread of this process, and the time each waited for a
// processor while it could run (the machine's load, seen from inside): a side that
// "took longer" on a loaded machine may have used no more processor time, only waited
// longer for it. Read from /proc/self/task/*/schedstat (nanoseconds).
struct ThreadTime
{
    std::string name;
    uint64_t cpuNs = 0;
    uint64_t waitNs = 0;
};

using ThreadTimes = std::map<int, ThreadTime>; // by thread id

inline ThreadTimes readThreadTimes()
{
    ThreadTimes times;
    const QDir tasks("/proc/self/task");
    for (const QString &entry : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int tid = entry.toInt(&ok);
        if (!ok) continue;
        QFile stat(tasks.filePath(entry + "/schedstat"));
        QFile comm(tasks.filePath(entry + "/comm"));
        if (!stat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly)) continue; // ended meanwhile
        const QList<QByteArray> fields = stat.readAll().trimmed().split(' ');
        if (fields.size() < 2) continue;
        ThreadTime t;
        t.name = comm.readAll().trimmed().toStdString();
        t.cpuNs = fields[0].toULongLong();
        t.waitNs = fields[1].toULongLong();
        times[tid] = t;
    }
    return times;
}

// Sums, per thread, what each thread used between pairs of snapshots.
class ThreadTimeTally
{
public:
    void add(const ThreadTimes &before, const ThreadTimes &after)
    {
        for (const auto &[tid, end] : after) {
            const auto found = before.find(tid);
            const ThreadTime start = found != before.end() ? found->second : ThreadTime{end.name, 0, 0};
            ThreadTime &sum = m_sums[tid];
            sum.name = end.name;
            sum.cpuNs += end.cpuNs - std::min(end.cpuNs, start.cpuNs);
            sum.waitNs += end.waitNs - std::min(end.waitNs, start.waitNs);
        }
    }
    const std::map<int, ThreadTime> &sums() const { return m_sums; }
    uint64_t totalCpuNs() const
    {
        uint64_t total = 0;
        for (const auto &entry : m_sums) total += entry.second.cpuNs;
        return total;
    }
    uint64_t totalWaitNs() const
    {
        uint64_t total = 0;
        for (const auto &entry : m_sums) total += entry.second.waitNs;
        return total;
    }

private:
    std::map<int, ThreadTime> m_sums;
};

// One line per thread that used at least minMs per unit (a frame) on either side: its
// name and id, then processor and run-queue wait ms per unit on each side; each side
// counts its own units.
inline std::string threadTimeTable(const char *sideA, const ThreadTimeTally &a, double unitsA, const char *sideB,
                                   const ThreadTimeTally &b, double unitsB, double minMs = 0.01)
{
    std::map<int, std::string> names;
    for (const auto &entry : a.sums()) names[entry.first] = entry.second.name;
    for (const auto &entry : b.sums()) names[entry.first] = entry.second.name;
    const auto perA = [unitsA](uint64_t ns) { return double(ns) / 1e6 / std::max(unitsA, 1.0); };
    const auto perB = [unitsB](uint64_t ns) { return double(ns) / 1e6 / std::max(unitsB, 1.0); };
    const auto lookup = [](const ThreadTimeTally &t, int tid) {
        const auto found = t.sums().find(tid);
        return found != t.sums().end() ? found->second : ThreadTime{};
    };
    std::string out;
    char line[256];
    std::snprintf(line, sizeof(line), "    %-22s %9s %9s   %9s %9s   (ms per frame)\n", "thread",
                  (std::string(sideA) + " cpu").c_str(), (std::string(sideB) + " cpu").c_str(), "wait",
                  "wait");
    out += line;
    for (const auto &[tid, name] : names) {
        const ThreadTime ta = lookup(a, tid), tb = lookup(b, tid);
        if (perA(ta.cpuNs) < minMs && perB(tb.cpuNs) < minMs) continue;
        const std::string label = name + " [" + std::to_string(tid) + "]";
        std::snprintf(line, sizeof(line), "    %-22s %9.2f %9.2f   %9.2f %9.2f\n", label.c_str(), perA(ta.cpuNs),
                      perB(tb.cpuNs), perA(ta.waitNs), perB(tb.waitNs));
        out += line;
    }
    std::snprintf(line, sizeof(line), "    %-22s %9.2f %9.2f   %9.2f %9.2f\n", "all threads", perA(a.totalCpuNs()),
                  perB(b.totalCpuNs()), perA(a.totalWaitNs()), perB(b.totalWaitNs()));
    out += line;
    return out;
}

// Waits until the process's other threads are quiet (together under 2 % of one processor
// over a quarter of a second) or limitMs passed: work that loading left behind (the
// texture thread's last uploads, previews) must not fall into the first timed run.
// Returns whether they went quiet.
inline bool waitForQuietThreads(int limitMs)
{
    const int self = int(syscall(SYS_gettid));
    const auto others = [self](const ThreadTimes &times) {
        uint64_t sum = 0;
        for (const auto &entry : times)
            if (entry.first != self) sum += entry.second.cpuNs;
        return sum;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    uint64_t before = others(readThreadTimes());
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const uint64_t now = others(readThreadTimes());
        if (now - std::min(now, before) < 5000000) return true;
        before = now;
    }
    return false;
}
