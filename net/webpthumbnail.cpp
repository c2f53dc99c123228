/*
 * Encodes pictures as WebP text, in-memory images on each call and files through the shared
 * WebpThumbnailCache.
 */
#include "webpthumbnail.h"

#include "webpthumbnailcache.h"

#include "zvrender/imaging/imagebase64.h"

#include <QImage>

namespace {

constexpr int kQuality = 90;

} // namespace

WebpThumbnail WebpThumbnail::fromImage(const QImage &image)
{
    WebpThumbnail picture;
    if (image.isNull()) return picture;
    // The copy shares its pixels until written to, so the caller's image stays as it was.
    QImage copy = image;
    picture.base64 = imageToBase64(copy, picture.width, picture.height, kQuality, "webp");
    return picture;
}

WebpThumbnail WebpThumbnail::fromFile(const QString &path)
{
    // Captures nothing, since get takes a plain function pointer.
    return WebpThumbnailCache::instance().get(path, [](const QString &file) {
        WebpThumbnail picture;
        picture.base64 = imageFileToBase64(file, picture.width, picture.height, kQuality, "webp");
        return picture;
    });
}
