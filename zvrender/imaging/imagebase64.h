#pragma once

#include <QString>

class QImage;

// Pictures as text for command messages: encoded in a named format and written as
// standard base64 with "=" padding.

// Encodes the picture with the format ("webp", "png", "jpg", ...) and the encoder's
// quality. A JPEG has no transparency: a picture with an alpha channel is first replaced
// by itself drawn on white. On success the out sizes take the picture's size; on failure
// the warning "Failed to save image to buffer with format:" names the format, the result
// is empty and the out sizes are left as they were.
QString imageToBase64(QImage &image, int &outWidth, int &outHeight, int quality, const char *format);

// The picture file through imageToBase64. A missing file ("File does not exist:") or one
// that does not decode, or decodes larger than 64 Mpixels ("Failed to load image:"),
// gives an empty result and leaves the out sizes alone.
QString imageFileToBase64(const QString &path, int &outWidth, int &outHeight, int quality, const char *format);
