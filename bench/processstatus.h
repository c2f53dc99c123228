#pragma once

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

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
