#pragma once

#include <QDebug>
#include <QString>
#include <QtGlobal>

#include <functional>

// The log lines that outside peers make us write. Each has a cause, a fixed text that
// names its kind ("evicted", "bad json"): the first line of a cause in an interval is
// written as it is, the others in that interval are only counted, and the first one after
// it is written after a summary of them (how many, and the last of them). A crowd of
// peers then costs a line per cause and interval, not a line each. Any thread.
class OutsideLog
{
public:
    static constexpr qint64 kIntervalMs = 10000;

    static void warning(const char *cause, const QString &line);
    static void info(const char *cause, const QString &line);
    // Writes the summaries of every cause whose interval is over.
    static void flush();
    // For tests: the clock (ms) and a fresh start.
    static void setClock(std::function<qint64()> nowMs);
    static void reset();

    // The parts as qWarning() << ... would write them.
    template <typename... Parts> static QString text(const Parts &...parts)
    {
        QString line;
        QDebug debug(&line);
        (debug << ... << parts);
        return line.trimmed();
    }

private:
    static void write(QtMsgType type, const char *cause, const QString &line);
};
