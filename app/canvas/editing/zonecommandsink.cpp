/*
 * Passes the editing canvas's commands to the process-wide command client through one stateless
 * adapter, which looks the client up again on every call.
 */
#include "app/canvas/editing/zonecommandsink.h"

#include "net/zvcommandclient.h"

ZoneCommandSink::~ZoneCommandSink() = default;

namespace {

class CommandClientSink : public ZoneCommandSink
{
public:
    bool isConnected() const override { return ZvCommandClient::instance()->isConnected(); }
    void sendCommand(const QJsonObject &command) override { ZvCommandClient::instance()->sendCommand(command); }
    void sendCommandText(const std::wstring &json) override { ZvCommandClient::instance()->sendCommandText(json); }
};

} // namespace

ZoneCommandSink &ZoneCommandSink::commandClient()
{
    // Built on first use and shared by every caller.
    static CommandClientSink sink;
    return sink;
}
