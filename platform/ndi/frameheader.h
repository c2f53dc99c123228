#pragma once

#include "platform/ndi/videoframe.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ndi {

// The header in front of every picture on a source's TCP stream (wireformat.md). Every
// value a peer sends is checked here before anything is sized by it.
struct FrameHeader
{
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kSize = 36;
    static constexpr int kMaxSide = 16384;
    static constexpr uint32_t kMaxPayload = 128u * 1024u * 1024u;

    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t fourCC = kFourCCBGRA;
    int64_t timestamp = 0;
    uint32_t payloadLength = 0;

    // Writes kSize bytes.
    void encode(uint8_t *out) const;
    // Reads kSize bytes; false with the reason when the header is malformed, of another
    // version, or describes a picture that its payload length does not hold exactly.
    static bool decode(const uint8_t *in, FrameHeader &header, std::string &error);
    // Whether width, height, stride and format describe a picture we accept, and how
    // many bytes it takes; the reason otherwise.
    static bool checkPicture(int width, int height, int stride, uint32_t fourCC, uint32_t &bytes,
                             std::string &error);
};

} // namespace ndi
