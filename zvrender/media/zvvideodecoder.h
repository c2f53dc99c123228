#pragma once

#include <string>
#include <vector>

struct AVBufferRef;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Decodes one video stream with the first entry of a decoder list that opens for it, and
// hands out frames in one of the layouts of ZvVideoFrame: hardware frames are downloaded
// (NV12 or P010), planar 4:2:0 and NV12/P010 pass as they are, everything else is
// converted to planar 4:2:0 (P010 beyond 8 bits).
class ZvVideoDecoder
{
public:
    ZvVideoDecoder() = default;
    ~ZvVideoDecoder();
    ZvVideoDecoder(const ZvVideoDecoder &) = delete;
    ZvVideoDecoder &operator=(const ZvVideoDecoder &) = delete;

    // False when no entry opens. A hardware entry that cannot be used is written to the
    // debug log and the next entry is tried.
    bool open(const AVStream *stream, const std::vector<std::string> &decoders, int threads);
    void close();
    // The entry that opened ("FFmpeg" for the software decoder).
    const std::string &decoderName() const { return m_name; }
    bool isHardware() const { return m_hwDevice != nullptr; }

    // A null packet drains. AVERROR codes as avcodec_send_packet.
    int send(const AVPacket *packet);
    // 0 with a frame in out (unreferenced before), AVERROR(EAGAIN), AVERROR_EOF or an error.
    int receive(AVFrame *out, bool &hardware);
    // Forgets buffered frames (seeks, loops).
    void flush();

private:
    bool openWith(const AVStream *stream, const std::string &entry, int threads);
    int normalize(AVFrame *frame, AVFrame *out);
    static int getFormat(AVCodecContext *context, const int *formats);

    AVCodecContext *m_context = nullptr;
    AVBufferRef *m_hwDevice = nullptr;
    int m_hwFormat = -1;
    std::string m_name;
    AVFrame *m_decoded = nullptr;
    AVFrame *m_downloaded = nullptr;
    SwsContext *m_sws = nullptr;
    bool m_loggedSoftware = false;
};
