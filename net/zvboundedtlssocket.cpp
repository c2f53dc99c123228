#include "zvboundedtlssocket.h"

ZvBoundedTlsSocket::ZvBoundedTlsSocket(qint64 bound, QObject *parent) : QSslSocket(parent), m_bound(bound) {}

qint64 ZvBoundedTlsSocket::writeData(const char *data, qint64 size)
{
    if (m_overflowed) return size;
    const qint64 waiting = backlog();
    if (waiting + size > m_bound) {
        m_overflowed = true;
        emit overflowed(waiting + size);
        // Taken as written: the writer goes on as usual and the connection goes soon.
        return size;
    }
    return QSslSocket::writeData(data, size);
}
