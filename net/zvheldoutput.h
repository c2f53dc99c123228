#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

class QIODevice;

// What one connection keeps for its next write: stretches of frames that other
// recipients share (a broadcast run's buffer, a reply's frame), kept by reference and
// not copied, so that a notice for two hundred clients is laid out once and copied only
// into each client's TLS socket, at the write.
class ZvHeldOutput
{
public:
    // Keeps size bytes of buffer from offset on; the buffer is shared, not copied.
    void hold(const QByteArray &buffer, int offset, int size);
    qint64 bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes == 0; }
    // Writes what is held, in the order it was held, calls flush() after every
    // flushEvery bytes and at the end, and keeps nothing.
    void writeTo(QIODevice &device, qint64 flushEvery, const std::function<void()> &flush);

private:
    struct Stretch
    {
        QByteArray buffer;
        int offset;
        int size;
    };
    std::vector<Stretch> m_stretches;
    qint64 m_bytes = 0;
};
