/*
 * Keeps one decoded picture alive and describes its layout to the code that uploads it. The clone
 * shares the decoder's pixel buffers instead of copying them, and the accessors answer 0 or null
 * when cloning failed.
 */
#include "media/zvvideoframe.h"

#include "gpu/zvd3dtypes.h"

extern "C" {
#include <libavutil/frame.h>
}

ZvVideoFrame::ZvVideoFrame(const AVFrame *frame, int64_t timeUs, int64_t mediaTimeUs, int64_t durationUs, int serial,
                           bool hardware)
    : m_frame(av_frame_clone(frame)), m_timeUs(timeUs), m_mediaTimeUs(mediaTimeUs), m_durationUs(durationUs),
      m_serial(serial), m_hardware(hardware)
{
}

ZvVideoFrame::~ZvVideoFrame()
{
    av_frame_free(&m_frame);
}

int ZvVideoFrame::planeCount() const
{
    if (!m_frame) return 0;
    switch (m_frame->format) {
    case AV_PIX_FMT_NV12:
    case AV_PIX_FMT_P010LE: return 2;
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: return 3;
    default: return 0;
    }
}

const uint8_t *ZvVideoFrame::plane(int i) const
{
    // The plane count bounds the index: plane 2 exists for planar 4:2:0 but gives null for NV12,
    // whose chroma is interleaved in plane 1.
    return m_frame && i >= 0 && i < planeCount() ? m_frame->data[i] : nullptr;
}

int ZvVideoFrame::lineSize(int i) const
{
    return m_frame && i >= 0 && i < planeCount() ? m_frame->linesize[i] : 0;
}

int ZvVideoFrame::width() const
{
    return m_frame ? m_frame->width : 0;
}

int ZvVideoFrame::height() const
{
    return m_frame ? m_frame->height : 0;
}

int ZvVideoFrame::format() const
{
    if (!m_frame) return 0;
    switch (m_frame->format) {
    case AV_PIX_FMT_NV12: return ZV_FORMAT_NV12;
    case AV_PIX_FMT_P010LE: return ZV_FORMAT_P010;
    // Each of the three planes is a single 8-bit channel.
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: return ZV_FORMAT_R8_UNORM;
    default: return 0;
    }
}
