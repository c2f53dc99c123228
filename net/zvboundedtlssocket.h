#pragma once

#include <QSslSocket>

// The TLS socket of one command-channel connection, with a bound on the output that
// waits in it. Every write counts, whoever makes it: the server's replies and notices,
// and what the WebSocket layer writes by itself (the upgrade answer, pongs, close
// frames), so that a peer that sends pings and never reads cannot make it grow. Past the
// bound nothing more is kept and overflowed() is told once; the owner drops the
// connection.
//
// Its input is read in bounded passes as well: a peer's flood is read no faster than its
// reader takes it, and each pass is small, so that the answers one pass brings about (a
// pong for every ping) and the copies the TLS layer makes of what it reads stay small
// beside the bound. Its thread only.
class ZvBoundedTlsSocket : public QSslSocket
{
    Q_OBJECT

public:
    ZvBoundedTlsSocket(qint64 bound, QObject *parent = nullptr);

    void setBound(qint64 bytes) { m_bound = bytes; }
    qint64 bound() const { return m_bound; }
    // What the bytes that the kernel has not taken yet cost us: written, plain or
    // encrypted, or held back by the owner for its next write. Plain bytes count
    // kPlainCost times: the socket encrypts all it has at once, through the TLS library's
    // buffer (which grows by doubling) and a copy of its output, into the encrypted queue.
    qint64 backlog() const { return kPlainCost * bytesToWrite() + encryptedBytesToWrite() + m_held; }
    bool isOverflowed() const { return m_overflowed; }
    // The owner keeps these bytes for a moment before it writes them: they count against
    // the bound from now, as a write would. False, and overflowed() told, when they pass it.
    bool holdBack(qint64 size);
    // Called just before the owner writes bytes it held back.
    void releaseHeld(qint64 size) { m_held -= size; }

    // From now on input is read in passes of about chunk bytes; while the reader waits
    // for a message longer than that, the passes grow, up to longest (the largest frame
    // the reader takes, with its header). Call once the reader is connected: the check
    // after each of its passes must come after it.
    void paceReading(qint64 chunk, qint64 longest);
    void setLongestRead(qint64 bytes) { m_longestRead = bytes; }
    // Whether this Qt has the TLS socket's private slot that decrypts what it already
    // holds once the read buffer has grown; without it, growing passes wait for input.
    static bool canFlushReadBuffer();

signals:
    // Emitted from inside a write: connect it queued.
    void overflowed(qint64 backlog);

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    static constexpr qint64 kPlainCost = 5;

    // True when size more bytes stay within the bound; otherwise marks the socket
    // overflowed (telling it once) and returns false.
    bool admit(qint64 size);
    // After the reader's pass: what it left means it waits for more of one message.
    void afterReaderPass();

    qint64 m_bound;
    qint64 m_held = 0;
    bool m_overflowed = false;
    qint64 m_readChunk = 0; // 0: input is not paced
    qint64 m_longestRead = 0;
};
