#pragma once

#include <string>

// Values that ship with the installation rather than living in code: the default
// command-channel login and the lock-screen credentials, read from
// programDir + "../resource/config/installation.ini". A missing file gives empty
// passwords, which no login accepts.
class InstallationConfig
{
public:
    static const InstallationConfig &instance();
    explicit InstallationConfig(const std::wstring &iniPath);

    std::wstring defaultLoginUser;
    std::wstring defaultLoginPassword;
    std::wstring lockUser;
    std::wstring lockPassword;
};
