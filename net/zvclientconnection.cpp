#include "zvclientconnection.h"

#include <QSslSocket>
#include <QWebSocket>

#include <algorithm>

ZvClientConnection::ZvClientConnection(QWebSocket *socket, QSslSocket *tls) : m_socket(socket), m_tls(tls)
{
    deadline.setSingleShot(true);
}

qint64 ZvClientConnection::backlog() const
{
    return m_tls ? m_tls->bytesToWrite() + m_tls->encryptedBytesToWrite() : 0;
}

bool ZvClientConnection::queue(const QByteArray &frame, qint64 maxBacklog)
{
    return queue(frame.constData(), frame.size(), maxBacklog);
}

bool ZvClientConnection::queue(const char *frames, qint64 size, qint64 maxBacklog)
{
    if (!m_tls || backlog() > maxBacklog) return false;
    // Frames go straight to the TLS socket, as the WebSocket would write them; the
    // WebSocket writes its own frames whole, so the two never interleave. Long writes go
    // in slices, each encrypted as it is flushed: the TLS layer would otherwise hold the
    // whole write as cipher text at once.
    while (size > 0) {
        const qint64 slice = std::min(size, kFlushEvery);
        m_tls->write(frames, slice);
        frames += slice;
        size -= slice;
        m_unflushed += slice;
        // A long run of notices goes out as it is made, so that the backlog seen above is
        // what the client has not read.
        if (m_unflushed >= kFlushEvery) flushQueued();
    }
    return true;
}

void ZvClientConnection::flushQueued()
{
    if (m_unflushed == 0) return;
    m_unflushed = 0;
    m_socket->flush();
}
