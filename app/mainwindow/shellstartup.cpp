/*
 * Holds the separate steps the program uses around its start: reading saved folders and language,
 * loading the translation, checking for a second instance, and starting or messaging the daemon.
 * loadPathSettings() has to run before installInterfaceLanguage(), which picks its catalogue from
 * the uiLanguage set there. Steps that can fail return false and leave it to the caller whether to
 * go on.
 */
#include "app/mainwindow/shellstartup.h"

#include "app/common/appsettings.h"
#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "app/common/zvmessagebox.h"
#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/userruntimepath.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSaveFile>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// A path that is missing, or that names a file, gives the desktop instead. The saved setting is
// not rewritten here, so a folder on an unplugged drive is used again once it is back.
QString existingFolderOrDesktop(const QString &folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

void loadPathSettings()
{
    auto settings = createAppSettings();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    projectFolderPath = existingFolderOrDesktop(settings->value(QStringLiteral("ZvSchemPath"), desktop).toString());
    // The strings are joined without a separator, so programDir() has to end in a slash:
    // "/opt/app/" gives "/opt/app/../source", which cleanPath() shortens to "/opt/source".
    const QString source = QDir::cleanPath(QString::fromStdWString(programDir()) + QStringLiteral("../source"));
    mediaFolderPath = existingFolderOrDesktop(settings->value(QStringLiteral("ElementPath"), source).toString());
    uiLanguage = settings->value(QStringLiteral("language"), 1).toInt();
    syncEngineLanguage();
}

// Returns false, with no translator installed, when the language has no catalogue or the catalogue
// does not load. appTranslator must already exist.
bool installInterfaceLanguage()
{
    const QString catalogue = catalogueFor(uiLanguage);
    if (catalogue.isEmpty() || !appTranslator->load(catalogue)) return false;
    QCoreApplication::installTranslator(appTranslator);
    return true;
}

// The lock is taken on the caller's object, so it stays with the caller after the return. On false
// the user has already been told.
bool confirmSingleInstance(SingleInstanceLock &guard)
{
    if (guard.tryLock()) return true;
    ZvMessageBox::warningWithButtons(nullptr, lanStr("Warning"), lanStr("Another instance is already running."),
                                     lanStr("OK"));
    return false;
}

bool launchDaemon()
{
    const QString path = QString::fromStdWString(programDir()) + QStringLiteral("daemon");
    qDebug() << "Checking for daemon at:" << path;
    const QFileInfo info(path);
    if (!info.exists()) {
        qDebug() << "Daemon.exe not found in application directory";
        return false;
    }
    if (!info.isFile()) {
        qDebug() << "Daemon path is not a file";
        return false;
    }
    qDebug() << "Daemon.exe found, attempting to start...";
    // The daemon outlives us: it must not hold our output open (a reader would wait for it).
    QProcess daemon;
    daemon.setProgram(info.absoluteFilePath());
    daemon.setArguments({QStringLiteral("--launched-by-velamor")});
    daemon.setStandardInputFile(QProcess::nullDevice());
    daemon.setStandardOutputFile(QProcess::nullDevice());
    daemon.setStandardErrorFile(QProcess::nullDevice());
    // True means only that the process was launched, not that it is ready for notifyDaemon().
    // Being detached, it keeps running when the local QProcess is destroyed.
    const bool started = daemon.startDetached();
    qDebug() << (started ? "Daemon started successfully with parameter: --launched-by-velamor" : "Failed to start daemon");
    return started;
}

// Blocks the calling thread, first for the connection and then for the write, each up to
// timeoutMs: with 500 that can add up to about a second. True means the connection was made, not
// that the daemon has read the word.
bool notifyDaemon(const QByteArray &word, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(daemonControlSocketPath(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(word);
    socket.flush();
    // The socket is destroyed on return, so the bytes are pushed out here without relying on an
    // event loop. The result is ignored, because it is also false when flush() has left nothing to
    // write.
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool writeExePath()
{
    const QString path = QString::fromStdWString(dataRoot()) + QStringLiteral("config/exepath.txt");
    // QSaveFile does not create missing folders, so on a first run the open below would fail
    // without this.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "Failed to open file for writing:" << file.errorString();
        return false;
    }
    file.write(QCoreApplication::applicationFilePath().toUtf8() + '\n');
    // QSaveFile writes to a temporary file and puts it in place only here, so a reader finds the
    // old path or the complete new one. An earlier failed write also makes commit() return false,
    // which covers the unchecked write() above.
    if (!file.commit()) {
        qDebug() << "Failed to open file for writing:" << file.errorString();
        return false;
    }
    return true;
}

// Only builds the path; the folder is not created here.
QString crashFolder()
{
    return QString::fromStdWString(dataRoot()) + QStringLiteral("crashes");
}

void logSslDiagnosis()
{
    qDebug() << "=== 使用 Qt 自带的 OpenSSL ===";
    qDebug() << "=== Deep SSL Diagnosis ===";
    qDebug() << "1. Basic SSL Support:" << QSslSocket::supportsSsl();
    qDebug() << "2. Build Version:" << QSslSocket::sslLibraryBuildVersionString();
    qDebug() << "3. Runtime Version:" << QSslSocket::sslLibraryVersionString();
    // Lines 4 to 7 and 11 to 14 were about libraries loaded by name, which this program
    // never does: they keep their numbers so that a diagnosis reads the same everywhere.
    qDebug() << "4. libeay32.load(): n/a";
    qDebug() << "5. ssleay32.load(): n/a";
    qDebug() << "6. Both DLLs are loaded in memory: n/a";
    qDebug() << "7. SSLeay_version found: n/a";
    qDebug() << "8. QSslSocket::sslLibraryVersionNumber:" << QSslSocket::sslLibraryVersionNumber();
    qDebug() << "9. PATH:" << qgetenv("PATH");
    qDebug() << "10. QT_SSL_USE_OPENSSL:" << qgetenv("QT_SSL_USE_OPENSSL");
    qDebug() << "11. libeay32.dll size: n/a";
    qDebug() << "12. libeay32.dll created: n/a";
    qDebug() << "13. ssleay32.dll size: n/a";
    qDebug() << "14. ssleay32.dll created: n/a";
    qDebug() << "15. Application is" << (sizeof(void *) == 8 ? "64-bit" : "32-bit");
    // This socket never connects, so the last two lines show the state and error text of a fresh
    // one.
    QSslSocket socket;
    qDebug() << "16. Socket state:" << socket.state();
    qDebug() << "17. Socket error:" << socket.errorString();
}
