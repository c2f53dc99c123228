#pragma once

#include "zvboundedtlssocket.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>

class QWebSocket;

// One accepted connection of the command server and what the server knows of it: its
// TLS socket from accept on and its WebSocket once upgraded, the client id it registered
// under, its session serial, whether that session logged in, its deadlines, and the
// bytes waiting to leave. Its network worker's thread only, but for the closing flag;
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

    // Bytes given to the socket that the kernel has not taken yet: the client's
    // output queue.
    qint64 backlog() const;
    // Writes the frame unless the socket is over its bound; the write is flushed by
    // flushQueued.
    bool queue(const QByteArray &frame);
    // The same for whole frames laid end to end.
    bool queue(const char *frames, qint64 size);
    void flushQueued();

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
    qint64 m_unflushed = 0;
    static constexpr qint64 kFlushEvery = 32 * 1024;
};
