/*
 * Opens a session's source and decoders, then reads packets into the session's video and audio
 * queues until the session is aborted or a live source drops. Seeks, loops and the end of the
 * medium travel through the same queues as markers, so they keep their place among the packets.
 * The host hears of loading, loaded and prepared in that order, unless opening fails. Seek
 * requests are picked up under the session's wakeMutex, and the thread outlives the end of the
 * medium so that a seek can set it reading again.
 */
#include "media/zvdemuxloop.h"

#include "foundation/debuglog.h"
#include "media/maskedurl.h"
#include "media/zvplayerhost.h"
#include "media/zvplayersession.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int64_t kMaxQueuedBytes = 32 * 1024 * 1024;
constexpr int64_t kDefaultFrameUs = 40000;
constexpr int kRetryLogEvery = 30;

} // namespace

bool ZvDemuxLoop::openSource()
{
    // A copy, because the second attempt drops entries; the next call from the retry loop starts
    // with the full set again.
    std::map<std::string, std::string> options = m_s.options;
    bool opened = m_s.source.open(m_s.url, options, m_s.wantVideo, true, &m_s.abort);
    if (!opened && !m_s.abort && (options.count("video_size") || options.count("framerate"))) {
        // A capture device that does not offer the chosen format: its own default then.
        WriteDebugLog("Capture format refused by " + maskedUrl(m_s.url) + "; opening with the device's default");
        options.erase("video_size");
        options.erase("framerate");
        opened = m_s.source.open(m_s.url, options, m_s.wantVideo, true, &m_s.abort);
    }
    return opened;
}

bool ZvDemuxLoop::open()
{
    m_host.mediumLoading();
    m_s.source.setTimeLimit(m_s.timeLimitMs);
    if (m_s.waitBeforeOpening) {
        m_host.releaseRetired(); // the dropped session still holds the source
        if (!m_s.pause(m_s.reconnectMs)) return false;
    }
    // A live source that is missing or refuses is tried again while the player wants it;
    // one line in the log for the first failure and then one every kRetryLogEvery.
    int failures = 0;
    while (!openSource()) {
        if (m_s.abort) return false;
        if (m_s.reconnectMs <= 0) {
            m_host.mediumFailed(m_s, m_s.source.error());
            return false;
        }
        if (failures++ % kRetryLogEvery == 0)
            WriteDebugLog("Cannot open " + maskedUrl(m_s.url) + ": " + m_s.source.error() + "; trying again every " +
                          std::to_string(m_s.reconnectMs) + " ms");
        if (!m_s.pause(m_s.reconnectMs)) return false;
    }
    if (failures > 0 || m_s.waitBeforeOpening) WriteDebugLog("Opened " + maskedUrl(m_s.url) + " again");
    if (const AVStream *stream = m_s.source.videoStream()) {
        m_s.hasVideo = m_s.video.open(stream, m_s.videoDecoders, m_s.threads);
        m_s.videoPackets.timeBaseNum = stream->time_base.num;
        m_s.videoPackets.timeBaseDen = stream->time_base.den;
    }
    if (const AVStream *stream = m_s.source.audioStream()) {
        m_s.hasAudio = m_s.audio.open(stream, 1);
        m_s.audioPackets.timeBaseNum = stream->time_base.num;
        m_s.audioPackets.timeBaseDen = stream->time_base.den;
        if (!m_s.hasAudio) WriteDebugLog("No audio decoder for " + maskedUrl(m_s.url) + "; playing without sound");
    }
    // One stream that decodes is enough to play; only when neither does is the medium given up.
    if (!m_s.hasVideo && !m_s.hasAudio) {
        m_host.mediumFailed(m_s, "no decoder");
        return false;
    }
    // A stream that is not played can never report itself ready, so its flag is settled here,
    // before the host learns that the medium is loaded.
    if (!m_s.hasVideo || m_s.fast) m_s.priming = false;
    if (!m_s.hasAudio || m_s.fast) m_s.soundReady = true;
    m_s.info = m_s.source.info();
    // The source describes the streams it found; a stream whose decoder did not open must not be
    // announced as playable.
    if (!m_s.hasVideo) m_s.info.hasVideo = false;
    if (!m_s.hasAudio) m_s.info.hasAudio = false;
    m_host.mediumLoaded(m_s);
    return true;
}

void ZvDemuxLoop::pushFlush(int64_t targetUs)
{
    // The first picture at the target (frames before it are decoded and dropped).
    ZvPacketItem marker;
    marker.kind = ZvPacketItem::Flush;
    marker.serial = m_serial;
    marker.timeUs = targetUs;
    // Clearing and pushing in one call leaves no packet from before the seek ahead of the marker.
    if (m_s.hasVideo) m_s.videoPackets.clearAndPush(marker);
    if (m_s.hasAudio) m_s.audioPackets.clearAndPush(marker);
}

// Unlike pushFlush, this keeps what is queued: the marker goes behind it, so everything read
// earlier is still decoded first.
void ZvDemuxLoop::pushMarker(int kind, int64_t timeUs)
{
    ZvPacketItem marker;
    marker.kind = ZvPacketItem::Kind(kind);
    marker.serial = m_serial;
    marker.timeUs = timeUs;
    if (m_s.hasVideo) m_s.videoPackets.push(marker);
    if (m_s.hasAudio) m_s.audioPackets.push(marker);
}

void ZvDemuxLoop::endOfMedium()
{
    const int loops = m_host.loopCount();
    const int64_t length = m_loopEndUs;
    // The count is of repeats: with 2 the medium plays three times before the End marker. A length
    // of 0 (no packet had a usable time) ends it too, otherwise it would seek to the start
    // endlessly without time advancing.
    if (!m_live && (loops < 0 || m_loopsDone < loops) && length > 0 && m_s.source.seek(0)) {
        ++m_loopsDone;
        // Offsets add up over the loops: a medium of 10 s starts its second pass at 10000000 us
        // and its third at 20000000.
        m_loopOffsetUs += length;
        m_loopEndUs = 0;
        m_host.loopStarts(m_loopOffsetUs);
        pushMarker(ZvPacketItem::Loop, m_loopOffsetUs);
    } else {
        pushMarker(ZvPacketItem::End, 0);
        m_s.eof = true;
    }
}

void ZvDemuxLoop::queuePacket(AVPacket *packet)
{
    const int index = packet->stream_index;
    ZvPacketQueue *queue = nullptr;
    if (m_s.hasVideo && index == m_s.source.videoIndex()) queue = &m_s.videoPackets;
    else if (m_s.hasAudio && index == m_s.source.audioIndex()) queue = &m_s.audioPackets;
    if (!queue) {
        // The caller reuses this packet for the next read, so its data has to be released here.
        av_packet_unref(packet);
        return;
    }
    const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    const int64_t startUs = m_s.source.toUs(ts, index);
    if (startUs != INT64_MIN) {
        // The end is converted as a timestamp of its own and the start subtracted, so an offset
        // applied by toUs cancels out. Without a packet duration a picture counts as one frame and
        // sound as 0.
        int64_t duration = m_s.source.toUs(packet->duration + (ts != AV_NOPTS_VALUE ? ts : 0), index);
        duration = packet->duration > 0 ? duration - startUs : (queue == &m_s.videoPackets ? m_frameUs : 0);
        // The maximum, since packets come in decoding order and the last one read need not end
        // last.
        m_loopEndUs = std::max(m_loopEndUs, startUs + duration);
    }
    ZvPacketItem item;
    item.kind = ZvPacketItem::Packet;
    item.serial = m_serial;
    item.packet = av_packet_alloc();
    // Moves the data into the queued item and leaves the caller's packet blank, ready for the next
    // read.
    av_packet_move_ref(item.packet, packet);
    queue->push(item);
}

void ZvDemuxLoop::run()
{
    if (!open()) return;
    m_live = m_s.source.isLive();
    m_serial = m_host.serial();
    if (m_s.startUs > 0 && !m_live) m_s.source.seek(m_s.startUs);
    // Queued before the first packet, so the decoders know the generation and the target
    // beforehand; a live medium ignores the start position.
    pushFlush(m_live ? 0 : m_s.startUs);
    m_host.mediumPrepared(m_s);

    m_frameUs = m_s.info.frameRate > 0 ? int64_t(1000000 / m_s.info.frameRate) : kDefaultFrameUs;
    AVPacket *packet = av_packet_alloc();
    while (!m_s.abort) {
        bool seekNow = false;
        int64_t seekTarget = 0;
        std::function<void(int64_t)> seekCallback;
        {
            // The request is taken out under the lock, but the seek and its callback run after the
            // lock is released.
            std::lock_guard<std::mutex> lock(m_s.wakeMutex);
            if (m_s.seekPending) {
                seekNow = true;
                seekTarget = m_s.seekTargetUs;
                seekCallback = std::move(m_s.seekCallback);
                m_s.seekPending = false;
            }
        }
        if (seekNow) {
            // Packets and markers queued from here on carry the new seek generation.
            m_serial = m_host.serial();
            m_s.source.seek(seekTarget);
            m_s.eof = false;
            m_s.videoDone = false;
            m_s.audioDone = false;
            m_loopOffsetUs = 0;
            m_loopEndUs = 0;
            pushFlush(seekTarget);
            if (seekCallback) seekCallback(seekTarget / 1000);
            continue;
        }
        // A stream that runs short keeps the reading going even if the other has enough; the byte
        // limit stops that from growing without bound.
        const bool full = (m_s.videoPackets.bytes() + m_s.audioPackets.bytes() > kMaxQueuedBytes) ||
                          ((!m_s.hasVideo || m_s.videoPackets.enough()) && (!m_s.hasAudio || m_s.audioPackets.enough()));
        if (m_s.eof || full) {
            std::unique_lock<std::mutex> lock(m_s.wakeMutex);
            // Neither abort nor a seek waits out the time. Queue space is not part of the
            // condition, so a full queue is looked at again after 5 ms.
            m_s.wake.wait_for(lock, std::chrono::milliseconds(m_s.eof ? 50 : 5),
                              [this] { return m_s.abort || m_s.seekPending; });
            continue;
        }
        const int result = m_s.source.read(packet);
        if (result == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (result < 0) {
            // Checked first, so that a read cut short by stopping is not taken for a drop or for
            // the end.
            if (m_s.abort) break;
            if (m_live && m_s.reconnectMs > 0) {
                // The source stopped sending or went away: a new session opens it afresh
                // (its stream may come back with another size or codec).
                char text[AV_ERROR_MAX_STRING_SIZE] = {0};
                av_strerror(result, text, sizeof text);
                // FFmpeg returns AVERROR_EXIT for an interrupted call; with abort ruled out above,
                // the time limit is what remains.
                m_host.mediumDropped(m_s, result == AVERROR_EXIT ? std::string("no data within the time limit")
                                                                 : std::string(text));
                break;
            }
            endOfMedium();
            continue;
        }
        queuePacket(packet);
    }
    av_packet_free(&packet);
}
