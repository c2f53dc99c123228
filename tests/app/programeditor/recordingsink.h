/*
 * Stands in for the command connection of a panel under test: both send paths append to one public
 * list, which a test clears between steps and reads back.
 */
#pragma once

#include "app/canvas/editing/zonecommandsink.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// Keeps every command a panel sends, in order.
class RecordingSink : public ZoneCommandSink
{
public:
    bool isConnected() const override { return true; }
    void sendCommand(const QJsonObject &command) override { sent << command; }
    void sendCommandText(const std::wstring &json) override
    {
        // Text that does not parse to a JSON object still adds an entry, an empty one, which
        // methods() reports as an empty name.
        sent << QJsonDocument::fromJson(QString::fromStdWString(json).toUtf8()).object();
    }
    QStringList methods() const
    {
        QStringList out;
        for (const QJsonObject &c : sent) out << c.value("method").toString();
        return out;
    }
    QJsonObject params(int i) const { return sent.at(i).value("params").toObject(); }
    QJsonObject last() const { return sent.isEmpty() ? QJsonObject() : sent.last().value("params").toObject(); }
    QList<QJsonObject> sent;
};
