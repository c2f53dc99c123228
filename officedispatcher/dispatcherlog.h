#pragma once

#include <QString>
#include <QtGlobal>

// The converter's own daily log, "ZvOfficeDispatcher_<date>.log" in the data root's
// "log/" folder, which also receives every Qt message of the process. Each line is
// appended and the file closed again, so a killed converter loses nothing it logged.
class DispatcherLog
{
public:
    static QString logDirectory();
    // Safe from any thread; a line that cannot be written is dropped.
    static void writeLine(const QString &text);
    // Routes Qt's messages here and logs the start line.
    static void install();
    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    // Plugin-loading chatter that would drown the useful lines.
    static bool shouldDropMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
    // An argument as the log shows it: "(null)" when missing, cut after `limit` characters.
    static QString formatArgument(const char *argument, int limit = 1024);
};
