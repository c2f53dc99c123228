#include "zvclientconnection.h"

#include <algorithm>

ZvClientConnection::ZvClientConnection(ZvBoundedTlsSocket *tls, quint64 ticket)
    : ticket(ticket), m_tls(tls), m_peerAddress(tls->peerAddress().toString())
{
    deadline.setSingleShot(true);
}

qint64 ZvClientConnection::backlog() const
{
    return m_tls ? m_tls->backlog() : 0;
}

bool ZvClientConnection::queue(const QByteArray &frame)
{
    return queue(frame.constData(), frame.size());
}

bool ZvClientConnection::queue(const char *frames, qint64 size)
{
    if (!m_tls || m_tls->isOverflowed()) return false;
    // Frames go straight to the TLS socket, as the WebSocket would write them; the
    // WebSocket writes its own frames whole, so the two never interleave. Long writes go
    // in slices, each encrypted as it is flushed: the TLS layer would otherwise hold the
    // whole write as cipher text at once.
    while (size > 0) {
        const qint64 slice = std::min(size, kFlushEvery);
        m_tls->write(frames, slice);
        if (m_tls->isOverflowed()) return false;
        frames += slice;
        size -= slice;
        m_unflushed += slice;
        // A long run of notices goes out as it is made, so that the backlog the socket
        // bounds is what the client has not read.
        if (m_unflushed >= kFlushEvery) flushQueued();
    }
    return true;
}

void ZvClientConnection::flushQueued()
{
    if (m_unflushed == 0 || !m_tls) return;
    m_unflushed = 0;
    m_tls->flush();
}
