/*
 * Makes small image files for tests and checks frame clock times. The colour and moving GIFs come
 * from ffmpeg filter graphs, the PNG from QImage, and the timed and frameless GIFs are put
 * together byte by byte and stored with testenv::writeFile. For a timed GIF, GifCodeWriter packs
 * each frame's pixel codes into the sub-blocks that follow its image descriptor.
 */
#include "imagetestsupport.h"

#include "support/testenvironment.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <algorithm>

namespace imagetest {

bool cycleTimeWithin(int advancedMs, long long leastMs, long long mostMs, int cycleMs)
{
    // Widened by 1 ms on each side, the window covers a whole cycle here, so every phase occurs in
    // it: for 0 to 98 and a cycle of 100, t would run from 0 to 99.
    if (mostMs - leastMs + 2 >= cycleMs) return true;
    // For 204 to 210 and a cycle of 100, t runs from 203 to 211, and an advance of 5 matches at
    // 205.
    for (long long t = std::max(0LL, leastMs - 1); t <= mostMs + 1; ++t)
        if (t % cycleMs == advancedMs) return true;
    return false;
}

bool runFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-v", "error"} + arguments);
    if (!process.waitForFinished(60000)) return false;
    // The exit code means nothing after a crash, so the exit status is checked first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeColourGif(const QString &path, const std::vector<std::array<int, 3>> &colours, int width, int height,
                   int fps)
{
    // Each channel as an expression of the frame number N.
    QString channels[3];
    for (int c = 0; c < 3; ++c) {
        QString expression = QStringLiteral("0");
        // Built from the last frame back, so the test for frame 0 ends up outermost: reds 255 and
        // 9 give if(eq(N,0),255,if(eq(N,1),9,0)). The commas are escaped because a bare one would
        // end the filter in the graph.
        for (size_t i = colours.size(); i-- > 0;)
            expression = QStringLiteral("if(eq(N\\,%1)\\,%2\\,%3)").arg(i).arg(colours[i][c]).arg(expression);
        channels[c] = expression;
    }
    const QString graph = QStringLiteral("color=c=black:s=%1x%2:r=%3:d=%4,format=rgb24,geq=r=%5:g=%6:b=%7")
                              .arg(width)
                              .arg(height)
                              .arg(fps)
                              .arg(double(colours.size()) / fps)
                              .arg(channels[0], channels[1], channels[2]);
    return runFfmpeg({"-f", "lavfi", "-i", graph, "-frames:v", QString::number(colours.size()), path});
}

bool makeTestGif(const QString &path, int frames, int width, int height, int fps)
{
    return runFfmpeg({"-f", "lavfi", "-i",
                      QStringLiteral("testsrc=s=%1x%2:r=%3").arg(width).arg(height).arg(fps), "-frames:v",
                      QString::number(frames), path});
}

bool makeSolidPng(const QString &path, int width, int height, unsigned argb)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(argb);
    return image.save(path, "PNG");
}

namespace {

// LZW codes packed least significant bit first into 255-byte sub-blocks.
class GifCodeWriter
{
public:
    void put(int code, int bits)
    {
        // Fewer than 8 bits are left from the call before, so a short code cannot overflow the
        // accumulator. The 3-bit codes 4, 0 and 4 make 0x104: byte 0x04 goes out and one bit
        // stays.
        m_accumulator |= static_cast<uint32_t>(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            m_bytes.append(static_cast<char>(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_bits -= 8;
        }
    }
    // Call this once, after the last put: it pads the final byte with zero bits and does not reset
    // the writer. The empty block at the end closes the data.
    QByteArray blocks()
    {
        if (m_bits > 0) m_bytes.append(static_cast<char>(m_accumulator & 0xFF));
        QByteArray out;
        for (int i = 0; i < m_bytes.size(); i += 255) {
            const QByteArray chunk = m_bytes.mid(i, 255);
            out.append(static_cast<char>(chunk.size()));
            out.append(chunk);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray m_bytes;
    uint32_t m_accumulator = 0;
    int m_bits = 0;
};

void putLe16(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

bool makeTimedGif(const QString &path, const std::vector<std::array<int, 3>> &colours,
                  const std::vector<int> &delaysHundredths, int width, int height)
{
    // The frame number doubles as its colour index, and the table has four entries.
    if (colours.empty() || colours.size() > 4 || colours.size() != delaysHundredths.size()) return false;
    QByteArray out("GIF89a");
    putLe16(out, width);
    putLe16(out, height);
    out.append(static_cast<char>(0xF1)); // global table of 4 colours
    out.append('\0');
    out.append('\0');
    for (size_t i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) out.append(static_cast<char>(i < colours.size() ? colours[i][c] : 0));
    // The length is passed because the literal holds zero bytes, which would otherwise cut it
    // short.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (size_t frame = 0; frame < colours.size(); ++frame) {
        out.append("\x21\xF9\x04\x04", 4); // graphic control: disposal 1 (keep)
        putLe16(out, delaysHundredths[frame]);
        out.append("\x00\x00", 2);
        out.append('\x2C');
        putLe16(out, 0);
        putLe16(out, 0);
        putLe16(out, width);
        putLe16(out, height);
        out.append('\0');
        out.append('\x02'); // minimum code size: 2 bits, so codes of 3 bits
        // A clear code before every second pixel keeps the code table, and so the code
        // size, from growing.
        GifCodeWriter codes;
        const int pixels = width * height;
        for (int i = 0; i < pixels; ++i) {
            if (i % 2 == 0) codes.put(4, 3);
            codes.put(static_cast<int>(frame), 3);
        }
        // Code 4 clears and code 5 ends the data: three pixels of frame 1 give 4 1 1 4 1 5.
        codes.put(5, 3);
        out.append(codes.blocks());
    }
    out.append('\x3B');
    return testenv::writeFile(path, out);
}

bool makeFramelessGif(const QString &path)
{
    // "GIF89a", 16 x 16, no global colour table, then the trailer.
    const char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0, 0, 0, 0x3B};
    return testenv::writeFile(path, QByteArray(bytes, sizeof bytes));
}

} // namespace imagetest
