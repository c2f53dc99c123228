#pragma once

#include <QHostAddress>
#include <QtGlobal>

// Where a command came from: the peer's address and the session it came in, a serial
// the server gives each successful handshake. A login belongs to one session; a new
// connection or a new handshake under the same client id is another session.
struct ZvPeer
{
    QHostAddress address;
    quint64 session = 0;
};
