#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <string>

// The envelope of every message on the command channel: one JSON object per text frame,
// "method" and "params" plus the identity keys that the two ends add.

// A fresh random uuid, 36 lower-case characters without braces.
QString newMessageId();
// Local date and time to the second, ISO 8601 without zone: 2026-03-01T14:05:09.
QString envelopeTimestamp();

// Copies that gain "commandId" (client side) or "responseId" (server side) and
// "timestamp" when missing; keys already present stay as they are.
QJsonObject decorateCommand(const QJsonObject &command);
QJsonObject decorateResponse(const QJsonObject &response);

// Compact UTF-8 JSON text of one message.
QByteArray compactJson(const QJsonObject &message);
QString compactJsonText(const QJsonObject &message);

// Parses JSON text that the wide-text message builders produce. False, with nothing
// written, when the text is not a JSON object.
bool parseWideJsonObject(const std::wstring &text, QJsonObject &object);

// {"method": method, "params": params}: the form of every notice.
QJsonObject makeNotice(const QString &method, const QJsonObject &params);
