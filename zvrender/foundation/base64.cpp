/*
 * Converts bytes to Base64 text and back by regrouping 8-bit bytes into 6-bit alphabet indexes.
 * The encoder offers two alphabets, but the decoder reads only the standard one, so text with "-",
 * "_" or "." padding is refused.
 */
#include "base64.h"

namespace {

const char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

} // namespace

std::string base64Encode(const unsigned char *bytes, size_t length, int variant)
{
    const char *alphabet = variant == 0 ? kStandard : kUrlSafe;
    const char pad = variant == 0 ? '=' : '.';
    std::string out;
    // Each started group of three bytes gives four characters: for 4 bytes, (4 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One byte fills two characters, the second with four zero bits at its end: "M" (77) gives
    // indexes 19 and 16, so "TQ==".
    if (length - i == 1) {
        const unsigned v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += pad;
        out += pad;
    } else if (length - i == 2) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += pad;
    }
    return out;
}

std::string base64Encode(const std::string &bytes, int variant)
{
    return base64Encode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), variant);
}

// Empty text succeeds with empty bytes. After a failure bytes may hold what was decoded before the
// bad character.
bool base64Decode(const std::string &text, std::string &bytes)
{
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    // Old bits shift out of the top unharmed, as only the newest bits are read.
    unsigned buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int value;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else if (c == '=' && i + 2 >= text.size()) { ++padding; continue; }
        else return false;
        if (padding) return false; // data after padding
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            // Bits left at the end are dropped unchecked: "TQ==" brings 12 bits, giving one byte
            // and 4 spare bits.
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return true;
}
