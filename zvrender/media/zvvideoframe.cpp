#include "media/zvvideoframe.h"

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
    // Texture format codes (DXGI numbering): NV12, P010, R8_UNORM.
    enum { NV12 = 103, P010 = 104, R8 = 61 };
    if (!m_frame) return 0;
    switch (m_frame->format) {
    case AV_PIX_FMT_NV12: return NV12;
    case AV_PIX_FMT_P010LE: return P010;
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: return R8;
    default: return 0;
    }
}
