/*
 * Appends timestamped lines to one log file per day and takes over Qt's message output for the
 * process. A Qt message first passes a noise filter, then goes to the file through writeLine and
 * is echoed to standard error. Code that calls writeLine directly skips both the filter and the
 * echo. Threads share one mutex, and the file is opened and closed for each line, so no handle is
 * held between calls.
 */
#include "dispatcherlog.h"

#include "zvrender/foundation/workspacefolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Built on first use, so a line logged during static initialisation still finds a constructed
// mutex.
std::mutex &logMutex()
{
    static std::mutex mutex;
    return mutex;
}

const char *levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "DEBUG";
    case QtWarningMsg: return "WARN";
    case QtCriticalMsg: return "CRITICAL";
    case QtFatalMsg: return "FATAL";
    case QtInfoMsg: return "INFO";
    }
    return "DEBUG";
}

} // namespace

QString DispatcherLog::logDirectory()
{
    return QString::fromStdWString(defaultDataRoot()) + QStringLiteral("log");
}

void DispatcherLog::writeLine(const QString &text)
{
    const std::lock_guard<std::mutex> lock(logMutex());
    const QString folder = logDirectory();
    if (!QDir().mkpath(folder)) return;
    // One clock reading serves both the file name and the line, so a line written around midnight
    // lands in the file of its own date.
    const QDateTime now = QDateTime::currentDateTime();
    QFile file(folder + QStringLiteral("/ZvOfficeDispatcher_%1.log").arg(now.toString("yyyy-MM-dd")));
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    // The text is filled in last: a "%1" inside it would otherwise be taken for a placeholder by a
    // later arg().
    const QString line = QStringLiteral("[%1][pid:%2] %3\n")
                             .arg(now.toString("yyyy-MM-dd hh:mm:ss.zzz"))
                             .arg(QCoreApplication::applicationPid())
                             .arg(text);
    file.write(line.toUtf8());
    file.flush();
}

void DispatcherLog::install()
{
    qInstallMessageHandler(&DispatcherLog::messageHandler);
    writeLine(QStringLiteral("INFO: ZvOfficeDispatcher start, log directory: ") + logDirectory());
}

bool DispatcherLog::shouldDropMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Severity is tested before the noise lists, so no critical or fatal message is lost to a
    // matching word.
    if (type == QtCriticalMsg || type == QtFatalMsg) return false;
    if (context.category && qstrcmp(context.category, "qt.core.plugin.loader") == 0) return true;
    // Qt leaves the file null in release builds by default, which is why the message text is
    // searched as well.
    if (context.file) {
        const QString file = QString::fromUtf8(context.file);
        for (const char *name : {"qfactoryloader", "qlibrary.", "qpluginloader"})
            if (file.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    }
    for (const char *noise : {"QFactoryLoader::", "Found metadata in lib", "Got keys from plugin", "QLibraryPrivate::unload"})
        if (message.contains(QLatin1String(noise))) return true;
    // These words alone do not drop a message; one of the folder names must occur too.
    if (message.contains(QLatin1String("loaded library"))) {
        for (const char *folder : {"imageformats", "platforms", "/styles/", "\\styles\\"})
            if (message.contains(QLatin1String(folder))) return true;
    }
    return false;
}

void DispatcherLog::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (shouldDropMessage(type, context, message)) return;
    writeLine(QString::fromLatin1(levelWord(type)) + QStringLiteral(": ") + message);
    // Standard error only: standard output carries the reply and nothing else.
    const QByteArray bare = message.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bare.constData());
    if (type == QtFatalMsg) std::abort();
}

QString DispatcherLog::formatArgument(const char *argument, int limit)
{
    if (argument == nullptr) return QStringLiteral("(null)");
    const QString text = QString::fromLocal8Bit(argument);
    // The limit counts decoded characters, not bytes: 3000 characters at limit 1024 show the first
    // 1024 and then "...[truncated, 3000 chars total]".
    if (text.size() <= limit) return text;
    return text.left(limit) + QStringLiteral("...[truncated, %1 chars total]").arg(text.size());
}
