#pragma once

#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTextStream>

enum LogLevel { LogDebug = 0, LogInfo = 1, LogWarning = 2, LogError = 3, LogCritical = 4 };

// The daemon's log, "daemon.log" in the data root's "log/" folder, appended to across
// runs. Lines below INFO are not written. Safe to call from any thread.
class Logger : public QObject
{
public:
    static Logger &instance();
    void log(int level, const QString &text);

    static QString levelName(int level);
    static QString logFilePath();

private:
    Logger();

    QFile file;
    QTextStream stream;
    int minLevel = LogInfo;
    QMutex mutex;
};

inline void logDebug(const QString &text) { Logger::instance().log(LogDebug, text); }
inline void logInfo(const QString &text) { Logger::instance().log(LogInfo, text); }
inline void logWarning(const QString &text) { Logger::instance().log(LogWarning, text); }
inline void logError(const QString &text) { Logger::instance().log(LogError, text); }
inline void logCritical(const QString &text) { Logger::instance().log(LogCritical, text); }

// Text from outside made safe for one log line: control characters escaped and the
// length bounded, so that a peer can neither forge lines nor flood the log.
QString printableForLog(const QByteArray &bytes, int maxChars = 64);
