#pragma once

#include "media/zvmediainfo.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

struct AVFormatContext;
struct AVPacket;
struct AVStream;

// The demuxing side of a player: opens a file, a network URL or a capture device
// ("avdevice://FORMAT:INPUT", e.g. "avdevice://v4l2:/dev/video0") and reads its packets.
// Times are microseconds from the medium's start.
class ZvMediaSource
{
public:
    ZvMediaSource() = default;
    ~ZvMediaSource();
    ZvMediaSource(const ZvMediaSource &) = delete;
    ZvMediaSource &operator=(const ZvMediaSource &) = delete;

    // options: demuxer and protocol options (e.g. "rtsp_transport", "protocol_whitelist").
    // A blocking open or read ends when *abort becomes true.
    bool open(const std::string &url, const std::map<std::string, std::string> &options, bool wantVideo,
              bool wantAudio, const std::atomic<bool> *abort);
    void close();
    const std::string &error() const { return m_error; }
    // How long opening, and each read of a live medium, may block before it fails (0: no
    // limit): an address that never answers must not hold its player for ever.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }

    const AVStream *videoStream() const;
    const AVStream *audioStream() const;
    int videoIndex() const { return m_video; }
    int audioIndex() const { return m_audio; }
    ZvMediaInfo info() const { return m_info; }
    bool isLive() const;

    // av_read_frame's answer.
    int read(AVPacket *packet);
    // To the key frame at or before us; false when the medium cannot seek.
    bool seek(int64_t us);
    // The medium's start on its streams' clocks, in us.
    int64_t startUs() const { return m_startUs; }
    // A stream timestamp as microseconds from the start.
    int64_t toUs(int64_t ts, int streamIndex) const;

private:
    static int interrupted(void *opaque);
    void armDeadline();
    bool timedOut() const;

    AVFormatContext *m_context = nullptr;
    const std::atomic<bool> *m_abort = nullptr;
    int m_timeLimitMs = 0;
    std::atomic<int64_t> m_deadlineNs{0}; // 0: none
    int m_video = -1;
    int m_audio = -1;
    int64_t m_startUs = 0;
    ZvMediaInfo m_info;
    std::string m_error;
};
