/*
 * Splits milliseconds into clock fields and lets QTime reject out-of-range values.
 */
#include "app/library/playtimetext.h"

#include <QTime>

QString playTimeText(int ms)
{
    const QTime time(ms / 3600000, ms % 3600000 / 60000, ms % 60000 / 1000, ms % 1000);
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss:zzz")) : QString();
}
