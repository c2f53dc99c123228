/*
 * Appends time-stamped lines to one shared file. The single Logger is built on the first call of
 * instance(), which also creates the folder and opens the file; after that the mutex keeps lines
 * from different threads whole. printableForLog is separate and prepares foreign bytes before they
 * are passed to log().
 */
#include "logger.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

Logger &Logger::instance()
{
    static Logger logger;
    return logger;
}

QString Logger::logFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/TAVIK/ZvRender/log/daemon.log";
}

Logger::Logger()
{
    const QString path = logFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QMutexLocker lock(&mutex);
    if (file.isOpen()) file.close();
    file.setFileName(path);
    // When the file cannot be opened the lines are dropped: logging must never stop the daemon.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        stream.setDevice(&file);
        stream.setCodec("UTF-8");
    }
}

QString Logger::levelName(int level)
{
    switch (level) {
    case LogDebug: return "DEBUG";
    case LogInfo: return "INFO";
    case LogWarning: return "WARNING";
    case LogError: return "ERROR";
    case LogCritical: return "CRITICAL";
    default: return "UNKNOWN";
    }
}

void Logger::log(int level, const QString &text)
{
    if (level < minLevel) return;
    QMutexLocker lock(&mutex);
    // One arg call fills all three places at once, so a text that itself contains "%1" is kept as
    // it is.
    const QString line = QString("[%1] [%2] %3")
                             .arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz"), levelName(level), text);
    if (file.isOpen()) {
        stream << line << "\n";
        // Flushed per line, so the last lines are in the file even if the process dies right
        // after.
        stream.flush();
    }
}

QString printableForLog(const QByteArray &bytes, int maxChars)
{
    const QString text = QString::fromUtf8(bytes);
    QString out;
    for (const QChar c : text) {
        // Tested before a character is added, so an escape may overshoot: at 63 of 64, a newline
        // makes 65.
        if (out.size() >= maxChars) {
            out += QString("...(%1 bytes)").arg(bytes.size());
            break;
        }
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                 || c.category() == QChar::Separator_Paragraph)
            out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else out += c;
    }
    return out;
}
