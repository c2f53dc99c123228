#pragma once

#include <QJsonValue>
#include <QString>

// Text that came from outside, made fit for a log line: at most a short prefix, with
// the full length said when it was cut.
QString outsideTextForLog(const QString &text);

// A client id is 1 to 128 printable characters.
bool isAcceptableClientId(const QString &clientId);
constexpr int kMaxClientIdLength = 128;

// Text a controller may put into the project (names, ids, any field): no control
// character (C0, DEL, C1), no non-character, no lone surrogate. Such a character has no
// place in a name, and XML, in which the project is kept, cannot hold most of them.
bool isAcceptableOutsideText(const QString &text);
// Whether every key and string anywhere in the value is acceptable.
bool holdsOnlyAcceptableText(const QJsonValue &value);

// A received file's name that the receiver may store under: not one of its own
// temporary names, and without the marks that reorder how a name is shown (a name that
// reads "gpj.exe" backwards is not a picture).
bool isAcceptableReceivedFileName(const QString &name);
