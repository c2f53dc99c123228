/*
 * Turns the packets of one audio stream into chunks of planar float sound, using libavcodec to
 * decode and libswresample to convert. After open(), the caller sends a packet and then receives
 * until a negative result asks for more input or reports the end. The resampler is not made in
 * open() but by configure(), from the first decoded frame, and made again when a frame or the
 * wanted output no longer matches it. Each chunk carries the time of its first sample, corrected
 * for what the resampler still held.
 */
#include "media/zvaudiodecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

ZvAudioDecoder::~ZvAudioDecoder()
{
    close();
}

void ZvAudioDecoder::close()
{
    // The three free functions accept null and set the pointer to null, so close() may run twice,
    // or after an open() that failed halfway.
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    swr_free(&m_swr);
    m_swrInRate = m_swrInChannels = m_swrOutRate = m_swrOutChannels = 0;
    m_swrInFormat = -1;
}

bool ZvAudioDecoder::open(const AVStream *stream, int threads)
{
    close();
    if (!stream || !stream->codecpar) return false;
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    m_context = avcodec_alloc_context3(codec);
    if (!m_context || avcodec_parameters_to_context(m_context, stream->codecpar) < 0) {
        close();
        return false;
    }
    m_context->pkt_timebase = stream->time_base;
    m_context->thread_count = threads > 0 ? threads : 1;
    if (avcodec_open2(m_context, codec, nullptr) < 0) {
        close();
        return false;
    }
    m_timeBaseNum = stream->time_base.num;
    m_timeBaseDen = stream->time_base.den;
    m_frame = av_frame_alloc();
    return true;
}

int ZvAudioDecoder::sourceChannels() const
{
    return m_context ? m_context->ch_layout.nb_channels : 0;
}

int ZvAudioDecoder::sourceRate() const
{
    return m_context ? m_context->sample_rate : 0;
}

void ZvAudioDecoder::setOutput(int sampleRate, int channels)
{
    m_outRate = sampleRate;
    m_outChannels = channels;
}

int ZvAudioDecoder::send(const AVPacket *packet)
{
    if (!m_context) return AVERROR(EINVAL);
    return avcodec_send_packet(m_context, packet);
}

// The m_swr... fields record what the present resampler was built for. While all five match it is
// kept, since a new one would lose the samples buffered inside.
bool ZvAudioDecoder::configure(const AVFrame *frame)
{
    const int inChannels = frame->ch_layout.nb_channels;
    const int outRate = m_outRate > 0 ? m_outRate : frame->sample_rate;
    const int outChannels = m_outChannels > 0 ? m_outChannels : inChannels;
    if (m_swr && m_swrInRate == frame->sample_rate && m_swrInFormat == frame->format &&
        m_swrInChannels == inChannels && m_swrOutRate == outRate && m_swrOutChannels == outChannels)
        return true;
    swr_free(&m_swr);
    // Zeroed first: av_channel_layout_copy frees what its destination holds.
    AVChannelLayout inLayout{};
    // A layout of unspecified order holds only a channel count, which gives the resampler nothing
    // to mix by. The default layout of that count stands in: 2 channels become stereo.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&inLayout, inChannels);
    else av_channel_layout_copy(&inLayout, &frame->ch_layout);
    AVChannelLayout outLayout{};
    if (outChannels == inChannels) av_channel_layout_copy(&outLayout, &inLayout);
    else av_channel_layout_default(&outLayout, outChannels);
    int result = swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_FLTP, outRate, &inLayout,
                                     AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (result < 0 || swr_init(m_swr) < 0) {
        // With m_swr null again, the next frame fails the match above and tries afresh.
        swr_free(&m_swr);
        return false;
    }
    m_swrInRate = frame->sample_rate;
    m_swrInFormat = frame->format;
    m_swrInChannels = inChannels;
    m_swrOutRate = outRate;
    m_swrOutChannels = outChannels;
    return true;
}

int ZvAudioDecoder::receive(ZvAudioChunk &chunk)
{
    if (!m_context) return AVERROR(EINVAL);
    for (;;) {
        int result = avcodec_receive_frame(m_context, m_frame);
        if (result < 0) return result;
        if (m_frame->nb_samples <= 0 || m_frame->ch_layout.nb_channels <= 0 || !configure(m_frame)) {
            av_frame_unref(m_frame);
            continue;
        }
        const int outChannels = m_swrOutChannels;
        // An upper bound that includes samples buffered from earlier frames. The planes are sized
        // to it, so only their first chunk.frames samples are sound.
        const int capacity = swr_get_out_samples(m_swr, m_frame->nb_samples) + 16;
        chunk.planes.resize(size_t(outChannels));
        std::vector<uint8_t *> pointers(static_cast<size_t>(outChannels));
        for (int c = 0; c < outChannels; ++c) {
            chunk.planes[size_t(c)].resize(size_t(capacity));
            pointers[size_t(c)] = reinterpret_cast<uint8_t *>(chunk.planes[size_t(c)].data());
        }
        // Read before the conversion, which changes it. The first sample that comes out is older
        // than this frame by the delay: at pts 48000 in units of 1/48000 s and a delay of 500 us,
        // the chunk starts at 999500 us.
        const int64_t delay = swr_get_delay(m_swr, 1000000);
        const int converted = swr_convert(m_swr, pointers.data(), capacity,
                                          const_cast<const uint8_t **>(m_frame->extended_data), m_frame->nb_samples);
        const int64_t pts = m_frame->best_effort_timestamp;
        av_frame_unref(m_frame);
        if (converted <= 0) continue;
        chunk.frames = converted;
        chunk.sampleRate = m_swrOutRate;
        chunk.ptsUs = pts == AV_NOPTS_VALUE
                          ? INT64_MIN
                          : av_rescale(pts, int64_t(m_timeBaseNum) * 1000000, m_timeBaseDen) - delay;
        return 0;
    }
}

// Needed after a seek, and after a null packet, which leaves the decoder taking no more input
// until it is flushed. The resampler goes too, so that sound from before the flush cannot leak
// into the next chunk; the wanted output stays set.
void ZvAudioDecoder::flush()
{
    if (m_context) avcodec_flush_buffers(m_context);
    if (m_swr) {
        swr_free(&m_swr);
        m_swrInRate = m_swrInChannels = m_swrOutRate = m_swrOutChannels = 0;
        m_swrInFormat = -1;
    }
}
