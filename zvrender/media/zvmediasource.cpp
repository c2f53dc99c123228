/*
 * Wraps a libavformat context from opening to packet reading. open picks at most one video and one
 * audio stream, has the others discarded and fills the media info; read, seek and toUs then work
 * on that context. Blocking library calls poll interrupted, which ends them on the caller's abort
 * flag or on a deadline held in m_deadlineNs. Seek targets and converted timestamps are both
 * relative to m_startUs, so media time begins at zero.
 */
#include "media/zvmediasource.h"

#include "media/capturedevicelibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

ZvMediaSource::~ZvMediaSource()
{
    close();
}

namespace {

int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// libavformat calls this repeatedly while it blocks; a nonzero answer makes the blocked call fail.
// The abort flag is looked at first and works even when no deadline is armed.
int ZvMediaSource::interrupted(void *opaque)
{
    const auto *source = static_cast<const ZvMediaSource *>(opaque);
    if (source->m_abort && source->m_abort->load()) return 1;
    const int64_t deadline = source->m_deadlineNs.load();
    return deadline != 0 && steadyNs() > deadline ? 1 : 0;
}

void ZvMediaSource::armDeadline()
{
    // Milliseconds become nanoseconds on the steady clock: a limit of 5000 sets the deadline
    // 5000000000 ns ahead. Without a limit it stores 0, which interrupted takes as no deadline.
    m_deadlineNs = m_timeLimitMs > 0 ? steadyNs() + int64_t(m_timeLimitMs) * 1000000 : 0;
}

// Leaves m_error alone, so a failing open can set its message and then close. Closing twice is
// harmless, since avformat_close_input sets the context to null and accepts null.
void ZvMediaSource::close()
{
    avformat_close_input(&m_context);
    m_video = m_audio = -1;
    m_startUs = 0;
    m_info = ZvMediaInfo();
}

bool ZvMediaSource::open(const std::string &url, const std::map<std::string, std::string> &options, bool wantVideo,
                         bool wantAudio, const std::atomic<bool> *abort)
{
    close();
    m_error.clear();
    // Only the pointer is kept, so the flag must outlive the blocking calls made on this source.
    m_abort = abort;
    if (url.empty()) {
        m_error = "no media";
        return false;
    }
    std::string input = url;
    const AVInputFormat *format = nullptr;
    static const std::string devicePrefix = "avdevice://";
    if (input.compare(0, devicePrefix.size(), devicePrefix) == 0) {
        CaptureDeviceLibrary::registerDevices();
        const std::string rest = input.substr(devicePrefix.size());
        // Splits at the first colon only, so the input may contain colons itself:
        // "v4l2:/dev/video0" gives the format "v4l2" and the input "/dev/video0". Without a colon
        // the input stays empty.
        const size_t colon = rest.find(':');
        const std::string name = colon == std::string::npos ? rest : rest.substr(0, colon);
        input = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        format = av_find_input_format(name.c_str());
        if (!format) {
            m_error = "no capture interface \"" + name + "\"";
            return false;
        }
    }

    m_context = avformat_alloc_context();
    if (!m_context) {
        m_error = "out of memory";
        return false;
    }
    // The context is allocated by hand so that the callback is in place before avformat_open_input
    // starts to block. The deadline armed below covers both opening and probing for stream info.
    m_context->interrupt_callback.callback = &ZvMediaSource::interrupted;
    m_context->interrupt_callback.opaque = this;
    armDeadline();
    AVDictionary *dictionary = nullptr;
    for (const auto &option : options) av_dict_set(&dictionary, option.first.c_str(), option.second.c_str(), 0);
    int result = avformat_open_input(&m_context, input.c_str(), format, &dictionary);
    // avformat_open_input leaves the options it did not use in the dictionary, so it has to be
    // freed on success as well as on failure.
    av_dict_free(&dictionary);
    if (result < 0) {
        m_error = timedOut() ? "no answer within the time limit" : errorText(result);
        m_deadlineNs = 0;
        return false; // avformat_open_input freed the context
    }
    result = avformat_find_stream_info(m_context, nullptr);
    if (result < 0) {
        // The message must be chosen before the deadline is cleared, because timedOut reads it.
        m_error = timedOut() ? "no answer within the time limit" : errorText(result);
        m_deadlineNs = 0;
        close();
        return false;
    }
    m_deadlineNs = 0;

    if (wantVideo) {
        m_video = av_find_best_stream(m_context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // An attached picture is cover art, not a moving stream; a music file with a cover is
        // treated as sound only.
        if (m_video >= 0 && (m_context->streams[m_video]->disposition & AV_DISPOSITION_ATTACHED_PIC)) m_video = -1;
    }
    // Passing the video index makes the search prefer sound that belongs to the same program as
    // the picture.
    if (wantAudio) m_audio = av_find_best_stream(m_context, AVMEDIA_TYPE_AUDIO, -1, m_video, nullptr, 0);
    // A failed search returns a negative error code; both indexes are brought back to -1 for none.
    if (m_video < 0) m_video = -1;
    if (m_audio < 0) m_audio = -1;
    if (m_video < 0 && m_audio < 0) {
        m_error = "nothing to play";
        close();
        return false;
    }
    for (unsigned i = 0; i < m_context->nb_streams; ++i)
        if (int(i) != m_video && int(i) != m_audio) m_context->streams[i]->discard = AVDISCARD_ALL;

    m_startUs = m_context->start_time != AV_NOPTS_VALUE ? m_context->start_time : 0;
    // The container's duration is in microseconds: 12345678 becomes 12345 ms. An unknown one
    // leaves 0, which isLive relies on.
    if (m_context->duration != AV_NOPTS_VALUE && m_context->duration > 0)
        m_info.durationMs = m_context->duration / 1000;
    if (const AVStream *video = videoStream()) {
        m_info.hasVideo = true;
        m_info.videoWidth = video->codecpar->width;
        m_info.videoHeight = video->codecpar->height;
        // The average rate comes first; a zero denominator means it is unknown. 30000/1001 gives
        // about 29.97.
        AVRational rate = video->avg_frame_rate.den ? video->avg_frame_rate : video->r_frame_rate;
        m_info.frameRate = rate.den ? av_q2d(rate) : 0;
        m_info.videoCodec = avcodec_get_name(video->codecpar->codec_id);
    }
    if (const AVStream *audio = audioStream()) {
        m_info.hasAudio = true;
        m_info.audioChannels = audio->codecpar->ch_layout.nb_channels;
        m_info.audioSampleRate = audio->codecpar->sample_rate;
        m_info.audioCodec = avcodec_get_name(audio->codecpar->codec_id);
    }
    return true;
}

const AVStream *ZvMediaSource::videoStream() const
{
    return m_context && m_video >= 0 ? m_context->streams[m_video] : nullptr;
}

const AVStream *ZvMediaSource::audioStream() const
{
    return m_context && m_audio >= 0 ? m_context->streams[m_audio] : nullptr;
}

// Counts as live whatever lacks a known length or a seekable byte stream, so a network file from a
// server without seeking is included.
bool ZvMediaSource::isLive() const
{
    if (!m_context) return false;
    return (m_context->iformat->flags & AVFMT_NOFILE) || m_info.durationMs <= 0 || !m_context->pb ||
           !(m_context->pb->seekable & AVIO_SEEKABLE_NORMAL);
}

int ZvMediaSource::read(AVPacket *packet)
{
    if (!m_context) return AVERROR(EINVAL);
    // A file is read as slowly as its disk allows; a live source that falls silent fails.
    if (m_timeLimitMs > 0 && isLive()) armDeadline();
    const int result = av_read_frame(m_context, packet);
    // Disarmed after each read, so time spent between reads cannot make a later call fail.
    m_deadlineNs = 0;
    return result;
}

bool ZvMediaSource::timedOut() const
{
    const int64_t deadline = m_deadlineNs.load();
    // An abort is not reported as a timeout, even when the deadline has passed as well.
    return deadline != 0 && steadyNs() > deadline && !(m_abort && m_abort->load());
}

bool ZvMediaSource::seek(int64_t us)
{
    if (!m_context) return false;
    const int64_t target = m_startUs + std::max<int64_t>(0, us);
    // With stream -1 the times are in microseconds. The target is also the upper bound, so the
    // position found does not lie after it: with a start of 1400000, seeking to 5000000 aims at
    // 6400000. The older call is tried if this one fails.
    int result = avformat_seek_file(m_context, -1, INT64_MIN, target, target, 0);
    if (result < 0) result = av_seek_frame(m_context, -1, target, AVSEEK_FLAG_BACKWARD);
    return result >= 0;
}

int64_t ZvMediaSource::toUs(int64_t ts, int streamIndex) const
{
    // INT64_MIN stands for no time, since 0 and small negative values can be real results.
    if (!m_context || ts == AV_NOPTS_VALUE || streamIndex < 0) return INT64_MIN;
    const AVRational tb = m_context->streams[streamIndex]->time_base;
    // In a 1/90000 time base, 216000 becomes 2400000 us; with a start of 1400000 the result is
    // 1000000.
    return av_rescale(ts, int64_t(tb.num) * 1000000, tb.den) - m_startUs;
}
