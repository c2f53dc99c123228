#include "processlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

char stateOf(const QString &pidFolder)
{
    QFile stat(pidFolder + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) return '?';
    // "pid (comm) S ...": the name may hold spaces and brackets, the state follows the last ")".
    const QByteArray line = stat.read(4096);
    const int close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

} // namespace

bool listProcesses(QList<ProcessEntry> &entries)
{
    entries.clear();
    QDir proc("/proc");
    if (!proc.exists()) return false;
    for (const QString &folder : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = folder.toLongLong(&isPid);
        if (!isPid) continue;
        const QString path = proc.filePath(folder);
        // The executable's own name: "comm" is cut at 15 characters.
        QString exe = QFile::symLinkTarget(path + "/exe");
        if (exe.isEmpty()) continue;
        exe.remove(QLatin1String(" (deleted)"));
        entries.append({pid, QFileInfo(exe).fileName(), stateOf(path)});
    }
    return true;
}
