/*
 * Saves a caller's pixel buffer as a PNG, JPEG or BMP file. The pixel format decides the row
 * length and the QImage format, the buffer is wrapped without a copy, and the encoder writes into
 * a QSaveFile that replaces the target on commit. Null or zero arguments return false silently,
 * while later failures are logged.
 */
#include "imaging/zvimage.h"

#include "foundation/staletemporaries.h"

#include "foundation/log.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <string>

namespace {

void reportFailure(const QString &why)
{
    qCWarning(logImaging, "ZvImage::SavePixelBufferTo failed: %s", qPrintable(why));
}

} // namespace

bool ZvImage::SavePixelBufferTo(const void *pixels, unsigned width, unsigned height, PixelFormat pixelFormat,
                                const wchar_t *fileName, ContainerFormat containerFormat)
{
    if (!pixels || width == 0 || height == 0 || !fileName) return false;
    // Applies to every container and keeps the row length well within an int: 65535 * 4 is 262140.
    if (width > 65535 || height > 65535) {
        reportFailure(QStringLiteral("the picture is too large"));
        return false;
    }

    unsigned stride;
    QImage::Format format;
    switch (pixelFormat) {
    case PixelFormat24bppBGR:
        // Rounds the row up to a multiple of 4: five pixels take 15 bytes and become 16, four take
        // 12 and stay at 12.
        stride = (width * 3 + 3) / 4 * 4;
        format = QImage::Format_BGR888;
        break;
    case PixelFormat16bppBGR565:
        stride = (width * 2 + 3) / 4 * 4;
        format = QImage::Format_RGB16;
        break;
    case PixelFormat32bppBGR:
        stride = width * 4;
        format = QImage::Format_RGB32;
        break;
    // Any other value is treated as 32-bit pixels with alpha.
    default:
        stride = width * 4;
        format = QImage::Format_ARGB32;
        break;
    }
    // The image refers to the caller's memory, which must stay valid until the writer is done.
    const QImage image(static_cast<const uchar *>(pixels), int(width), int(height), int(stride), format);

    const char *container = containerFormat == ContainerFormatJpeg ? "jpeg"
                            : containerFormat == ContainerFormatBmp ? "bmp"
                                                                    : "png";
    const QString path = QString::fromWCharArray(fileName);
    sweepSaveTemporariesOnce(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure(path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    QImageWriter writer(&file, container);
    if (containerFormat == ContainerFormatJpeg) writer.setQuality(90);
    if (!writer.write(image)) {
        reportFailure(path + QStringLiteral(": ") + writer.errorString());
        file.cancelWriting();
        return false;
    }
    // Until this succeeds, the target keeps its earlier content.
    if (!file.commit()) {
        reportFailure(path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}
