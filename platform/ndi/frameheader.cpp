/*
 * Writes and reads the fixed 36-byte header of a picture, with numbers stored high byte first
 * whatever the machine's byte order. decode checks magic and version, bounds the raw numbers, then
 * leaves the picture itself to checkPicture and compares the payload length with its result.
 * encode checks nothing, so its caller must have a valid picture.
 */
#include "platform/ndi/frameheader.h"

#include <cstring>

namespace ndi {

namespace {

const uint8_t kMagic[4] = {'V', 'N', 'D', 'F'};

void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
// The shifts run 24, 16, 8, 0, so the highest byte comes first.
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
void put64(uint8_t *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (56 - 8 * i));
}
uint16_t get16(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) << 32 | get32(p + 4); }

} // namespace

// out must have room for 36 bytes: the last field starts at 32 and takes 4.
void FrameHeader::encode(uint8_t *out) const
{
    std::memcpy(out, kMagic, 4);
    put16(out + 4, kVersion);
    put16(out + 6, uint16_t(kSize));
    put32(out + 8, uint32_t(width));
    put32(out + 12, uint32_t(height));
    put32(out + 16, uint32_t(stride));
    std::memcpy(out + 20, &fourCC, 4); // the four characters in order
    put64(out + 24, uint64_t(timestamp));
    put32(out + 32, payloadLength);
}

// A 1920x1080 BGRA picture with stride 7680 gives 8294400 bytes. bytes is set only on success and
// error only on failure.
bool FrameHeader::checkPicture(int width, int height, int stride, uint32_t fourCC, uint32_t &bytes,
                               std::string &error)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
        return false;
    }
    int pixelBytes = 4;
    if (fourCC == kFourCCUYVY) {
        pixelBytes = 2;
        // UYVY packs two pixels into four bytes with shared colour, so an odd width would split a
        // pair.
        if (width % 2) {
            error = "UYVY picture of odd width";
            return false;
        }
    } else if (fourCC != kFourCCBGRA && fourCC != kFourCCBGRX) {
        error = "unknown pixel format";
        return false;
    }
    // Lines may be padded, so a stride above the minimum is accepted up to 65536. The product
    // cannot overflow, as width is already at most 16384.
    if (stride < width * pixelBytes || stride > kMaxSide * 4) {
        error = "line stride " + std::to_string(stride) + " does not fit width " + std::to_string(width);
        return false;
    }
    const uint64_t total = uint64_t(stride) * uint64_t(height);
    // The side limits alone would allow 16384 x 65536 bytes, 1 GiB; this holds a picture to 128
    // MiB, which also fits the 32-bit result.
    if (total > kMaxPayload) {
        error = "picture of " + std::to_string(total) + " bytes is over the limit";
        return false;
    }
    bytes = uint32_t(total);
    return true;
}

// in must point to 36 readable bytes, as there is no length to check.
bool FrameHeader::decode(const uint8_t *in, FrameHeader &header, std::string &error)
{
    if (std::memcmp(in, kMagic, 4) != 0) {
        error = "not a frame header";
        return false;
    }
    if (get16(in + 4) != kVersion || get16(in + 6) != kSize) {
        error = "unsupported frame header version";
        return false;
    }
    const uint32_t width = get32(in + 8), height = get32(in + 12), stride = get32(in + 16);
    // Compared while still unsigned: 0xFFFFFFFF would turn into -1 as an int. Zero passes here and
    // is refused by checkPicture.
    if (width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide) || stride > uint32_t(kMaxSide) * 4) {
        error = "picture size out of range";
        return false;
    }
    FrameHeader h;
    h.width = int(width);
    h.height = int(height);
    h.stride = int(stride);
    std::memcpy(&h.fourCC, in + 20, 4);
    h.timestamp = int64_t(get64(in + 24));
    h.payloadLength = get32(in + 32);
    uint32_t bytes = 0;
    if (!checkPicture(h.width, h.height, h.stride, h.fourCC, bytes, error)) return false;
    if (h.payloadLength != bytes) {
        error = "payload length " + std::to_string(h.payloadLength) + " is not stride x height";
        return false;
    }
    // The caller's header changes only when everything has passed.
    header = h;
    return true;
}

} // namespace ndi
