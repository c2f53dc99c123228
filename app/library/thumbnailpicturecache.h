#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

class QFileInfo;

// Pictures of thumbnail files that a thumbnail worker has decoded already, kept in Qt's
// pixmap cache under the file's path and version (its size and time of change), so that
// a row shows them without reading the file again and a file written anew is read afresh.
// A picture pushed out of the cache only costs reading its file. GUI thread only, but for
// keyOf.
class ThumbnailPictureCache
{
public:
    // The key of a file as it is now; empty when it does not exist. Any thread.
    static QString keyOf(const QFileInfo &file);
    // Keeps the picture decoded from the file whose key it was.
    static void keep(const QString &key, const QImage &picture);
    // The picture of the file: the one kept for its present version, else read from it
    // (null when it cannot be read).
    static QPixmap load(const QString &path);
};
