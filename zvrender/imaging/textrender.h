#pragma once

#include <string>

// Renders one line of text, anti-aliased, into a new buffer of width x height pixels,
// 4 bytes each in the order blue, green, red, alpha with straight alpha, on transparent
// white (0x00ffffff), with a margin of a third of the size around the measured text.
// color is 0xRRGGBB. An unknown family renders in "Arial". The caller frees the
// buffer with delete[]. Every failure (empty text, size below 1, no text rendering)
// gives no buffer and 0 x 0. Any thread.
void renderTextGdiPlus(const std::wstring &text, const std::wstring &fontFamily, int size, bool bold, bool italic,
                       unsigned int color, unsigned char *&pixels, int &width, int &height);
