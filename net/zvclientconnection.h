#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>

class QSslSocket;
class QWebSocket;

// One accepted connection of the command server and what the server knows of it: the
// client id it registered under, its session serial, whether that session logged in,
// the deadline for its next step (handshake, then login), and the bytes waiting to
// leave. Its network worker's thread only, but for the closing flag; the WebSocket is
// released by the worker, not here.
class ZvClientConnection
{
public:
    ZvClientConnection(QWebSocket *socket, QSslSocket *tls);

    QWebSocket *socket() const { return m_socket; }
    bool isRegistered() const { return !clientId.isNull(); }

    // Bytes given to the socket that the kernel has not taken yet: the client's
    // output queue.
    qint64 backlog() const;
    // Writes the frame unless the queue is over the bound already; the write is
    // flushed by flushQueued.
    bool queue(const QByteArray &frame, qint64 maxBacklog);
    // The same for whole frames laid end to end.
    bool queue(const char *frames, qint64 size, qint64 maxBacklog);
    void flushQueued();

    QString clientId; // null until the handshake
    quint64 session = 0;
    bool loggedIn = false;
    // Set once the server closes it or its socket leaves the connected state; read by
    // other network workers through the registry.
    std::atomic<bool> closing{false};
    QTimer deadline;

private:
    QWebSocket *m_socket;
    QPointer<QSslSocket> m_tls;
    qint64 m_unflushed = 0;
    static constexpr qint64 kFlushEvery = 32 * 1024;
};
