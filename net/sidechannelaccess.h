#pragma once

#include <QHostAddress>

#include <functional>

// Who may connect to a side-channel server: this computer, and addresses from which a
// command-channel session is logged in now. Everything else would see the show's
// thumbnails and element names without a login.
class SideChannelAccess
{
public:
    using Check = std::function<bool(const QHostAddress &)>;

    // Loopback (IPv4, IPv6, IPv4-mapped), or a logged-in session's address. GUI thread.
    static bool admits(const QHostAddress &address);
    static bool isLoopback(const QHostAddress &address);
};
