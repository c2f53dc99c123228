/*
 * Opens the INI file under the data root; the path is joined without a separator, so dataRoot()
 * must end with one.
 */
#include "app/common/appsettings.h"

#include "zvrender/foundation/workspacefolders.h"

QString appSettingsPath()
{
    return QString::fromStdWString(dataRoot()) + QStringLiteral("config/ZvShow.ini");
}

std::unique_ptr<QSettings> createAppSettings()
{
    return std::make_unique<QSettings>(appSettingsPath(), QSettings::IniFormat);
}
