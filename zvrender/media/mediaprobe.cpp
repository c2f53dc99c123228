/*
 * Reads stream details, durations and channel counts from local media files through the FFmpeg
 * libraries. Both probes follow the same path: take probeMutex, start the library on first use,
 * open the file with a restricted protocol list, read the stream information and copy out what is
 * needed. The lock lasts for the whole probe, so a slow file holds up other callers. Once a file
 * is open, an InputCloser closes it on every return.
 */
#include "media/mediaprobe.h"

#include "foundation/log.h"
#include "foundation/statictables.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <cstring>
#include <mutex>

namespace {

// Library start-up, done once; undone at process exit.
struct FfmpegStartup
{
    FfmpegStartup()
    {
        avformat_network_init();
        logStdout("FFmpeg initialized successfully\n");
    }
    ~FfmpegStartup()
    {
        avformat_network_deinit();
        logStdout("FFmpeg cleaned up\n");
    }
};

void ensureStarted()
{
    // The function-local static is built on the first call and destroyed at process exit, which
    // pairs the network start-up with its shutdown.
    static FfmpegStartup startup;
}

void copyName(char (&target)[128], const char *name)
{
    if (!name) return;
    // At most 127 characters are copied. strncpy adds no terminator to a longer name, so the last
    // byte is set by hand.
    std::strncpy(target, name, sizeof(target) - 1);
    target[sizeof(target) - 1] = '\0';
}

void copyTag(char (&target)[128], uint32_t tag)
{
    if (tag == 0) return;
    char text[AV_FOURCC_MAX_STRING_SIZE] = {};
    copyName(target, av_fourcc_make_string(text, tag));
}

int channelCount(const AVCodecParameters *par)
{
    const AVChannelLayout &layout = par->ch_layout;
    if (layout.nb_channels > 0) return layout.nb_channels;
    // A missing channel count is rebuilt from the layout mask, one bit per channel: mask 0x3 gives
    // 2.
    if (layout.order == AV_CHANNEL_ORDER_NATIVE && layout.u.mask != 0) return av_popcount64(layout.u.mask);
    return 0;
}

// Media files are read as local files: a path from a project cannot make the libraries
// fetch a URL or read through another protocol.
AVDictionary *localFileOnly()
{
    // av_dict_set allocates the dictionary and the caller must free it, after the open call as
    // well, which leaves unused options in it.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file,pipe", 0);
    return options;
}

struct InputCloser
{
    AVFormatContext *context;
    ~InputCloser()
    {
        if (context) avformat_close_input(&context);
    }
};

} // namespace

int probeVideoStream(const char *pathUtf8, VideoProbeInfo *info)
{
    std::lock_guard<std::mutex> lock(probeMutex);
    ensureStarted();
    if (!pathUtf8 || !info) return -1;
    std::memset(info, 0, sizeof(*info));
    // Zero is a valid stream index, so "none yet" needs -1. The loop below relies on it to take
    // only the first video stream.
    info->videoStreamIndex = -1;

    AVFormatContext *context = avformat_alloc_context();
    if (!context) return -1;
    AVDictionary *options = localFileOnly();
    const int opened = avformat_open_input(&context, pathUtf8, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        logStderr("Cannot open input file: %s\n", pathUtf8);
        return -1; // a failed open frees the context
    }
    InputCloser closer{context};
    if (avformat_find_stream_info(context, nullptr) < 0) {
        logStderr("Cannot find stream information\n");
        return -1;
    }
    if (context->duration != AV_NOPTS_VALUE) {
        // The container duration counts in microseconds (AV_TIME_BASE per second): 12345678 gives
        // 12 whole seconds and 12345.678 ms.
        info->durationSeconds = static_cast<int32_t>(context->duration / AV_TIME_BASE);
        info->durationMs = context->duration / 1000.0;
    }
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        const AVCodecParameters *par = stream->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && info->videoStreamIndex < 0) {
            info->videoStreamIndex = static_cast<int32_t>(i);
            // The rate is a fraction, such as 30000/1001 for about 29.97. A zero denominator means
            // unknown and leaves the rate at 0.
            if (stream->avg_frame_rate.den != 0)
                info->frameRate = static_cast<double>(stream->avg_frame_rate.num) / stream->avg_frame_rate.den;
            info->width = par->width;
            info->height = par->height;
            if (par->bit_rate > 0) info->videoBitRate = static_cast<int32_t>(par->bit_rate / 1000);
            copyName(info->videoCodec, avcodec_get_name(par->codec_id));
            copyName(info->videoProfile, avcodec_profile_name(par->codec_id, par->profile));
            copyTag(info->videoCodecTag, par->codec_tag);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            copyName(info->audioCodec, avcodec_get_name(par->codec_id));
            info->sampleRate = par->sample_rate;
            if (par->bit_rate > 0) info->audioBitRate = static_cast<int32_t>(par->bit_rate / 1000);
            info->channels = channelCount(par);
            copyName(info->audioProfile, avcodec_profile_name(par->codec_id, par->profile));
            copyTag(info->audioCodecTag, par->codec_tag);
        }
    }
    if (info->videoStreamIndex < 0) {
        logStderr("No video stream found in file: %s\n", pathUtf8);
        return -1;
    }
    return 0;
}

bool probeAudioChannels(const char *pathUtf8, int64_t *durationMs, int *channels)
{
    std::lock_guard<std::mutex> lock(probeMutex);
    ensureStarted();
    if (!pathUtf8 || !durationMs || !channels) return false;
    *durationMs = 0;
    *channels = 0;

    // Given a null context, avformat_open_input allocates one itself.
    AVFormatContext *context = nullptr;
    AVDictionary *options = localFileOnly();
    const int opened = avformat_open_input(&context, pathUtf8, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return false;
    InputCloser closer{context};
    if (avformat_find_stream_info(context, nullptr) < 0) return false;
    const AVStream *audio = nullptr;
    for (unsigned i = 0; i < context->nb_streams && !audio; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) audio = context->streams[i];
    if (!audio) return false;

    int count = channelCount(audio->codecpar);
    // Stream durations count in time_base units: 441000 at 1/44100 gives 441000 * 1 * 1000 / 44100
    // = 10000 ms. Multiplying first keeps the milliseconds that an early integer division would
    // drop. The container duration is used only when the stream has none.
    if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0 && audio->time_base.den != 0)
        *durationMs = audio->duration * audio->time_base.num * 1000 / audio->time_base.den;
    else if (context->duration != AV_NOPTS_VALUE)
        *durationMs = context->duration * 1000 / AV_TIME_BASE;
    if (count < 1) count = 2;
    *channels = count;
    // A file with audio but no known duration returns false, although channels is already set.
    return *durationMs > 0;
}
