// The side channels' frame checks on any bytes: what a relay forwards must pass them.
// With VELAMOR_FUZZ_SEEDS set, the first run writes frames the real writers make.
#include "fuzzsupport.h"

#include "net/packetcodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    if (fuzzsupport::seedFolder().isEmpty()) return 0;
    fuzzsupport::writeSeed("feedback", PacketCodec::packFeedbackFrame({"a", "b"}, {"c"}, QByteArray(64, 'x'), 8, 0));
    fuzzsupport::writeSeed("feedback-empty-pre", PacketCodec::packFeedbackFrame({"a"}, {}, QByteArray(3, 'y'), 1, 0));
    ZoneProgress zone;
    fuzzsupport::writeSeed("progress", PacketCodec::serializeProgress({zone, zone}));
    fuzzsupport::writeSeed("search", PacketCodec::packSearch("host", "e2e00000-0000-4000-8000-000000000000", 9999));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray frame = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    PacketCodec::isFeedbackFrame(frame);
    PacketCodec::isProgressFrame(frame);
    return 0;
}
