#include "installationconfig.h"

#include "workspacefolders.h"

#include <QSettings>
#include <QString>

const InstallationConfig &InstallationConfig::instance()
{
    static const InstallationConfig config(programDir() + L"../resource/config/installation.ini");
    return config;
}

InstallationConfig::InstallationConfig(const std::wstring &iniPath)
{
    QSettings ini(QString::fromStdWString(iniPath), QSettings::IniFormat);
    defaultLoginUser = ini.value("login/user", "admin").toString().toStdWString();
    defaultLoginPassword = ini.value("login/password").toString().toStdWString();
    lockUser = ini.value("lock/user", "user").toString().toStdWString();
    lockPassword = ini.value("lock/password").toString().toStdWString();
}
