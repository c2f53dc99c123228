#include "webpthumbnail.h"

#include "zvrender/project/webpimage.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtDebug>

namespace {

// Pictures larger than this are not decoded for a thumbnail.
constexpr qint64 kMaxPixels = 64ll * 1024 * 1024;

} // namespace

WebpThumbnail WebpThumbnail::fromImage(const QImage &image)
{
    WebpThumbnail picture;
    if (image.isNull()) return picture;
    const QByteArray bytes = encodeWebp(image, 90);
    if (bytes.isEmpty()) return picture;
    picture.base64 = QString::fromLatin1(bytes.toBase64());
    picture.width = image.width();
    picture.height = image.height();
    return picture;
}

WebpThumbnail WebpThumbnail::fromFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        qWarning() << "File does not exist:" << path;
        return WebpThumbnail();
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    QImage image;
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMaxPixels) image = reader.read();
    if (image.isNull()) {
        qWarning() << "Failed to load image:" << path;
        return WebpThumbnail();
    }
    return fromImage(image);
}
