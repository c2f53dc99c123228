/*
 * Opens a picture file through FFmpeg, decodes it once to list the delay and disposal of its
 * frames, and then decodes single frames to BGRA on request. Decoding only runs forwards: a count
 * of frames returned so far tells whether a request can go on from the current position or must
 * rewind first. Each decoded frame is also stored as a shared copy in the frame list, and a
 * recency list drops the oldest copies beyond the cache limit. Format, decoder and scaler contexts
 * belong to the reader and are freed together in close, also when the constructor fails.
 */
#include "imaging/gifframereader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace {

// The first integer value among the keys, or false when none is present.
bool firstIntValue(const AVDictionary *metadata, std::initializer_list<const char *> keys, long &value)
{
    for (const char *key : keys) {
        const AVDictionaryEntry *entry = av_dict_get(metadata, key, nullptr, 0);
        if (!entry || !entry->value) continue;
        // A key that is present but holds no number reads as 0 and still counts as found, so later
        // keys are not tried.
        value = std::strtol(entry->value, nullptr, 10);
        return true;
    }
    return false;
}

struct FrameDeleter
{
    // The FFmpeg call wants the address of a pointer so it can null it; here that is only the
    // local parameter.
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketDeleter
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// The frame's duration in ms, or 0 when the stream gives none.
int64_t durationMs(const AVFrame *frame, AVRational timeBase)
{
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    const int64_t duration = frame->duration;
#else
    const int64_t duration = frame->pkt_duration;
#endif
    if (duration <= 0 || timeBase.num <= 0 || timeBase.den <= 0) return 0;
    // With a time base of 1/100, a duration of 7 becomes 70 ms.
    return av_rescale_q(duration, timeBase, AVRational{1, 1000});
}

} // namespace

int32_t GIFFrameReader::frameDelay(const AVDictionary *metadata, int64_t durationMs, int frameRateNum,
                                   int frameRateDen)
{
    long hundredths = 0;
    bool found = firstIntValue(metadata, {"gif_delay", "delay", "frame_delay"}, hundredths);
    int64_t delay = 10 * static_cast<int64_t>(hundredths);
    // FFmpeg's GIF decoder carries the picture's own delay as the frame's duration only.
    if (!found && durationMs > 0) {
        found = true;
        delay = durationMs;
    }
    // A delay of exactly 100 ms falls through to the frame rate, so at 25 frames a second it
    // becomes 40 ms. Negative values are raised to 0.
    if (found && delay != 100) return static_cast<int32_t>(std::clamp<int64_t>(delay, 0, INT32_MAX));
    // Both divisions drop the fraction: 30000/1001 counts as 29 frames a second and gives 34 ms. A
    // rate below 1 becomes 0, and the test keeps it from being a divisor.
    if (frameRateDen > 0 && frameRateNum / frameRateDen >= 1) return 1000 / (frameRateNum / frameRateDen);
    return 100;
}

int32_t GIFFrameReader::frameDisposal(const AVDictionary *metadata)
{
    long disposal = 0;
    return firstIntValue(metadata, {"gif_disposal", "disposal", "disposal_method"}, disposal)
               ? static_cast<int32_t>(disposal)
               : 0;
}

GIFFrameReader::GIFFrameReader(const std::string &utf8Path, size_t cacheLimit) : m_cacheLimit(cacheLimit)
{
    // Local files only: a path from a project must not make the decoder reach the network
    // or other protocols.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&m_format, utf8Path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        m_format = nullptr;
        throw std::runtime_error("Could not open file: " + utf8Path);
    }
    // The destructor does not run for an object whose constructor throws, so each failure from
    // here on has to free the contexts itself.
    const auto fail = [this](const char *message) {
        close();
        throw std::runtime_error(message);
    };
    if (avformat_find_stream_info(m_format, nullptr) < 0) fail("Could not find stream information");
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            m_stream = static_cast<int>(i);
            break;
        }
    }
    if (m_stream < 0) fail("Could not find video stream");
    const AVCodecParameters *parameters = m_format->streams[m_stream]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) fail("Unsupported codec");
    m_decoder = avcodec_alloc_context3(codec);
    if (!m_decoder) fail("Could not allocate codec context");
    if (avcodec_parameters_to_context(m_decoder, parameters) < 0) fail("Could not copy codec parameters to context");
    if (avcodec_open2(m_decoder, codec, nullptr) < 0) fail("Could not open codec");
    m_width = m_decoder->width;
    m_height = m_decoder->height;
    if (m_width <= 0 || m_height <= 0 || m_decoder->pix_fmt == AV_PIX_FMT_NONE)
        fail("Could not initialize sws context");
    // Source and target sizes are equal, so this scaler only converts the pixel format until a
    // frame of another size turns up.
    m_scaler = sws_getContext(m_width, m_height, m_decoder->pix_fmt, m_width, m_height, AV_PIX_FMT_BGRA,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler) fail("Could not initialize sws context");
    try {
        scanFrames();
    } catch (...) {
        close();
        throw;
    }
}

GIFFrameReader::~GIFFrameReader()
{
    close();
}

// Records timing only and drops the pictures. The entries follow the order in which the decoder
// returns frames, and decodeFrame counts in that same order to find frame n.
void GIFFrameReader::scanFrames()
{
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    if (!frame || !packet) throw std::runtime_error("Could not allocate frame");
    const AVStream *stream = m_format->streams[m_stream];
    const AVRational rate = stream->avg_frame_rate;
    while (av_read_frame(m_format, packet.get()) >= 0) {
        if (packet->stream_index == m_stream && avcodec_send_packet(m_decoder, packet.get()) >= 0) {
            // A packet may yield no frame or several, so frames are taken until the decoder has
            // none ready.
            while (avcodec_receive_frame(m_decoder, frame.get()) >= 0) {
                GifFrameInfo info;
                info.delay = frameDelay(frame->metadata, durationMs(frame.get(), stream->time_base), rate.num,
                                        rate.den);
                info.disposal = frameDisposal(frame->metadata);
                m_frames.push_back(std::move(info));
                av_frame_unref(frame.get());
            }
        }
        av_packet_unref(packet.get());
    }
    // The scan has read to the end; the first decodeFrame expects to start at frame 0.
    rewind();
}

// Seeking moves only the file position; flushing drops what the decoder still holds from the old
// one. The count goes back to 0 with them, since the three must agree.
void GIFFrameReader::rewind()
{
    m_decoded = 0;
    av_seek_frame(m_format, m_stream, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(m_decoder);
}

ImageFrame GIFFrameReader::decodeFrame(int n)
{
    if (n < 0 || static_cast<size_t>(n) >= m_frames.size()) throw std::out_of_range("Frame index out of range");
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    if (!frame || !packet || !m_format || !m_decoder) throw std::runtime_error("Could not allocate frames");
    ImageFrame result;
    result.width = static_cast<uint32_t>(m_width);
    result.height = static_cast<uint32_t>(m_height);
    result.pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    // Playing on, the next frame follows the one decoded last: the decoder goes on from
    // there. Any other frame is decoded again from the first.
    if (m_decoded < 0 || n < m_decoded) {
        rewind();
        m_decoded = 0;
    }
    // The count equals the index of the frame that comes next. After frame 4 it is 5: asking for 5
    // decodes one frame, asking for 7 decodes three and keeps the last, and asking for 4 again
    // rewinds.
    int count = m_decoded;
    // An exception before the count is stored again leaves -1 behind, which makes the next call
    // rewind.
    m_decoded = -1; // unknown until the target is found
    bool found = false;
    while (!found) {
        // The decoder is asked before the file is read, because the last packet sent may still
        // have frames waiting in it.
        while (!found && avcodec_receive_frame(m_decoder, frame.get()) >= 0) {
            // Frames before the target are only counted, but must pass through the decoder, as
            // later pictures can build on them.
            if (++count == n + 1) {
                // A frame of another size or format than the stream says is scaled to the
                // stream's size.
                m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height,
                                                static_cast<AVPixelFormat>(frame->format), m_width, m_height,
                                                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                // The call above frees the scaler it was given when it cannot reuse it, so the
                // member has to take the result even when that is null.
                if (!m_scaler) throw std::runtime_error("Failed to decode target frame");
                // BGRA is a packed format and uses only the first plane, with rows of width x 4
                // bytes and no padding.
                uint8_t *planes[4] = {result.pixels.data(), nullptr, nullptr, nullptr};
                int strides[4] = {m_width * 4, 0, 0, 0};
                sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                found = true;
            }
            av_frame_unref(frame.get());
        }
        // Leaving before another packet is read keeps the file position in step with the count for
        // the next call.
        if (found || av_read_frame(m_format, packet.get()) < 0) break;
        if (packet->stream_index == m_stream) avcodec_send_packet(m_decoder, packet.get());
        av_packet_unref(packet.get());
    }
    if (!found) throw std::runtime_error("Failed to decode target frame");
    m_decoded = count;

    result.delay = m_frames[n].delay;
    result.disposal = static_cast<uint8_t>(m_frames[n].disposal);
    // The cache gets pixels of its own, so a caller may change the returned frame without altering
    // the stored one.
    auto copy = std::make_shared<FrameData>();
    copy->pixels = result.pixels;
    copy->width = result.width;
    copy->height = result.height;
    copy->delay = result.delay;
    copy->disposal = m_frames[n].disposal;
    m_frames[n].frame = std::move(copy);
    // This comes after the copy is stored, since it may evict: with a cache limit of 0 the new
    // copy is dropped here at once.
    touch(n);
    return result;
}

// Gives sizes, delays and disposals from the scan without decoding; the pixels are left unset.
std::vector<ImageFrame> GIFFrameReader::frameInfos() const
{
    std::vector<ImageFrame> infos;
    infos.reserve(m_frames.size());
    for (const GifFrameInfo &info : m_frames) {
        ImageFrame frame;
        frame.width = static_cast<uint32_t>(m_width);
        frame.height = static_cast<uint32_t>(m_height);
        frame.delay = info.delay;
        frame.disposal = static_cast<uint8_t>(info.disposal);
        infos.push_back(std::move(frame));
    }
    return infos;
}

// Looking a frame up does not count as using it; its place in the eviction order changes only
// through touch.
std::shared_ptr<GIFFrameReader::FrameData> GIFFrameReader::cached(int n) const
{
    if (n < 0 || static_cast<size_t>(n) >= m_frames.size()) throw std::out_of_range("Frame index out of range");
    return m_frames[n].frame;
}

// Moves n to the recent end and evicts from the other. With a limit of 2, touching 0, 1, 0 and 2
// leads to the order 1, 0, 2, and frame 1 is dropped.
void GIFFrameReader::touch(int n)
{
    const auto found = m_positions.find(n);
    if (found != m_positions.end()) {
        // Splicing moves the node without invalidating iterators, so the one stored in the
        // position map stays correct.
        m_recency.splice(m_recency.end(), m_recency, found->second);
    } else {
        m_recency.push_back(n);
        m_positions[n] = std::prev(m_recency.end());
    }
    while (m_recency.size() > m_cacheLimit) {
        const int oldest = m_recency.front();
        m_recency.pop_front();
        m_positions.erase(oldest);
        // Only the reader's reference goes; whoever got the copy from cached keeps it alive.
        if (oldest >= 0 && static_cast<size_t>(oldest) < m_frames.size()) m_frames[oldest].frame.reset();
    }
}

// Can run more than once, as the freed pointers are null afterwards. With the frame list emptied,
// decodeFrame and cached throw std::out_of_range for whatever index they are given.
void GIFFrameReader::close()
{
    for (GifFrameInfo &info : m_frames) info.frame.reset();
    m_recency.clear();
    m_positions.clear();
    if (m_scaler) sws_freeContext(m_scaler);
    m_scaler = nullptr;
    if (m_decoder) {
        avcodec_flush_buffers(m_decoder);
        avcodec_free_context(&m_decoder);
    }
    if (m_format) avformat_close_input(&m_format);
    m_frames.clear();
    m_width = 0;
    m_height = 0;
    m_stream = -1;
}
