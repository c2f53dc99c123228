#pragma once

#include <QString>

// Text that came from outside, made fit for a log line: at most a short prefix, with
// the full length said when it was cut.
QString outsideTextForLog(const QString &text);

// A client id is 1 to 128 printable characters.
bool isAcceptableClientId(const QString &clientId);
constexpr int kMaxClientIdLength = 128;
