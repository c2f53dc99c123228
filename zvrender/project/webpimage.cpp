#include "project/webpimage.h"

#include "foundation/staletemporaries.h"

#include <webp/encode.h>

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <algorithm>

QByteArray encodeWebp(const QImage &image, float quality)
{
    if (image.isNull() || image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION) return {};
    const float q = std::clamp(quality, 0.0f, 100.0f);
    uint8_t *output = nullptr;
    size_t size = 0;
    // RGB32 and ARGB32 are stored as B, G, R, A bytes on little-endian machines: encoded
    // as they stand, without a converted copy (Qt converts large pictures on its own
    // thread pool). Everything else goes through RGBA8888, the same bytes everywhere.
    const bool bgra = Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
                      (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
    if (bgra) {
        size = WebPEncodeBGRA(image.constBits(), image.width(), image.height(), image.bytesPerLine(), q, &output);
    } else {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        size = WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(), rgba.bytesPerLine(), q, &output);
    }
    QByteArray bytes;
    if (size > 0 && output) bytes = QByteArray(reinterpret_cast<const char *>(output), static_cast<int>(size));
    WebPFree(output);
    return bytes;
}

bool writeWebpFile(const QImage &image, const std::wstring &path, float quality)
{
    const QByteArray bytes = encodeWebp(image, quality);
    if (bytes.isEmpty()) return false;
    sweepSaveTemporariesOnce(QString::fromStdWString(path));
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
