#pragma once

#include "imaging/imageframe.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GIFFrameReader;

// Reads a picture file into 32-bit BGRA frames with their delays. Still pictures are
// decoded by Qt's image readers at open; files with several frames (animated GIF, APNG)
// by the FFmpeg libraries, animated WebP by Qt's reader. At most ten frames keep their
// pixels; older ones are decoded again when asked for. One thread at a time.
class WicFrameReader
{
public:
    static constexpr size_t kCacheLimit = 10;

    WicFrameReader();
    ~WicFrameReader();
    WicFrameReader(const WicFrameReader &) = delete;
    WicFrameReader &operator=(const WicFrameReader &) = delete;

    // Drops earlier content; false when the file cannot be decoded. Throws
    // std::runtime_error when a file of several frames cannot be decoded.
    bool open(const std::wstring &path);
    int frameCount() const;
    int frameWidth(int n) const;
    int frameHeight(int n) const;
    // Decodes the frame when missing; 0 for an index out of range.
    int frameDelay(int n);
    // A copy of the frame's width x height x 4 bytes for the caller to delete[]; null
    // when the frame is not available.
    uint8_t *copyFramePixels(int n);
    // With invert, blue, green and red become 255 minus the value; alpha stays.
    bool readFrame(uint8_t *destination, int n, bool invert);
    // Copies a rectangle of frame 0 to (destX, destY) of a destination destStride pixels
    // wide, with opaque alpha; false when it leaves frame 0.
    bool copyFrameRect(int srcX, int srcY, uint8_t *destination, int destX, int destY, int destStride, int width,
                       int height);
    // Makes target a one-frame reader holding frame n at that size.
    bool scaleFrameInto(int width, int height, WicFrameReader &target, int n);

    // Whether frame n holds its pixels now.
    bool isFrameDecoded(int n) const;

    // Frame access of a multi-frame file throws std::out_of_range and std::runtime_error.
    const ImageFrame *getFrame(int n);

private:
    void reset();
    bool decodeFrame(int n);
    bool decodeStillFrame(int n);
    bool openAnimation(const std::string &utf8Path, int qtCount, bool apng);
    bool decodeQtAnimationFrame(int n);

    std::wstring m_path;                     // the open file ("the decoder")
    bool m_open = false;
    int m_decoderFrameCount = 0;
    std::unique_ptr<GIFFrameReader> m_animation;
    bool m_qtAnimation = false;              // frames of several come from Qt's reader
    std::vector<ImageFrame> m_frames;
    size_t m_cacheLimit = kCacheLimit;
    std::list<int> m_recency;                // least recently used first
    mutable std::mutex m_recencyMutex;
};
