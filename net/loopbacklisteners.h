#pragma once

#include <QtGlobal>

// Whether a UDP socket on this computer is bound to 127.0.0.1 at a port, as the system's
// socket table (/proc/net/udp) shows it. A datagram to 127.0.0.1 reaches such a socket
// alone when there is one, and otherwise a socket bound to every address, which the
// loopback broadcast reaches already. Any thread.
class LoopbackListeners
{
public:
    static bool boundTo127(quint16 port);
    // The same, on the text of a socket table; for tests.
    static bool boundTo127(const QByteArray &table, quint16 port);
};
