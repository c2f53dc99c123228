/*
 * Thins out repeated log lines by keeping one record per cause in a table behind a single mutex. A
 * line is either written at once or only counted, and the count comes out as a summary with the
 * first line after the interval. A cause that falls silent would keep its count to itself, so
 * flush has to be called from time to time. Both paths decide under the lock and write after it.
 */
#include "outsidelog.h"

#include "commandlog.h"

#include "zvrender/foundation/monotonicclock.h"

#include <QHash>

#include <mutex>
#include <vector>

namespace {

struct Cause
{
    // Clock time in ms at which the current interval began; a written line or a flushed summary
    // sets it.
    qint64 since = 0;
    int repeated = 0;
    QString last;
    QtMsgType type = QtWarningMsg;
};

struct State
{
    std::mutex mutex;
    // Empty means the monotonic clock.
    std::function<qint64()> now;
    // By the cause's text; the causes are a fixed set of literals.
    QHash<QByteArray, Cause> causes;
};

State &state()
{
    // Never destroyed: network threads may still log while the process ends.
    static auto *s = new State;
    return *s;
}

qint64 monotonicMs()
{
    return MonotonicClock::steady()->nowUs() / 1000;
}

void emitLine(QtMsgType type, const QString &line)
{
    if (type == QtInfoMsg) qInfo().noquote() << line;
    else qCWarning(commandChannelLog).noquote() << line;
}

QString summary(const char *cause, const Cause &c)
{
    // The outside text goes in last, so that a "%1" inside it is not taken for a place to fill.
    return QStringLiteral("%1 more lines of the kind \"%2\" in the last %3 s; the last: %4")
        .arg(c.repeated)
        .arg(QLatin1String(cause))
        .arg(OutsideLog::kIntervalMs / 1000)
        .arg(c.last);
}

} // namespace

void OutsideLog::warning(const char *cause, const QString &line)
{
    write(QtWarningMsg, cause, line);
}

void OutsideLog::info(const char *cause, const QString &line)
{
    write(QtInfoMsg, cause, line);
}

void OutsideLog::write(QtMsgType type, const char *cause, const QString &line)
{
    QString pending;
    QtMsgType pendingType = type;
    bool writeLine = false;
    {
        State &s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        const qint64 now = s.now ? s.now() : monotonicMs();
        auto it = s.causes.find(QByteArray(cause));
        if (it == s.causes.end()) {
            s.causes.insert(QByteArray(cause), Cause{now, 0, QString(), type});
            writeLine = true;
        } else if (now - it->since >= kIntervalMs) {
            // Lines at 0, 3000, 9999 and 10000 ms: the first is written, the next two are counted,
            // and the fourth is written after a summary of 2. The summary keeps the type of the
            // last counted line, not of the new one.
            if (it->repeated > 0) {
                pending = summary(cause, *it);
                pendingType = it->type;
            }
            *it = Cause{now, 0, QString(), type};
            writeLine = true;
        } else {
            ++it->repeated;
            it->last = line;
            it->type = type;
        }
    }
    // Written outside the lock: a message handler may log again.
    if (!pending.isEmpty()) emitLine(pendingType, pending);
    if (writeLine) emitLine(type, line);
}

void OutsideLog::flush()
{
    std::vector<std::pair<QtMsgType, QString>> lines;
    {
        State &s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        const qint64 now = s.now ? s.now() : monotonicMs();
        for (auto it = s.causes.begin(); it != s.causes.end(); ++it) {
            // A flushed cause starts a new interval, so a line that follows within it is counted,
            // not written.
            if (it->repeated == 0 || now - it->since < kIntervalMs) continue;
            lines.emplace_back(it->type, summary(it.key().constData(), *it));
            *it = Cause{now, 0, QString(), it->type};
        }
    }
    for (const auto &line : lines) emitLine(line.first, line.second);
}

void OutsideLog::setClock(std::function<qint64()> nowMs)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.now = std::move(nowMs);
}

void OutsideLog::reset()
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Forgets the causes but keeps a clock given by setClock.
    s.causes.clear();
}
