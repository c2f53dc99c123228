/*
 * Decodes base64 text in groups of four characters: valueOf() turns each character into six bits,
 * and decode() joins them into up to three bytes, fewer when the group is padded or cut short.
 */
#include "base64decoder.h"

namespace {

int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    throw Base64Decoder::InvalidInput();
}

bool isPadding(char c) { return c == '=' || c == '.'; }

} // namespace

QByteArray Base64Decoder::decode(QByteArray text, bool stripLineBreaks)
{
    if (stripLineBreaks) text.replace("\n", "");
    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    for (int start = 0; start < text.size(); start += 4) {
        const int left = text.size() - start;
        if (left < 2 || isPadding(text[start]) || isPadding(text[start + 1])) throw InvalidInput();
        const int a = valueOf(text[start]);
        const int b = valueOf(text[start + 1]);
        // For "TWE=" the values are 19, 22 and 4: 76 | 1 gives 77, "M", then 96 | 1 gives 97, "a",
        // and the padding ends the group.
        bytes.append(char((a << 2) | (b >> 4)));
        if (left < 3 || isPadding(text[start + 2])) continue;
        const int c = valueOf(text[start + 2]);
        bytes.append(char(((b & 0x0f) << 4) | (c >> 2)));
        if (left < 4 || isPadding(text[start + 3])) continue;
        const int d = valueOf(text[start + 3]);
        bytes.append(char(((c & 0x03) << 6) | d));
    }
    return bytes;
}
