#pragma once

#include <QByteArray>

#include <string>

class QImage;

// WebP pictures for peers (the project picture of a peer copy, thumbnails sent on the
// command channel). Quality 0 to 100, lossy.

// Empty when the picture is empty or cannot be encoded.
QByteArray encodeWebp(const QImage &image, float quality);

// Writes through a temporary file renamed over the target. False when nothing was written.
bool writeWebpFile(const QImage &image, const std::wstring &path, float quality);
