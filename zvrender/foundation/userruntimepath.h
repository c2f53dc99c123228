#pragma once

#include <QString>

// A path in the user's private runtime folder ($XDG_RUNTIME_DIR, mode 0700; Qt makes
// a private one under the temporary folder when the variable is unset). Single-instance
// guards and the daemon's control socket live there, so each user has their own.
QString userRuntimePath(const QString &name);

// The daemon's control socket, which the main program writes "start" and "close" to.
QString daemonControlSocketPath();
