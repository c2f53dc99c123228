/*
 * Parses colours and file extensions and fills pixel buffers, without shared state.
 */
#include "texthelpers.h"

#include "foundation/log.h"

#include <cstring>
#include <sstream>

int parseHexColor(const std::wstring &text)
{
    std::wstring digits = text;
    if (!digits.empty() && digits.front() == L'#') digits.erase(0, 1);
    if (digits.size() % 2 != 0) {
        logStdout("Invalid hex string length\n");
        return 0;
    }
    std::wistringstream in(digits);
    // Read unsigned, so that eight digits fit: "ffff0000" becomes a negative int with the same
    // bits. No digits, or a value over 32 bits, fails and gives 0.
    unsigned int value = 0;
    in >> std::hex >> value;
    return in.fail() ? 0 : static_cast<int>(value);
}

std::wstring fileExtension(const std::wstring &path)
{
    const size_t dot = path.rfind(L'.');
    return dot == std::wstring::npos ? path : path.substr(dot + 1);
}

unsigned char *makeSolidArgbBuffer(int width, int height, unsigned int color)
{
    // A width or height of zero or less gives an empty buffer, which the caller still frees.
    const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    auto *buffer = new unsigned char[pixels * 4];
    // Lowest byte first: 0x80FF0000 is stored as 00 00 FF 80.
    const unsigned char bytes[4] = {static_cast<unsigned char>(color & 0xff),
                                    static_cast<unsigned char>((color >> 8) & 0xff),
                                    static_cast<unsigned char>((color >> 16) & 0xff),
                                    static_cast<unsigned char>((color >> 24) & 0xff)};
    for (size_t i = 0; i < pixels; ++i) std::memcpy(buffer + i * 4, bytes, 4);
    return buffer;
}
