#pragma once

#include "imaging/imageframe.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct SwsContext;

// Decodes the frames of a picture file with several frames (animated GIF, APNG) through
// the FFmpeg libraries into 32-bit BGRA. Opened by its constructor, which throws
// std::runtime_error when the file cannot be decoded. Keeps copies of at most cacheLimit
// decoded frames; an uncached frame is decoded again from the first frame, unless it
// comes after the one decoded last. One thread
// at a time.
class GIFFrameReader
{
public:
    struct FrameData
    {
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t delay = 0;
        int32_t disposal = 0;
    };
    struct GifFrameInfo
    {
        int32_t delay = 0;
        int32_t disposal = 0;
        std::shared_ptr<FrameData> frame; // present while cached
    };

    GIFFrameReader(const std::string &utf8Path, size_t cacheLimit);
    ~GIFFrameReader();
    GIFFrameReader(const GIFFrameReader &) = delete;
    GIFFrameReader &operator=(const GIFFrameReader &) = delete;

    // Throws std::runtime_error ("Failed to decode target frame", "Could not allocate
    // frames") and std::out_of_range for an index outside the frame list.
    ImageFrame decodeFrame(int n);
    std::vector<ImageFrame> frameInfos() const;
    // The cached copy of frame n, or null.
    std::shared_ptr<FrameData> cached(int n) const;
    void touch(int n);
    void close();

    int width() const { return m_width; }
    int height() const { return m_height; }

    // The delay in ms of a frame with this metadata and duration (ms, 0 for none) in a
    // stream of that average frame rate: the metadata's delay, in hundredths of a second,
    // else the duration (where FFmpeg's GIF decoder puts the picture's own delay); a frame
    // with neither, or with exactly 100 ms, takes the frame rate's (100 ms below 1 frame a
    // second). A delay of 0 in the metadata stays 0.
    static int32_t frameDelay(const AVDictionary *metadata, int64_t durationMs, int frameRateNum, int frameRateDen);
    static int32_t frameDisposal(const AVDictionary *metadata);

private:
    void scanFrames();
    void rewind();

    std::list<int> m_recency; // least recently used first
    std::map<int, std::list<int>::iterator> m_positions;
    size_t m_cacheLimit;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_decoder = nullptr;
    SwsContext *m_scaler = nullptr;
    int m_stream = -1;
    int m_width = 0;
    int m_height = 0;
    std::vector<GifFrameInfo> m_frames;
    int m_decoded = 0; // frames the decoder returned since the start; -1 unknown
};
