/*
 * Runs a conversion attempt and, when it makes nothing without having timed out, runs it once more
 * under the other office word.
 */
#include "suitefallback.h"

#include "dispatcherlog.h"

QString SuiteFallback::otherWord(const QString &officeWord)
{
    // Any word other than "ms" turns into "ms".
    return officeWord == QLatin1String("ms") ? QStringLiteral("wps") : QStringLiteral("ms");
}

int SuiteFallback::run(const QString &kind, const QString &officeWord, const Attempt &attempt)
{
    bool timedOut = false;
    const int made = attempt(officeWord, timedOut);
    if (made > 0 || timedOut) return made;
    const QString other = otherWord(officeWord);
    DispatcherLog::writeLine(QStringLiteral("%1: fallback comType=%2").arg(kind, other));
    return attempt(other, timedOut);
}
