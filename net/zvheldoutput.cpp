/*
 * Gathers stretches of shared buffers in order and later writes them to a device in slices, with a
 * flush between them.
 */
#include "zvheldoutput.h"

#include <QIODevice>

#include <algorithm>

void ZvHeldOutput::hold(const QByteArray &buffer, int offset, int size)
{
    if (size <= 0) return;
    // A stretch that goes on where the last one ended is the same write.
    if (!m_stretches.empty()) {
        Stretch &last = m_stretches.back();
        // The held reference keeps the buffer alive, so an equal pointer means the same data.
        // Bytes 0 to 99 followed by 50 from offset 100 become one stretch of 150.
        if (last.buffer.constData() == buffer.constData() && last.offset + last.size == offset) {
            last.size += size;
            m_bytes += size;
            return;
        }
    }
    m_stretches.push_back({buffer, offset, size});
    m_bytes += size;
}

void ZvHeldOutput::writeTo(QIODevice &device, qint64 flushEvery, const std::function<void()> &flush)
{
    qint64 unflushed = 0;
    for (const Stretch &stretch : m_stretches) {
        const char *data = stretch.buffer.constData() + stretch.offset;
        for (qint64 left = stretch.size; left > 0;) {
            // A slice ends at the flush boundary, even across stretches. flushEvery must be above
            // 0, or nothing would advance.
            const qint64 slice = std::min(left, flushEvery - unflushed);
            device.write(data, slice);
            data += slice;
            left -= slice;
            unflushed += slice;
            if (unflushed == flushEvery) {
                flush();
                unflushed = 0;
            }
        }
    }
    if (unflushed > 0) flush();
    m_stretches.clear();
    m_bytes = 0;
}
