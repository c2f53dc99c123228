// The watchdog daemon: restarts the main program and starts it at log-on.
#include "autostartentry.h"
#include "daemonapp.h"
#include "logger.h"

#include "zvrender/foundation/displayloss.h"
#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/terminationsignals.h"

#include <QDir>
#include <QFile>

#include <csignal>

int main(int argc, char *argv[])
{
    // One daemon per user; a second start ends before it logs or shows anything.
    SingleInstanceLock guard("velamordaemon");
    if (!guard.tryLock()) return 0;

    logInfo("=== Application Starting ===");
    logInfo("Command line arguments: " + QString::number(argc));
    for (int i = 0; i < argc; ++i) logDebug(QString("  argv[%1]: %2").arg(i).arg(QString::fromLocal8Bit(argv[i])));
    logInfo("Current directory: " + QDir::currentPath());
    logInfo("Application path: " + QFile::symLinkTarget("/proc/self/exe"));

    int result = 0;
    {
        DaemonApp app(argc, argv);
        logInfo("Configuring auto start...");
        if (setRegistryAutoStart({"--self--start--"})) logInfo("Auto start configuration completed successfully");
        else logWarning("Auto start configuration failed");
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        logDebug("Working directory set to: " + QDir::currentPath());
        // The session ending or the user logging off: ended as through the tray menu, final
        // log lines written, guard released.
        TerminationSignals termination({SIGTERM, SIGHUP});
        QObject::connect(&termination, &TerminationSignals::received, [](int number) {
            logInfo(QString("Termination signal %1 received").arg(number));
            QCoreApplication::quit();
        });
        termination.listen();
        // Without a display there is nothing to restart the program on: the daemon says so
        // and ends; the session that brings a display back starts it again.
        DisplayLoss::install([] { logWarning("The display was lost: the daemon ends"); }, 0);
        logInfo("Entering main event loop");
        result = app.exec();
        logInfo(QString("Application exiting with code: %1").arg(result));
    }
    return result;
}
