#pragma once

#include "app/canvas/editing/zonecommandsink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// Keeps every command the user interface sends, in order, in place of the command
// channel. Panels that send only while the channel is up are tested by clearing
// `connected`.
class RecordingSink : public ZoneCommandSink
{
public:
    bool isConnected() const override { return connected; }
    void sendCommand(const QJsonObject &command) override { sent << command; }
    void sendCommandText(const std::wstring &json) override
    {
        sent << QJsonDocument::fromJson(QString::fromStdWString(json).toUtf8()).object();
    }

    QStringList methods() const
    {
        QStringList out;
        for (const QJsonObject &c : sent) out << c.value(QStringLiteral("method")).toString();
        return out;
    }
    int count(const QString &method) const { return methods().count(method); }
    QList<QJsonObject> withMethod(const QString &method) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &c : sent)
            if (c.value(QStringLiteral("method")).toString() == method) out << c;
        return out;
    }
    QJsonObject params(int i) const { return sent.at(i).value(QStringLiteral("params")).toObject(); }
    // The last command, or its "params"; empty when nothing was sent.
    QJsonObject last() const { return sent.isEmpty() ? QJsonObject() : sent.last(); }
    QJsonObject lastParams() const { return last().value(QStringLiteral("params")).toObject(); }
    // The "id"s of the zones of a "changeZonePosAttr" or "deletearea", sorted.
    static QStringList zoneIds(const QJsonObject &command)
    {
        QStringList ids;
        const QJsonObject params = command.value(QStringLiteral("params")).toObject();
        for (const QJsonValue &zone : params.value(QStringLiteral("zones")).toArray())
            ids << zone.toObject().value(QStringLiteral("id")).toString();
        for (const QJsonValue &id : params.value(QStringLiteral("ids")).toArray())
            ids << (id.isObject() ? id.toObject().value(QStringLiteral("id")).toString() : id.toString());
        ids.sort();
        return ids;
    }

    bool connected = true;
    QList<QJsonObject> sent;
};
