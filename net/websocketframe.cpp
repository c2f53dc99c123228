/*
 * Writes the frame header, with the length in the shortest of its three forms, and then the text
 * unchanged.
 */
#include "websocketframe.h"

#include <QtEndian>

QByteArray websocketTextFrame(const QByteArray &utf8)
{
    const quint64 length = quint64(utf8.size());
    QByteArray frame;
    // The longest header is 10 bytes: 2 fixed and 8 of length.
    frame.reserve(utf8.size() + 10);
    frame.append(char(0x81)); // final fragment, text
    if (length < 126) {
        frame.append(char(length));
    } else if (length <= 0xffff) {
        // 126 announces a 16-bit length: 300 bytes give 126, 0x01, 0x2c.
        frame.append(char(126));
        uchar size[2];
        qToBigEndian(quint16(length), size);
        frame.append(reinterpret_cast<const char *>(size), 2);
    } else {
        frame.append(char(127));
        uchar size[8];
        qToBigEndian(length, size);
        frame.append(reinterpret_cast<const char *>(size), 8);
    }
    frame.append(utf8);
    return frame;
}
