#pragma once

#include <QImage>

#include <string>

// Writes a picture to a temporary file beside target and renames it over target, so that
// a crash or kill never leaves a truncated picture and readers of the old file keep a
// whole one. format: an image format name ("jpg", "png"); empty takes target's suffix.
// False, with target untouched, when it cannot be written.
bool savePictureFile(const QImage &picture, const std::wstring &target, const char *format = nullptr);

// The temporary name beside target that an outside program writes a picture to before
// it is moved into place; it keeps target's suffix, which names the format.
std::wstring temporaryPicturePath(const std::wstring &target);

// Moves a finished temporary picture onto target, which must not exist yet; removes the
// temporary file in every case. True when target now holds the picture.
bool placePictureFile(const std::wstring &temporary, const std::wstring &target);
// Removes what a failed or killed writer left at the temporary name.
void discardPictureFile(const std::wstring &temporary);
