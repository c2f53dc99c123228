/*
 * Turns a picture, in memory or in a file, into the base64 text of an encoded image. The file
 * function checks that the file exists and is small enough, decodes it and hands the picture to
 * the in-memory function. That one flattens transparency for JPEG, encodes into a byte array and
 * sets the out sizes only after the encoder has succeeded.
 */
#include "imaging/imagebase64.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtDebug>

namespace {

// A picture file larger than this is not decoded: its size comes from the file.
constexpr qint64 kMaxPixels = 64ll * 1024 * 1024;

bool isJpeg(const char *format)
{
    const QByteArray name = QByteArray(format).toLower();
    return name == "jpg" || name == "jpeg";
}

} // namespace

QString imageToBase64(QImage &image, int &outWidth, int &outHeight, int quality, const char *format)
{
    if (format && isJpeg(format) && image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        // The picture came in by reference, so the caller's own image is opaque from here on.
        image = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format ? QByteArray(format) : QByteArray());
    writer.setQuality(quality);
    if (image.isNull() || !writer.write(image)) {
        qWarning() << "Failed to save image to buffer with format:" << format;
        return QString();
    }
    outWidth = image.width();
    outHeight = image.height();
    return QString::fromLatin1(bytes.toBase64());
}

QString imageFileToBase64(const QString &path, int &outWidth, int &outHeight, int quality, const char *format)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        qWarning() << "File does not exist:" << path;
        return QString();
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    QImage image;
    // The size in the header, where there is one, turns an oversized file away before its pixels
    // are allocated: 10000 x 10000 is 100000000, above the limit of 67108864. The product is taken
    // in 64 bits because two ints could overflow. Without a header size the picture is read first
    // and measured below.
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMaxPixels) image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > kMaxPixels) {
        qWarning() << "Failed to load image:" << path;
        return QString();
    }
    return imageToBase64(image, outWidth, outHeight, quality, format);
}
