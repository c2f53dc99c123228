#pragma once

#include <string>

// "#ff0000" -> 0xff0000. An odd number of digits prints "Invalid hex string length" and
// gives 0; text that does not start with a hex digit gives 0.
int parseHexColor(const std::wstring &text);

// The text after the last "." anywhere in the path; the whole input without a ".".
std::wstring fileExtension(const std::wstring &path);

// width x height pixels, each the colour 0xAARRGGBB stored as the bytes BB GG RR AA.
// The caller frees the buffer with delete[].
unsigned char *makeSolidArgbBuffer(int width, int height, unsigned int color);
