#pragma once

#include "zvcommandserver.h"

#include <QHostAddress>
#include <QString>

class ZvWebsocketServer;

// Owns the command server's TLS WebSocket server and ties its signals to the command
// server. Responses and notices both go through the inbox of the network worker that
// holds the client, which keeps them in order; this host adds no thread of its own.
class ZvCommandServer::ServerHost
{
public:
    explicit ServerHost(ZvCommandServer *owner) : m_owner(owner) {}
    // Stops and deletes the server.
    ~ServerHost();
    ServerHost(const ServerHost &) = delete;
    ServerHost &operator=(const ServerHost &) = delete;

    bool setupServer(quint16 port, const QHostAddress &listenAddress, const ZvServerLimits &limits);
    ZvWebsocketServer *server() const { return m_server; }
    // Why the certificate could not be made (a full or read-only data root); empty when
    // it is there.
    QString certificateError() const { return m_certificateError; }

private:
    ZvCommandServer *m_owner;
    QString m_certificateError;
    ZvWebsocketServer *m_server = nullptr;
};
