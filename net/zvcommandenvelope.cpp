/*
 * Completes, serialises and parses the JSON objects that travel on the command channel. Commands
 * and responses pass through one shared helper, which works on a copy and differs only in the name
 * of the id key. The wide-text parser is the way back from text to an object.
 */
#include "zvcommandenvelope.h"

#include "zvrender/foundation/outsidejson.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUuid>

QString newMessageId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString envelopeTimestamp()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

namespace {

QJsonObject decorate(const QJsonObject &message, const QString &idKey)
{
    QJsonObject copy = message;
    // An id the caller has set survives, so decorating a message a second time changes nothing.
    if (!copy.contains(idKey)) copy.insert(idKey, newMessageId());
    if (!copy.contains(QStringLiteral("timestamp"))) copy.insert(QStringLiteral("timestamp"), envelopeTimestamp());
    return copy;
}

} // namespace

QJsonObject decorateCommand(const QJsonObject &command)
{
    return decorate(command, QStringLiteral("commandId"));
}

QJsonObject decorateResponse(const QJsonObject &response)
{
    return decorate(response, QStringLiteral("responseId"));
}

QByteArray compactJson(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QString compactJsonText(const QJsonObject &message)
{
    return QString::fromUtf8(compactJson(message));
}

bool parseWideJsonObject(const std::wstring &text, QJsonObject &object)
{
    // The builders embed names and values that came from peers and files.
    const QJsonDocument doc = parseOutsideJson(QString::fromStdWString(text).toUtf8());
    // Valid JSON such as [1,2] fails too, because its top level is an array.
    if (doc.isNull() || !doc.isObject()) return false;
    object = doc.object();
    return true;
}

QJsonObject makeNotice(const QString &method, const QJsonObject &params)
{
    return QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
}
