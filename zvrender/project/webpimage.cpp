#include "project/webpimage.h"

#include <webp/encode.h>

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <algorithm>

QByteArray encodeWebp(const QImage &image, float quality)
{
    if (image.isNull() || image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION) return {};
    // ARGB32 is stored as B, G, R, A bytes on little-endian machines, RGBA8888 everywhere.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    uint8_t *output = nullptr;
    const size_t size = WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(), rgba.bytesPerLine(),
                                       std::clamp(quality, 0.0f, 100.0f), &output);
    QByteArray bytes;
    if (size > 0 && output) bytes = QByteArray(reinterpret_cast<const char *>(output), static_cast<int>(size));
    WebPFree(output);
    return bytes;
}

bool writeWebpFile(const QImage &image, const std::wstring &path, float quality)
{
    const QByteArray bytes = encodeWebp(image, quality);
    if (bytes.isEmpty()) return false;
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
