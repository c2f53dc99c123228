#include "zvboundedtlssocket.h"

ZvBoundedTlsSocket::ZvBoundedTlsSocket(qint64 bound, QObject *parent) : QSslSocket(parent), m_bound(bound) {}

bool ZvBoundedTlsSocket::admit(qint64 size)
{
    if (m_overflowed) return false;
    const qint64 waiting = backlog();
    if (waiting + size <= m_bound) return true;
    m_overflowed = true;
    emit overflowed(waiting + size);
    return false;
}

bool ZvBoundedTlsSocket::holdBack(qint64 size)
{
    if (!admit(size)) return false;
    m_held += size;
    return true;
}

qint64 ZvBoundedTlsSocket::writeData(const char *data, qint64 size)
{
    // Past the bound a write is taken as written: the writer goes on as usual and the
    // connection goes soon.
    if (!admit(size)) return size;
    return QSslSocket::writeData(data, size);
}
