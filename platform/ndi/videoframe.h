#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The records that pass through the NDI layer's calls. Pixels are B, G, R, A (or X)
// bytes, or U, Y, V, Y for 4:2:2; rows run top to bottom, lineStride bytes apart.
namespace ndi {

constexpr uint32_t makeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t kFourCCBGRA = makeFourCC('B', 'G', 'R', 'A');
constexpr uint32_t kFourCCBGRX = makeFourCC('B', 'G', 'R', 'X');
constexpr uint32_t kFourCCUYVY = makeFourCC('U', 'Y', 'V', 'Y');

// What a capture returns.
enum FrameType
{
    FrameNone = 0,
    FrameVideo = 1,
    FrameAudio = 2,
    FrameMetadata = 3,
    FrameError = 4,
    FrameStatusChange = 100,
};

// The colour formats a receiver may ask for.
enum ColorFormat
{
    ColorBgrxBgra = 0, // every picture converted to BGRA/BGRX
    ColorFastest = 100 // pictures as the sender sent them
};

// Bandwidths a receiver may ask for (our layer always sends full pictures).
constexpr int kBandwidthHighest = 100;

// The time code that asks the layer to make one itself.
constexpr int64_t kSynthesizeTimecode = INT64_MAX;

struct VideoFrame
{
    int xres = 0;
    int yres = 0;
    uint32_t fourCC = kFourCCBGRA;
    int frameRateN = 60000;
    int frameRateD = 1000;
    float pictureAspectRatio = 0.0f;
    bool progressive = true;
    int64_t timecode = kSynthesizeTimecode;
    const uint8_t *data = nullptr;
    int lineStride = 0;
    // Sender's clock when the picture went out, microseconds since the Unix epoch (0 on a
    // frame to send: the layer stamps it).
    int64_t timestamp = 0;
    // Keeps the bytes of a received picture until it is freed.
    std::shared_ptr<const std::vector<uint8_t>> holder;
};

// One source on the network: its name as announced ("HOST (name)") and where its
// pictures are served ("address:port").
struct Source
{
    std::string name;
    std::string url;
    bool operator==(const Source &o) const { return name == o.name && url == o.url; }
};

} // namespace ndi
