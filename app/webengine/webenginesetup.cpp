/*
 * Rewrites the process environment in place. The Chromium switches already set are split into a
 * list, filtered, completed with the fixed ones and written back as one string.
 */
#include "app/webengine/webenginesetup.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

namespace {

void addFlag(QByteArrayList &flags, const QByteArray &flag)
{
    // Compares whole switches, so running the setup again adds no second copy.
    if (!flags.contains(flag)) flags.append(flag);
}

} // namespace

void prepareWebEngine()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");

    QByteArrayList flags;
    for (const QByteArray &flag : qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ')) {
        // Drops the empty pieces that doubled spaces leave, and each switch with this prefix, such
        // as "--remote-debugging-port=9222".
        if (flag.isEmpty() || flag.startsWith("--remote-debugging")) continue;
        flags.append(flag);
    }
    addFlag(flags, "--disable-background-networking");
    addFlag(flags, "--disable-component-update");
    addFlag(flags, "--disable-domain-reliability");
    addFlag(flags, "--no-pings");
    if (!qEnvironmentVariableIsEmpty("LIBGL_ALWAYS_SOFTWARE") && qgetenv("LIBGL_ALWAYS_SOFTWARE") != "0")
        addFlag(flags, "--disable-gpu");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' '));
}
