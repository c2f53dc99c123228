#pragma once

#include <cstdint>
#include <memory>

struct AVFrame;

// One decoded picture as the player hands it out: planar YUV 4:2:0 (three planes, 8 bits),
// or semi-planar NV12 / P010 (two planes: luma, interleaved chroma), which is what frames
// decoded by a hardware decoder become. Rows are top first. Immutable once made; shared
// between the decoder, the presenter and whoever keeps the current picture.
class ZvVideoFrame
{
public:
    // Takes a reference to frame (which must be in one of the three layouts).
    ZvVideoFrame(const AVFrame *frame, int64_t timeUs, int64_t mediaTimeUs, int64_t durationUs, int serial, bool hardware);
    ~ZvVideoFrame();
    ZvVideoFrame(const ZvVideoFrame &) = delete;
    ZvVideoFrame &operator=(const ZvVideoFrame &) = delete;

    int planeCount() const;
    const uint8_t *plane(int i) const;
    int lineSize(int i) const;
    int width() const;
    int height() const;
    // Texture format code of the layout: 103 NV12, 104 P010, 61 for planar YUV 4:2:0.
    int format() const;
    // Seconds within the medium (what the player reports as the frame's timestamp).
    double timestamp() const { return double(m_mediaTimeUs) / 1000000.0; }
    // Microseconds on the player's time line (loops add up) and the frame's duration.
    int64_t timeUs() const { return m_timeUs; }
    int64_t durationUs() const { return m_durationUs; }
    int serial() const { return m_serial; }
    // Decoded by a hardware decoder (and downloaded).
    bool isHardware() const { return m_hardware; }
    const AVFrame *avFrame() const { return m_frame; }

private:
    AVFrame *m_frame;
    int64_t m_timeUs;
    int64_t m_mediaTimeUs;
    int64_t m_durationUs;
    int m_serial;
    bool m_hardware;
};

using ZvVideoFramePtr = std::shared_ptr<const ZvVideoFrame>;
