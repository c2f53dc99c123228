#pragma once

#include <QByteArray>
#include <QFile>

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
