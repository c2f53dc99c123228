#pragma once

#include "zvrender/foundation/zvrectangle.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <string>

// How numbers travel inside "params": every value is text.

// At most 6 significant digits, like printf "%g" (1234.5678 -> "1234.57").
QString wireG6(double value);
// 17 significant digits, like printf "%.17g": what the text builders send.
QString wireG17(double value);
// The eight corner coordinates x0, y0 .. x3, y3 in the rectangle's corner order.
QJsonArray wireCorners(const ZVRectangle &corners, bool seventeenDigits);

// A value read as text and converted in base 10; a JSON number, a missing key or text
// that is not a decimal integer read as 0.
int wireInt(const QJsonValue &value);
qint64 wireInt64(const QJsonValue &value);
// Text, or a JSON number where a peer sends one (the file announcement); anything
// else reads as 0.
qint64 wireIntOrNumber(const QJsonValue &value);

QString wireText(const std::wstring &text);
std::wstring wideText(const QJsonValue &value);
