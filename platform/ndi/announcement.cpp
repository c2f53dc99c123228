/*
 * Converts a source's announcement to and from its datagram: a ten-byte head with magic, version,
 * kind, port and name length, then the name. Numbers are written high byte first, and decode
 * accepts only a datagram whose size agrees with its length field.
 */
#include "platform/ndi/announcement.h"

#include <cstring>

namespace ndi {

namespace {
const uint8_t kMagic[4] = {'V', 'N', 'D', 'A'};
constexpr uint8_t kVersion = 1;
} // namespace

// Port 5961 is written as 0x17, 0x49. An empty name or port 0 is encoded too, but decode refuses
// it.
std::vector<uint8_t> Announcement::encode() const
{
    const std::string shown = name.substr(0, kMaxName);
    std::vector<uint8_t> out(10 + shown.size());
    std::memcpy(out.data(), kMagic, 4);
    out[4] = kVersion;
    out[5] = kind;
    out[6] = uint8_t(port >> 8);
    out[7] = uint8_t(port);
    out[8] = uint8_t(shown.size() >> 8);
    out[9] = uint8_t(shown.size());
    std::memcpy(out.data() + 10, shown.data(), shown.size());
    return out;
}

bool Announcement::decode(const uint8_t *data, size_t size, Announcement &out)
{
    if (size < 10 || size > kMaxSize || std::memcmp(data, kMagic, 4) != 0 || data[4] != kVersion) return false;
    if (data[5] != Here && data[5] != Gone) return false;
    const size_t nameLength = size_t(data[8]) << 8 | data[9];
    const uint16_t port = uint16_t(data[6] << 8 | data[7]);
    // A name of 3 bytes needs a datagram of exactly 13; trailing bytes are refused as well.
    if (nameLength == 0 || nameLength > kMaxName || 10 + nameLength != size || port == 0) return false;
    std::string name(reinterpret_cast<const char *>(data + 10), nameLength);
    if (name.find('\0') != std::string::npos) return false;
    // out is written only after all checks, so a refused datagram leaves it unchanged.
    out.kind = Kind(data[5]);
    out.port = port;
    out.name = std::move(name);
    return true;
}

} // namespace ndi
