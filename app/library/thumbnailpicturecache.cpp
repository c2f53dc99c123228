/*
 * Names a cached picture by path, byte size and change time in milliseconds, so a rewritten file
 * gets a new key and its old entry is simply never asked for again.
 */
#include "app/library/thumbnailpicturecache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPixmapCache>

QString ThumbnailPictureCache::keyOf(const QFileInfo &file)
{
    if (!file.isFile()) return QString();
    return QStringLiteral("library thumbnail:") + file.absoluteFilePath() + QLatin1Char(':') +
           QString::number(file.size()) + QLatin1Char(':') +
           QString::number(file.lastModified().toMSecsSinceEpoch());
}

void ThumbnailPictureCache::keep(const QString &key, const QImage &picture)
{
    // An empty key would be common to all missing files.
    if (key.isEmpty() || picture.isNull()) return;
    QPixmapCache::insert(key, QPixmap::fromImage(picture));
}

QPixmap ThumbnailPictureCache::load(const QString &path)
{
    QFileInfo file(path);
    const QString key = keyOf(file);
    QPixmap picture;
    if (!key.isEmpty() && QPixmapCache::find(key, &picture)) return picture;
    // A picture read here is not stored; keep() alone fills the cache.
    picture.load(path);
    return picture;
}
