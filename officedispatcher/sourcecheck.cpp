/*
 * Checks that a source path names a file with content and logs the reason when it does not.
 */
#include "sourcecheck.h"

#include "dispatcherlog.h"

#include <QFileInfo>

bool SourceCheck::usable(const QString &kind, const QString &sourcePath)
{
    const QFileInfo info(sourcePath);
    if (!info.exists() || !info.isFile()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: source file not found: %2").arg(kind, sourcePath));
        return false;
    }
    // Comes second because QFileInfo reports size 0 for a missing file too.
    if (info.size() == 0) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: source file is empty: %2").arg(kind, sourcePath));
        return false;
    }
    return true;
}
