#include "zvboundedtlssocket.h"

#include "commandlog.h"

#include <algorithm>
#include <atomic>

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

void ZvBoundedTlsSocket::paceReading(qint64 chunk, qint64 longest)
{
    const bool first = m_readChunk == 0;
    m_readChunk = chunk;
    m_longestRead = longest;
    setReadBufferSize(chunk);
    // Queued, and after the reader's own connection: it runs once the reader has taken
    // what it could.
    if (first) connect(this, &QIODevice::readyRead, this, &ZvBoundedTlsSocket::afterReaderPass, Qt::QueuedConnection);
}

void ZvBoundedTlsSocket::afterReaderPass()
{
    if (m_readChunk == 0 || state() != ConnectedState) return;
    const qint64 size = readBufferSize();
    const qint64 left = bytesAvailable();
    qint64 next = size;
    // The reader takes a message only once all of it is here: a full buffer that it left
    // alone holds the start of a longer one.
    if (left >= size / 2) next = std::min(std::max(size * 2, m_readChunk), std::max(m_longestRead, m_readChunk));
    else if (left < m_readChunk / 2) next = m_readChunk;
    if (next == size) return;
    setReadBufferSize(next);
    // What the TLS layer holds already is decrypted only when it is asked to.
    if (next > size && !QMetaObject::invokeMethod(this, "_q_flushReadBuffer", Qt::QueuedConnection)) {
        // A Qt without it leaves a message longer than one pass waiting for the peer's
        // next bytes: said once, loudly, rather than a connection that stalls unexplained.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            qCWarning(commandChannelLog, "this Qt has no TLS read-buffer flush: long messages wait for more input");
    }
}

bool ZvBoundedTlsSocket::canFlushReadBuffer()
{
    return QSslSocket::staticMetaObject.indexOfMethod("_q_flushReadBuffer()") >= 0;
}
