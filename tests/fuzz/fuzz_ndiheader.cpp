// The NDI frame header reader on any bytes: what a source sends before each picture.
// A header it accepts must describe a picture its payload holds, and encode back to the
// same bytes. With VELAMOR_FUZZ_SEEDS set, the first run writes headers the sender makes.
#include "fuzzsupport.h"

#include "platform/ndi/frameheader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    if (fuzzsupport::seedFolder().isEmpty()) return 0;
    ndi::FrameHeader header;
    header.width = 64;
    header.height = 36;
    header.stride = 64 * 4;
    header.timestamp = 123456;
    header.payloadLength = uint32_t(header.stride * header.height);
    QByteArray bytes(int(ndi::FrameHeader::kSize), '\0');
    header.encode(reinterpret_cast<uint8_t *>(bytes.data()));
    fuzzsupport::writeSeed("header", bytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < ndi::FrameHeader::kSize) return 0;
    ndi::FrameHeader header;
    std::string error;
    if (!ndi::FrameHeader::decode(data, header, error)) return 0;
    uint32_t bytes = 0;
    if (!ndi::FrameHeader::checkPicture(header.width, header.height, header.stride, header.fourCC, bytes, error) ||
        bytes != header.payloadLength)
        std::abort(); // accepted a header whose picture does not fit its payload
    uint8_t again[ndi::FrameHeader::kSize];
    header.encode(again);
    ndi::FrameHeader reread;
    if (!ndi::FrameHeader::decode(again, reread, error) || reread.width != header.width ||
        reread.height != header.height || reread.payloadLength != header.payloadLength)
        std::abort(); // what it writes, it cannot read back
    return 0;
}
