#pragma once

#include <QSettings>

#include <memory>

// The program's INI settings, config/ZvShow.ini under the data root. Each caller gets
// its own object; dropping it writes what was changed.
std::unique_ptr<QSettings> createAppSettings();
QString appSettingsPath();
