/*
 * Joins a name to the user's runtime folder, falling back to the temporary folder when Qt reports
 * none.
 */
#include "userruntimepath.h"

#include <QDir>
#include <QStandardPaths>

QString userRuntimePath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + "/" + name;
}

QString daemonControlSocketPath() { return userRuntimePath("VelamorDaemonServer"); }
