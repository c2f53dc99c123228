/*
 * Keeps two UUID strings in an INI file and hands them out on each load. Both stored values pass
 * through validOrNew, which raises one shared flag when it has to make a new id, and the file is
 * written only when that flag is up.
 */
#include "app/mainwindow/installationids.h"

#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Sets changed but does not clear it, so one flag can serve several calls. A valid id in capitals
// comes back in lower case without counting as a change.
QString validOrNew(const QString &stored, bool &changed)
{
    // At most 36 ASCII characters: the beacon packet reserves 36 bytes.
    if (stored.size() == 36 && isGuidText(stored.toStdWString())) return stored.toLower();
    changed = true;
    return QString::fromStdWString(newGuidString());
}

} // namespace

QString installationIdsPath()
{
    return QString::fromStdWString(dataRoot()) + QStringLiteral("config/installation-ids.ini");
}

InstallationIds loadInstallationIds(const QString &filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QSettings file(filePath, QSettings::IniFormat);
    bool changed = false;
    InstallationIds ids;
    ids.localClientId = validOrNew(file.value(QStringLiteral("localClientId")).toString(), changed);
    ids.installationId = validOrNew(file.value(QStringLiteral("installationId")).toString(), changed);
    if (changed) {
        file.setValue(QStringLiteral("localClientId"), ids.localClientId);
        file.setValue(QStringLiteral("installationId"), ids.installationId);
        file.sync();
    }
    return ids;
}
