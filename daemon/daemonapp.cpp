/*
 * Runs the daemon as a tray application around a ProcessSupervisor, which it creates, starts and
 * steers. Control words come in over a local socket: handleConnection() admits the peer and reads
 * its bytes, receivedMessage carries them to handleMessage(), and that turns "start" and "close"
 * into calls on the supervisor. The tray icon offers an exit and an about box with the target's
 * state. The constructor's order matters, since the handlers and the log use the supervisor and
 * the tray texts need the translator.
 */
#include "daemonapp.h"

#include "daemonlanguage.h"
#include "logger.h"

#include "zvrender/foundation/userruntimepath.h"

#include <QAction>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 kMaxControlChunk = 1024;   // the words are short; more is not a word

// Only our own user may steer the daemon. The socket's folder is private already;
// this also holds when it is not.
bool fromSameUser(QLocalSocket *socket)
{
    // The kernel fills in the peer's user id, so the peer cannot choose it. A closed descriptor or
    // a failed query counts as another user.
    struct ucred peer {};
    socklen_t length = sizeof peer;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

} // namespace

DaemonApp::DaemonApp(int &argc, char **argv) : QApplication(argc, argv)
{
    // The daemon lives in the tray: closing the about box must not end it.
    setQuitOnLastWindowClosed(false);

    bool firstRun = false;
    const QStringList args = arguments();
    controlServer = new QLocalServer(this);
    connect(controlServer, &QLocalServer::newConnection, this, &DaemonApp::handleConnection);
    const QString socketPath = daemonControlSocketPath();
    // A socket file left by a daemon that did not shut down cleanly would make listen() fail. The
    // access option has to be set before listen() too, as it applies when the socket is created.
    QLocalServer::removeServer(socketPath);
    controlServer->setSocketOptions(QLocalServer::UserAccessOption);
    controlServer->listen(socketPath);

    connect(this, &DaemonApp::receivedMessage, this, &DaemonApp::handleMessage);
    // Must come before setupTrayIcon(): tr() is evaluated once there, and the texts are not set
    // again later.
    installLanguage();

    // The search starts at 1 to skip the program's own path; indexOf() gives -1 when the flag is
    // absent.
    const int selfStart = args.indexOf("--self--start--", 1);
    if (selfStart >= 1) {
        firstRun = true;
        logInfo("=== Daemon started autonomously ===");
    } else {
        logInfo("=== Daemon launched by Velamor ===");
    }
    // handleMessage() uses this pointer without a check, so no event loop may run in the
    // constructor before this line.
    supervision = new ProcessSupervisor(firstRun, SupervisionTimings::fromEnvironment(), this);
    logInfo("=== Daemon Application Starting ===");
    supervision->loadTarget();
    logSystemInfo();
    setupTrayIcon();
    supervision->startMonitoring();
    logInfo("Daemon application initialized successfully");
}

DaemonApp::~DaemonApp()
{
    // The supervisor is a child of this object and is deleted only after this body, so its counts
    // can still be read here.
    logInfo("Daemon application shutting down");
    logInfo(QString("Total restarts performed: %1").arg(supervision->restarts()));
    logInfo(QString("Total failed starts: %1").arg(supervision->failures()));
    // The icon goes before the menu it refers to. setContextMenu() takes no ownership and the menu
    // has no parent, so it has to be deleted by hand.
    delete trayIcon;
    delete trayMenu;
}

void DaemonApp::installLanguage()
{
    // With no catalogue, or one that fails to load, the texts stay as written in the source.
    const QString catalogue = daemonCatalogue(configuredLanguage());
    if (!catalogue.isEmpty() && translator.load(catalogue)) installTranslator(&translator);
}

void DaemonApp::logSystemInfo()
{
    logInfo("=== System Information ===");
    logInfo("Application name: " + applicationName());
    logInfo("Application version: " + applicationVersion());
    logInfo(QString("Qt version: ") + QT_VERSION_STR);
    logInfo("Platform: Linux");
    logInfo("Target process: " + supervision->target());
    logInfo("Target path: " + supervision->targetFile());
    logInfo(QString("Check interval: %1ms").arg(supervision->interval()));
    logInfo("Settings path: " + supervision->settingsFile());
    logInfo(QString("First run: ") + (supervision->isFirstRun() ? "true" : "false"));
}

void DaemonApp::setupTrayIcon()
{
    logDebug("Setting up system tray icon");
    trayIcon = new QSystemTrayIcon(QIcon(":/zv_128.ico"), this);
    trayIcon->setToolTip(tr("Velamor Daemon"));
    trayMenu = new QMenu;
    QAction *exit = new QAction(tr("Exit"), this);
    connect(exit, &QAction::triggered, this, &QCoreApplication::quit);
    trayMenu->addAction(exit);
    trayIcon->setContextMenu(trayMenu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &DaemonApp::onTrayIconActivated);
    // Without a tray host (a bare X server) the icon waits for one; the daemon works on.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) logWarning("No system tray available; the icon shows when one appears");
    trayIcon->setVisible(true);
    logInfo("System tray icon setup completed");
}

void DaemonApp::onTrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    logDebug("Tray icon activated with reason: " + QString::number(reason));
    if (reason == QSystemTrayIcon::DoubleClick) {
        logDebug("Tray icon double-clicked, showing about dialog");
        showAbout();
    }
}

void DaemonApp::showAbout()
{
    logDebug("Showing about dialog");
    // Taken once, before the box opens: the text does not follow the target while the box is up.
    const bool running = ProcessSupervisor::isTargetRunning();
    // The box is modal but runs its own event loop, so timers and control connections are still
    // served while it is open. The three values go into one arg() call, so a "%1" inside the
    // target's name is not replaced in turn.
    QMessageBox::about(nullptr, tr("Velamor Daemon"),
                       QString("%1\n\n%2: %3").arg(tr("Velamor Daemon"), supervision->target(),
                                                  running ? "Running" : "Not Running"));
}

void DaemonApp::handleConnection()
{
    // Takes every pending connection, since several may be waiting by the time this runs; a null
    // pointer ends the loop.
    while (QLocalSocket *socket = controlServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!fromSameUser(socket)) {
            logWarning("Control connection from another user refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt buffers no more than this for the socket, so a peer that sends a lot cannot make the
        // daemon's memory grow.
        socket->setReadBufferSize(kMaxControlChunk);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Each read is passed on as one whole message, with no joining or splitting: a word
            // has to arrive in one piece and alone.
            const QByteArray bytes = socket->read(kMaxControlChunk);
            qDebug().noquote() << "Received:" << printableForLog(bytes);
            emit receivedMessage(bytes);
        });
    }
}

void DaemonApp::handleMessage(const QByteArray &message)
{
    logInfo("handleMessage" + printableForLog(message));
    // Case does not matter but the rest must match exactly: "START" is accepted, "start" with a
    // line break after it is not. Other messages are logged and otherwise ignored.
    const QString word = QString::fromUtf8(message).toLower();
    if (word == "start") {
        supervision->setAutoReStart(1);
        supervision->reloadTargetIfMissing();
    } else if (word == "close") {
        supervision->setAutoReStart(-1);
    }
}
