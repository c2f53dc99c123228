#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ndi {

// The UDP datagram by which a source makes itself known (wireformat.md): its name and
// the TCP port of its pictures; the address is the datagram's sender.
struct Announcement
{
    static constexpr size_t kMaxName = 255;
    static constexpr size_t kMaxSize = 10 + kMaxName;

    enum Kind : uint8_t
    {
        Here = 1,
        Gone = 2
    };

    Kind kind = Here;
    uint16_t port = 0;
    std::string name;

    std::vector<uint8_t> encode() const;
    // False for anything that is not exactly one well-formed announcement.
    static bool decode(const uint8_t *data, size_t size, Announcement &out);
};

} // namespace ndi
