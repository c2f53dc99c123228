#pragma once

#include "zvboundedtlssocket.h"
#include "zvheldoutput.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>

class QWebSocket;

// One accepted connection of the command server and what the server knows of it: its
// TLS socket from accept on and its WebSocket once upgraded, the client id it registered
// under, its session serial, whether that session logged in, its deadlines, and the
// frames held for its next write. Its network worker's thread only, but for the closing flag;
// the sockets are released by the worker, not here.
class ZvClientConnection
{
public:
    ZvClientConnection(ZvBoundedTlsSocket *tls, quint64 ticket);

    ZvBoundedTlsSocket *tls() const { return m_tls; }
    // Null until the WebSocket upgrade.
    QWebSocket *socket() const { return m_socket; }
    void attach(QWebSocket *socket) { m_socket = socket; }
    bool isRegistered() const { return !clientId.isNull(); }
    QString peerAddress() const { return m_peerAddress; }

    // Bytes held or given to the socket that the kernel has not taken yet: the client's
    // output queue.
    qint64 backlog() const;
    // Holds the frame for the next write unless that passes the socket's bound (then the
    // socket tells it overflowed and nothing more is kept).
    bool queue(const QByteArray &frame) { return queue(frame, 0, frame.size()); }
    // The same for whole frames laid end to end in a shared buffer, from offset on.
    bool queue(const QByteArray &frames, int offset, int size);
    qint64 queuedBytes() const { return m_held.bytes(); }
    // Writes what is held, as one TLS write where it fits in one, and sends it. The
    // socket may report an error from inside the write, and its owner may release this
    // record there: nothing of the record is used once the write began.
    void flushQueued();
    // Held output this long gains nothing by waiting for more: it is one efficient write
    // already. Longer output is encrypted and sent in slices of this size, since the TLS
    // layer would otherwise keep all of it as cipher text at once.
    static constexpr qint64 kLongWrite = 32 * 1024;

    const quint64 ticket; // its place in the server's admission
    QString clientId;     // null until the handshake
    quint64 session = 0;
    bool loggedIn = false;
    // Set once the server closes it or its socket leaves the connected state; read by
    // other network workers through the registry.
    std::atomic<bool> closing{false};
    // Counted from accept; a login that ends its session gives a new login period.
    QDeadlineTimer handshakeBy;
    QDeadlineTimer loginBy;
    // The server closed it and waits for the peer's end of the close, at most a while.
    bool closeStarted = false;
    QTimer deadline;

private:
    QPointer<ZvBoundedTlsSocket> m_tls;
    QWebSocket *m_socket = nullptr;
    QString m_peerAddress;
    ZvHeldOutput m_held;
};
