#include "zvclientconnection.h"

#include <utility>

ZvClientConnection::ZvClientConnection(ZvBoundedTlsSocket *tls, quint64 ticket)
    : ticket(ticket), m_tls(tls), m_peerAddress(tls->peerAddress().toString())
{
    deadline.setSingleShot(true);
}

qint64 ZvClientConnection::backlog() const
{
    return m_tls ? m_tls->backlog() : 0;
}

bool ZvClientConnection::queue(const QByteArray &frames, int offset, int size)
{
    // Frames are held whole and written as the WebSocket would write them; the WebSocket
    // writes its own frames whole, so the two never interleave.
    if (!m_tls || !m_tls->holdBack(size)) return false;
    m_held.hold(frames, offset, size);
    return true;
}

void ZvClientConnection::flushQueued()
{
    if (m_held.isEmpty() || !m_tls) return;
    m_tls->releaseHeld(m_held.bytes());
    // The socket outlives this record until the event loop takes it down.
    ZvBoundedTlsSocket &tls = *m_tls;
    ZvHeldOutput held = std::move(m_held);
    m_held = ZvHeldOutput();
    held.writeTo(tls, kLongWrite, [&tls] { tls.flush(); });
}
