#pragma once

#include <QSslSocket>

// The TLS socket of one command-channel connection, with a bound on the output that
// waits in it. Every write counts, whoever makes it: the server's replies and notices,
// and what the WebSocket layer writes by itself (the upgrade answer, pongs, close
// frames), so that a peer that sends pings and never reads cannot make it grow. Past the
// bound nothing more is kept and overflowed() is told once; the owner drops the
// connection. Its thread only.
class ZvBoundedTlsSocket : public QSslSocket
{
    Q_OBJECT

public:
    ZvBoundedTlsSocket(qint64 bound, QObject *parent = nullptr);

    void setBound(qint64 bytes) { m_bound = bytes; }
    qint64 bound() const { return m_bound; }
    // Bytes written that the kernel has not taken yet, plain or encrypted.
    qint64 backlog() const { return bytesToWrite() + encryptedBytesToWrite(); }
    bool isOverflowed() const { return m_overflowed; }

signals:
    // Emitted from inside a write: connect it queued.
    void overflowed(qint64 backlog);

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 m_bound;
    bool m_overflowed = false;
};
