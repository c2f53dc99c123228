#pragma once

#include <QString>

class QImage;

// A picture as peers receive it: WebP at quality 90, standard base64, and the size of
// what was encoded. An empty text and 0 x 0 when there is nothing to send.
struct WebpThumbnail
{
    QString base64;
    int width = 0;
    int height = 0;

    static WebpThumbnail fromImage(const QImage &image);
    // Logs "File does not exist:" or "Failed to load image:" with the path on failure.
    static WebpThumbnail fromFile(const QString &path);
};
