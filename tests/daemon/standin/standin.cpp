// Stands in for the main program under the daemon's watch: it holds the main
// program's single-instance guard, tells the daemon "start" as the main window does,
// and then crashes or closes when the test asks. Requests come through files in
// $VELAMOR_STANDIN_DIR: "command" holding "crash", "close" or "exit". "close" tells the
// daemon as the closing main window does, but keeps the guard until "exit": the daemon
// reads its socket and runs its checks in one loop in either order, so a check between
// the word and its reading would otherwise find the guard free while still armed, which
// in the real program is hidden by the seconds it takes to shut down. Every launch appends a
// line to "launched.txt" there; one that gets the guard appends its process id to
// "starts.txt", one that does not a line to "refused.txt", so a test can tell when no
// launch is still on its way.
#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/userruntimepath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

void tellDaemon(const QByteArray &word)
{
    QLocalSocket socket;
    socket.connectToServer(daemonControlSocketPath());
    if (!socket.waitForConnected(2000)) return;
    socket.write(word);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
}

void appendLine(const QString &path, const QByteArray &line)
{
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(line);
}

QByteArray takeCommand(const QString &folder)
{
    QFile file(folder + "/command");
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray command = file.readAll().trimmed();
    file.close();
    file.remove();
    return command;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable("VELAMOR_STANDIN_DIR");
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + "\n";
    appendLine(folder + "/launched.txt", pid);
    SingleInstanceLock guard("MyUniqueAppKey");
    if (!guard.tryLock()) {   // as the main program: one per user
        appendLine(folder + "/refused.txt", pid);
        return 0;
    }
    appendLine(folder + "/starts.txt", pid);
    if (qEnvironmentVariable("VELAMOR_STANDIN_SILENT") != "1") tellDaemon("start");

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A launch the test never saw (the daemon started it as the test ended) must not
        // outlive the test: it would hold the test's output open and hang its runner.
        if (!QFileInfo::exists(folder)) {
            app.quit();
            return;
        }
        const QByteArray command = takeCommand(folder);
        if (command == "crash") {
            ::raise(SIGKILL);   // no clean-up of any kind, as in a real crash
        } else if (command == "close") {
            tellDaemon("close");
        } else if (command == "exit") {
            guard.unlock();
            app.quit();
        }
    });
    poll.start(50);
    return app.exec();
}
