/*
 * Builds and stores the desktop entry that starts the daemon at log-on. setRegistryAutoStart()
 * joins the running executable's path and the arguments into one command line, wraps it in the
 * entry's text and replaces the file in the user's autostart folder. Success is judged by reading
 * the file back, not by the result of each write step.
 */
#include "autostartentry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Inside double quotes a desktop entry escapes ", `, $ and \ with a backslash; the
// file's own string rule then doubles every backslash, and "%" starts a field code.
QString quoted(const QString &argument)
{
    QString out;
    // Both rules are applied in one pass: a$b is written as "a\\$b", a single backslash as four,
    // and 50% as "50%%".
    for (const QChar c : argument) {
        if (c == '"' || c == '`' || c == '$') out += "\\\\";
        if (c == '\\') out += "\\\\\\";
        if (c == '%') out += '%';
        out += c;
    }
    return '"' + out + '"';
}

bool needsQuotes(const QString &argument)
{
    for (const QChar c : argument)
        if (c.isSpace() || QString("\"'\\><~|&;$*?#()`%=").contains(c)) return true;
    // An empty argument needs quotes too, or it would vanish between two spaces.
    return argument.isEmpty();
}

QString entryText(const QString &commandLine)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velamor Daemon\n"
           "Comment=Keeps Velamor running\n"
           "Exec=" + commandLine + "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace

QString autoStartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/velamor-daemon.desktop";
}

QString autoStartCommandLine(const QString &program, const QStringList &arguments)
{
    QString line = quoted(QDir::toNativeSeparators(program));
    for (const QString &argument : arguments) line += ' ' + (needsQuotes(argument) ? quoted(argument) : argument);
    return line;
}

bool setRegistryAutoStart(const QStringList &arguments)
{
    const QString path = autoStartEntryPath();
    const QString commandLine = autoStartCommandLine(QCoreApplication::applicationFilePath(), arguments);
    const QByteArray text = entryText(commandLine).toUtf8();
    qDebug() << "Setting registry auto start:";
    qDebug() << "  Key:" << path;
    qDebug() << "  Value:" << commandLine;

    QDir().mkpath(QFileInfo(path).absolutePath());
    // The new text takes the entry's place only at commit(), so a failed write leaves an earlier
    // entry as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
        file.commit();
    }
    QFile check(path);
    const QByteArray stored = check.open(QIODevice::ReadOnly) ? check.readAll() : QByteArray();
    // A failed open, write or commit shows up here as a difference, unless the file already held
    // this very text.
    if (stored == text) {
        qDebug() << "? Registry auto start set successfully";
        return true;
    }
    qDebug() << "? Registry verification failed";
    qDebug() << "  Stored:" << stored;
    qDebug() << "  Expected:" << text;
    return false;
}
