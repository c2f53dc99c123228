#pragma once

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

// Decoded sound of one packet's frame, resampled: one float plane per channel.
struct ZvAudioChunk
{
    std::vector<std::vector<float>> planes;
    int frames = 0;
    int sampleRate = 0;
    int64_t ptsUs = INT64_MIN; // of the first sample in the stream's time, INT64_MIN when unknown
};

// Decodes one audio stream and resamples it to planar float at the rate and channel count
// of the output (downmixing or upmixing when the counts differ).
class ZvAudioDecoder
{
public:
    ZvAudioDecoder() = default;
    ~ZvAudioDecoder();
    ZvAudioDecoder(const ZvAudioDecoder &) = delete;
    ZvAudioDecoder &operator=(const ZvAudioDecoder &) = delete;

    bool open(const AVStream *stream, int threads);
    void close();
    int sourceChannels() const;
    int sourceRate() const;
    // Rate and channel count of what receive() gives; takes effect with the next frame.
    void setOutput(int sampleRate, int channels);

    int send(const AVPacket *packet);
    // 0 with a chunk, AVERROR(EAGAIN), AVERROR_EOF or an error.
    int receive(ZvAudioChunk &chunk);
    void flush();

private:
    bool configure(const AVFrame *frame);

    AVCodecContext *m_context = nullptr;
    AVFrame *m_frame = nullptr;
    SwrContext *m_swr = nullptr;
    int m_timeBaseNum = 1;
    int m_timeBaseDen = 1;
    int m_outRate = 0;
    int m_outChannels = 0;
    // What the resampler was made for.
    int m_swrInRate = 0;
    int m_swrInFormat = -1;
    int m_swrInChannels = 0;
    int m_swrOutRate = 0;
    int m_swrOutChannels = 0;
};
