/*
 * Decodes one stream into system-memory pictures of a few fixed layouts. Opening walks the decoder
 * list and keeps the first entry that gives a working codec context; packets then go in through
 * send, and pictures come out of receive, which downloads hardware surfaces and has normalize
 * convert the layouts the rest of the player does not take. The hardware pixel format found while
 * opening is shared state: the format negotiation offers it to the codec, and receive recognises
 * hardware surfaces by it.
 */
#include "media/zvvideodecoder.h"

#include "foundation/debuglog.h"
#include "media/zvdecoderchoice.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// These are the layouts ZvVideoFrame can describe. A format added here without a case in its
// planeCount and format would come out as a picture with no planes.
bool passesAsIs(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_NV12 ||
           format == AV_PIX_FMT_P010LE;
}

} // namespace

ZvVideoDecoder::~ZvVideoDecoder()
{
    close();
}

void ZvVideoDecoder::close()
{
    // The libav calls accept null and reset the pointers they are given, so closing twice or
    // closing a half-opened decoder works. sws_freeContext gets the pointer by value, which is why
    // m_sws is cleared by hand.
    avcodec_free_context(&m_context);
    av_buffer_unref(&m_hwDevice);
    av_frame_free(&m_decoded);
    av_frame_free(&m_downloaded);
    sws_freeContext(m_sws);
    m_sws = nullptr;
    m_hwFormat = -1;
    m_name.clear();
}

// libavcodec calls this with the formats it can produce, ended by AV_PIX_FMT_NONE. Returning the
// device's format keeps decoding on the hardware; returning a software format makes receive skip
// the download.
int ZvVideoDecoder::getFormat(AVCodecContext *context, const int *formats)
{
    auto *self = static_cast<ZvVideoDecoder *>(context->opaque);
    const int *f = formats;
    for (; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == self->m_hwFormat) return *f;
    // The hardware cannot take this stream: the first format the software path offers.
    for (f = formats; *f != AV_PIX_FMT_NONE; ++f) {
        const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(*f));
        if (desc && !(desc->flags & AV_PIX_FMT_FLAG_HWACCEL)) {
            if (!self->m_loggedSoftware) {
                // close leaves this flag alone, so the message is written once per object, even
                // when it is reopened.
                self->m_loggedSoftware = true;
                WriteDebugLog("Video decoder " + self->m_name + " cannot decode " +
                              avcodec_get_name(context->codec_id) + "; decoding in software");
            }
            return *f;
        }
    }
    return AV_PIX_FMT_NONE;
}

bool ZvVideoDecoder::open(const AVStream *stream, const std::vector<std::string> &decoders, int threads)
{
    // Comes before the argument check, so a call with no stream also leaves the decoder closed.
    close();
    if (!stream || !stream->codecpar) return false;
    std::vector<std::string> list = decoders;
    if (list.empty()) list.push_back("FFmpeg");
    bool hardwareFailed = false;
    for (const std::string &entry : list) {
        const ZvDecoderChoice choice = ZvDecoderChoice::fromEntry(entry);
        if (openWith(stream, entry, threads)) {
            // Logged only when a hardware entry failed and a software one took over; a second
            // hardware entry that opens is not reported as a fallback.
            if (hardwareFailed && !isHardware())
                WriteDebugLog("Video decoding of " + std::string(avcodec_get_name(stream->codecpar->codec_id)) +
                              " falls back to " + m_name);
            return true;
        }
        if (choice.kind == ZvDecoderChoice::Hardware) hardwareFailed = true;
    }
    // The list names nothing that opens: the software decoder still plays the file.
    if (openWith(stream, "FFmpeg", threads)) return true;
    WriteDebugLog("No video decoder for " + std::string(avcodec_get_name(stream->codecpar->codec_id)));
    return false;
}

bool ZvVideoDecoder::openWith(const AVStream *stream, const std::string &entry, int threads)
{
    close();
    const ZvDecoderChoice choice = ZvDecoderChoice::fromEntry(entry);
    const AVCodecID id = stream->codecpar->codec_id;
    const AVCodec *codec = nullptr;
    switch (choice.kind) {
    case ZvDecoderChoice::Named:
        codec = avcodec_find_decoder_by_name(choice.decoderName.c_str());
        // A decoder made for another codec must be refused here so that the list goes on: an
        // AV1-only entry, for instance, is passed over for an H.264 stream.
        if (!codec || codec->id != id) return false; // not a decoder for this stream
        break;
    case ZvDecoderChoice::Software:
    case ZvDecoderChoice::Hardware: codec = avcodec_find_decoder(id); break;
    case ZvDecoderChoice::Unknown: return false;
    }
    if (!codec) return false;

    if (choice.kind == ZvDecoderChoice::Hardware) {
        const AVHWDeviceType type = av_hwdevice_find_type_by_name(choice.hwDevice.c_str());
        // Looks for a configuration that works from a device context of the wanted type; a null
        // configuration ends the codec's list. With an unknown device type the loop is skipped and
        // m_hwFormat stays -1.
        for (int i = 0; type != AV_HWDEVICE_TYPE_NONE; ++i) {
            const AVCodecHWConfig *config = avcodec_get_hw_config(codec, i);
            if (!config) break;
            if ((config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX) && config->device_type == type) {
                m_hwFormat = config->pix_fmt;
                break;
            }
        }
        // This code remains when no configuration matched, so a missing one and a device that
        // cannot be created share the failure path below.
        int result = AVERROR(ENOSYS);
        if (m_hwFormat >= 0) result = av_hwdevice_ctx_create(&m_hwDevice, type, nullptr, nullptr, 0);
        if (result < 0) {
            WriteDebugLog("Video decoder " + choice.name + " (" + choice.hwDevice + ") cannot be opened for " +
                          avcodec_get_name(id) + ": " + errorText(result) + "; trying the next decoder");
            close();
            return false;
        }
    }

    m_context = avcodec_alloc_context3(codec);
    if (!m_context || avcodec_parameters_to_context(m_context, stream->codecpar) < 0) {
        close();
        return false;
    }
    m_context->pkt_timebase = stream->time_base;
    // getFormat is static and finds this object through opaque, so it has to be set before
    // avcodec_open2.
    m_context->opaque = this;
    m_name = choice.kind == ZvDecoderChoice::Software ? std::string("FFmpeg") : choice.name;
    if (m_hwDevice) {
        // The context owns this extra reference and releases it itself; m_hwDevice stays ours and
        // is what isHardware tests.
        m_context->hw_device_ctx = av_buffer_ref(m_hwDevice);
        m_context->get_format = reinterpret_cast<AVPixelFormat (*)(AVCodecContext *, const AVPixelFormat *)>(
            &ZvVideoDecoder::getFormat);
    } else {
        // 0 lets libavcodec choose the number of threads, and a negative request is treated the
        // same way.
        m_context->thread_count = threads > 0 ? threads : 0;
        m_context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    const int result = avcodec_open2(m_context, codec, nullptr);
    if (result < 0) {
        if (choice.kind == ZvDecoderChoice::Hardware)
            WriteDebugLog("Video decoder " + choice.name + " cannot be opened for " + avcodec_get_name(id) + ": " +
                          errorText(result) + "; trying the next decoder");
        close();
        return false;
    }
    m_decoded = av_frame_alloc();
    m_downloaded = av_frame_alloc();
    return true;
}

int ZvVideoDecoder::send(const AVPacket *packet)
{
    if (!m_context) return AVERROR(EINVAL);
    return avcodec_send_packet(m_context, packet);
}

int ZvVideoDecoder::receive(AVFrame *out, bool &hardware)
{
    if (!m_context) return AVERROR(EINVAL);
    const int result = avcodec_receive_frame(m_context, m_decoded);
    if (result < 0) return result;
    // Tested for each frame, since getFormat may have settled on software although a device is
    // open.
    hardware = m_hwFormat >= 0 && m_decoded->format == m_hwFormat;
    AVFrame *source = m_decoded;
    if (hardware) {
        // The target must be blank: av_hwframe_transfer_data then allocates its buffers and
        // chooses the layout.
        av_frame_unref(m_downloaded);
        const int copied = av_hwframe_transfer_data(m_downloaded, m_decoded, 0);
        if (copied < 0) {
            av_frame_unref(m_decoded);
            return copied;
        }
        // The transfer moves pixels only; timestamps and colour properties have to be copied
        // separately.
        av_frame_copy_props(m_downloaded, m_decoded);
        source = m_downloaded;
    }
    const int normalized = normalize(source, out);
    av_frame_unref(m_decoded);
    av_frame_unref(m_downloaded);
    return normalized;
}

int ZvVideoDecoder::normalize(AVFrame *frame, AVFrame *out)
{
    if (passesAsIs(frame->format)) {
        av_frame_move_ref(out, frame); // the decoder's own buffers, neither copied nor counted again
        return 0;
    }
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    AVPixelFormat target = AV_PIX_FMT_YUV420P;
    // 10-bit 4:2:2 becomes P010, 8-bit 4:4:4 becomes planar 4:2:0. Without P010 output in swscale,
    // deep pictures drop to 8 bits.
    if (desc && desc->comp[0].depth > 8 && sws_isSupportedOutput(AV_PIX_FMT_P010LE)) target = AV_PIX_FMT_P010LE;
    // Returns the same context while size and formats stay equal, otherwise frees it and makes
    // another, so the result must replace m_sws.
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                 frame->height, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws) return AVERROR(EINVAL);
    out->format = target;
    out->width = frame->width;
    out->height = frame->height;
    // Allocates from the format and size set just above, so those come first.
    int result = av_frame_get_buffer(out, 0);
    if (result < 0) return result;
    av_frame_copy_props(out, frame);
    result = sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, out->data, out->linesize);
    if (result < 0) {
        av_frame_unref(out);
        return result;
    }
    return 0;
}

void ZvVideoDecoder::flush()
{
    // Also needed after a drain: the codec takes no new packets until it is flushed.
    if (m_context) avcodec_flush_buffers(m_context);
}
