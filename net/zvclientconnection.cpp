#include "zvclientconnection.h"

#include <QSslSocket>
#include <QWebSocket>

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
    if (!m_tls || backlog() > maxBacklog) return false;
    // The frame goes straight to the TLS socket, as the WebSocket would write it; the
    // WebSocket writes its own frames whole, so the two never interleave.
    m_tls->write(frame);
    m_unflushed += frame.size();
    // A long run of notices goes out as it is made, so that the backlog seen above is
    // what the client has not read.
    if (m_unflushed > kFlushEvery) flushQueued();
    return true;
}

void ZvClientConnection::flushQueued()
{
    if (m_unflushed == 0) return;
    m_unflushed = 0;
    m_socket->flush();
}
