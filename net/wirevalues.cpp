/*
 * Converts between program values and the text form used in messages; the readers turn bad input
 * into 0 instead of reporting it.
 */
#include "wirevalues.h"

#include <cmath>
#include <limits>

QString wireG6(double value)
{
    return QString::asprintf("%g", value);
}

QString wireG17(double value)
{
    return QString::asprintf("%.17g", value);
}

QJsonArray wireCorners(const ZVRectangle &corners, bool seventeenDigits)
{
    QJsonArray values;
    for (int i = 0; i < 4; ++i) {
        values.append(seventeenDigits ? wireG17(corners[i].x) : wireG6(corners[i].x));
        values.append(seventeenDigits ? wireG17(corners[i].y) : wireG6(corners[i].y));
    }
    return values;
}

int wireInt(const QJsonValue &value)
{
    // toString gives an empty text for a value that is not a string, which fails to convert and so
    // reads as 0; a number out of int's range does too.
    bool ok = false;
    const int n = value.toString().toInt(&ok, 10);
    return ok ? n : 0;
}

qint64 wireInt64(const QJsonValue &value)
{
    bool ok = false;
    const qint64 n = value.toString().toLongLong(&ok, 10);
    return ok ? n : 0;
}

qint64 wireIntOrNumber(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The largest qint64 rounds up to 2^63 as a double, hence >= on that side; the range must
        // be checked before the cast.
        if (!std::isfinite(d) || d < double(std::numeric_limits<qint64>::min()) ||
            d >= double(std::numeric_limits<qint64>::max()))
            return 0;
        const qint64 n = qint64(d);
        // A fraction is refused, not cut off: 5.0 gives 5, 5.5 gives 0.
        return double(n) == d ? n : 0;
    }
    return wireInt64(value);
}

QString wireText(const std::wstring &text)
{
    return QString::fromStdWString(text);
}

std::wstring wideText(const QJsonValue &value)
{
    return value.toString().toStdWString();
}
