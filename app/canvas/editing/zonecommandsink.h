#pragma once

#include <QJsonObject>

#include <string>

// Where the editing canvas's commands go: the program's own command client, or a
// recorder in tests.
class ZoneCommandSink
{
public:
    virtual ~ZoneCommandSink();
    virtual bool isConnected() const = 0;
    virtual void sendCommand(const QJsonObject &command) = 0;
    // Whole JSON text, as the text builders make it.
    virtual void sendCommandText(const std::wstring &json) = 0;

    // The program's own command client.
    static ZoneCommandSink &commandClient();
};
