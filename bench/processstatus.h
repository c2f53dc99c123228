#pragma once

#include <QByteArray>
#include <QFile>

#include <sched.h>
#include <sys/resource.h>

#include <utility>

// A field of /proc/self/status: kB for VmHWM and VmRSS, a count for Threads; 0 when absent.
inline double processStatusField(const char *name)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').front().toDouble();
    return 0;
}

// The machine's one-minute load average, or -1 when /proc/loadavg cannot be read.
inline double machineLoadAverage()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const double load = file.readAll().split(' ').front().toDouble(&ok);
    return ok ? load : -1;
}

// The processor time this process has used, user and system, in ms.
inline double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Processor time of the processors this process may run on, from /proc/stat, in clock
// ticks: what the hypervisor took from them (steal) and in all. On a virtual machine whose
// host is busy, a processor the guest sees as idle is still taken away for milliseconds at
// a time; the load average does not show it, and it lengthens every wake-up.
inline std::pair<double, double> processorStealSample()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const bool known = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
    QFile file("/proc/stat");
    if (!file.open(QIODevice::ReadOnly)) return {0, 0};
    double steal = 0, total = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        const int cpu = fields[0].mid(3).toInt(&ok);
        if (!ok || fields.size() < 9 || cpu < 0 || cpu >= CPU_SETSIZE || (known && !CPU_ISSET(cpu, &allowed))) continue;
        // user, nice, system, idle, iowait, irq, softirq, steal
        for (int i = 1; i <= 8; ++i) total += fields[i].toDouble();
        steal += fields[8].toDouble();
    }
    return {steal, total};
}

// The share of those processors' time, in percent, that the hypervisor took between two
// samples; -1 when nothing was counted.
inline double stolenPercent(const std::pair<double, double> &before, const std::pair<double, double> &after)
{
    const double total = after.second - before.second;
    return total > 0 ? 100.0 * (after.first - before.first) / total : -1;
}
