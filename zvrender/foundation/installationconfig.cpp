/*
 * Loads the login and lock-screen values from an ini file on first use and hands out the same
 * object afterwards.
 */
#include "installationconfig.h"

#include "workspacefolders.h"

#include <QSettings>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

const InstallationConfig &InstallationConfig::instance()
{
    // Read once per program folder; the references handed out stay valid.
    static std::mutex mutex;
    // The map holds pointers, so a new entry does not move the objects already handed out.
    static std::map<std::wstring, std::unique_ptr<const InstallationConfig>> configs;
    const std::wstring path = programDir() + L"../resource/config/installation.ini";
    std::lock_guard<std::mutex> lock(mutex);
    // The lock covers the read as well, so two threads cannot load the same file twice.
    std::unique_ptr<const InstallationConfig> &config = configs[path];
    if (!config) config = std::make_unique<const InstallationConfig>(path);
    return *config;
}

InstallationConfig::InstallationConfig(const std::wstring &iniPath)
{
    QSettings ini(QString::fromStdWString(iniPath), QSettings::IniFormat);
    defaultLoginUser = ini.value("login/user", "admin").toString().toStdWString();
    defaultLoginPassword = ini.value("login/password").toString().toStdWString();
    lockUser = ini.value("lock/user", "user").toString().toStdWString();
    lockPassword = ini.value("lock/password").toString().toStdWString();
}
