#include "media/zvvideodecodeloop.h"

#include "media/zvplayerhost.h"
#include "media/zvplayersession.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace {

constexpr int64_t kDefaultFrameUs = 40000;

struct FrameDeleter
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

// A packet taken from the queue is freed on every way out of its handling.
struct HeldPacket
{
    AVPacket *&packet;
    ~HeldPacket() { av_packet_free(&packet); }
};

} // namespace

bool ZvVideoDecodeLoop::receiveAll(AVFrame *frame)
{
    for (;;) {
        bool hardware = false;
        av_frame_unref(frame);
        const int result = m_s.video.receive(frame, hardware);
        if (result < 0) return true;
        const AVStream *stream = m_s.source.videoStream();
        int64_t t = m_s.source.toUs(frame->best_effort_timestamp, m_s.source.videoIndex());
        const int64_t duration =
            frame->pkt_duration > 0
                ? av_rescale(frame->pkt_duration, int64_t(stream->time_base.num) * 1000000, stream->time_base.den)
                : (m_s.info.frameRate > 0 ? int64_t(1000000 / m_s.info.frameRate) : kDefaultFrameUs);
        if (t == INT64_MIN) t = m_lastUs == INT64_MIN ? 0 : m_lastUs + duration;
        m_lastUs = t;
        if (t + duration <= m_discardBeforeUs) continue;
        auto picture = std::make_shared<ZvVideoFrame>(frame, t + m_loopOffsetUs, t, duration, m_serial, hardware);
        if (!m_s.frames.push({picture, m_serial})) return false;
    }
}

void ZvVideoDecodeLoop::drain(AVFrame *frame)
{
    m_s.video.send(nullptr);
    receiveAll(frame);
    m_s.video.flush();
}

void ZvVideoDecodeLoop::run()
{
    // Owned: an exception out of a picture's hand-over (no memory for it or its place in
    // the queue) leaves the loop past its last line, which the session's thread contains.
    const std::unique_ptr<AVFrame, FrameDeleter> owned(av_frame_alloc());
    AVFrame *frame = owned.get();
    ZvPacketItem item;
    while (m_s.videoPackets.pop(item)) {
        HeldPacket held{item.packet};
        if (item.kind != ZvPacketItem::Flush && item.serial != m_host.serial()) continue;
        if (!frame) {
            // Nothing to decode into: the packets go, the end is still told.
            if (item.kind == ZvPacketItem::End) m_s.frames.push({nullptr, m_serial});
            continue;
        }
        switch (item.kind) {
        case ZvPacketItem::Flush:
            m_s.video.flush();
            m_serial = item.serial;
            m_loopOffsetUs = 0;
            m_lastUs = INT64_MIN;
            m_discardBeforeUs = item.timeUs;
            break;
        case ZvPacketItem::Loop:
            drain(frame);
            m_loopOffsetUs = item.timeUs;
            m_lastUs = INT64_MIN;
            m_discardBeforeUs = 0; // what comes before the medium's start (as on the first pass)
            break;
        case ZvPacketItem::End:
            drain(frame);
            m_s.frames.push({nullptr, m_serial});
            break;
        case ZvPacketItem::Packet: {
            int result = m_s.video.send(item.packet);
            while (result == AVERROR(EAGAIN)) {
                receiveAll(frame);
                result = m_s.video.send(item.packet);
            }
            receiveAll(frame);
            break;
        }
        }
    }
}
