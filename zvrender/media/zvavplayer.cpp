#include "media/zvavplayer.h"

#include "foundation/debuglog.h"
#include "media/maskedurl.h"
#include "media/zvaudiodecoder.h"
#include "media/zvaudiomixer.h"
#include "media/zvaudiooutput.h"
#include "media/zvframequeue.h"
#include "media/zvmediaclock.h"
#include "media/zvmediasource.h"
#include "media/zvpacketqueue.h"
#include "media/zvvideodecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int64_t kMaxQueuedBytes = 32 * 1024 * 1024;
constexpr int64_t kDefaultFrameUs = 40000;
// Longest wait for the picture queue to fill before the clock starts anyway (a slow live source).
constexpr int64_t kMaxPrimingWaitUs = 1000000;

} // namespace

struct ZvAVPlayer::Session
{
    explicit Session(std::shared_ptr<const MonotonicClock> time) : clock(time), timeSource(std::move(time)) {}

    std::atomic<bool> abort{false};
    ZvMediaSource source;
    ZvVideoDecoder video;
    ZvAudioDecoder audio;
    bool hasVideo = false;
    bool hasAudio = false;
    ZvMediaInfo info;
    ZvPacketQueue videoPackets;
    ZvPacketQueue audioPackets;
    ZvFrameQueue frames{4};
    ZvMediaClock clock;
    const std::shared_ptr<const MonotonicClock> timeSource;
    std::thread demuxer, videoDecoder, audioThread, presenter;

    // Wakes the demuxer (seek, room in the queues) and the presenter (state changes).
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool seekPending = false;
    int64_t seekTargetUs = 0;
    std::function<void(int64_t)> seekCallback;

    std::atomic<bool> loaded{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> eof{false};
    std::atomic<bool> videoDone{false};
    std::atomic<bool> audioDone{false};
    // The seek generation whose first picture is shown while not playing (the picture
    // after loading or after a paused seek); -1 for none. A generation, not a flag, so a
    // picture peeked just before a seek is never shown in place of the seek's own.
    std::atomic<int> previewSerial{-1};
    // Set from the start and after every seek until the pictures are decoded ahead: the
    // clock and the sound wait for them, or the first pictures come late while a slow
    // decoder warms up.
    std::atomic<bool> priming{true};
    // A medium with sound keeps its clock still until the sound output is open: the sound
    // is the clock, and a card that takes long to open would otherwise leave the pictures
    // and the position running ahead of it.
    std::atomic<bool> soundReady{false};

    std::string url;
    int64_t startUs = 0;
    PrepareCallback prepareCallback;
    std::map<std::string, std::string> options;
    std::vector<std::string> videoDecoders;
    int threads = 0;
    bool fast = false;
    MediaType type = VideoMedia;

    std::mutex sinkMutex;
    std::unique_ptr<ZvAudioSink> sink; // replaced only by the audio thread
};

ZvAVPlayer::ZvAVPlayer() = default;

void ZvAVPlayer::setClock(std::shared_ptr<const MonotonicClock> clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeSource = clock ? std::move(clock) : MonotonicClock::steady();
}

ZvAVPlayer::~ZvAVPlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_stateCallback.reset();
        m_statusCallback.reset();
        m_loopCallback.reset();
        m_videoCallback.reset();
        m_audioCallback.reset();
        m_renderCallback.reset();
    }
    stopSession();
    std::vector<std::unique_ptr<Session>> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        retired.swap(m_retired);
    }
    for (auto &s : retired) {
        for (std::thread *t : {&s->demuxer, &s->videoDecoder, &s->audioThread, &s->presenter})
            if (t->joinable()) t->join();
    }
}

// ---- properties and settings ----

void ZvAVPlayer::setProperty(const std::string &name, const std::string &value)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_properties[name] = value;
    }
    if (name == "audio.device") {
        {
            std::lock_guard<std::mutex> lock(m_audioMutex);
            m_audioDevice = value;
        }
        ++m_audioConfigVersion;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_session) {
            std::lock_guard<std::mutex> sinkLock(m_session->sinkMutex);
            if (m_session->sink) m_session->sink->interrupt();
        }
    }
}

std::string ZvAVPlayer::property(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_properties.find(name);
    return it == m_properties.end() ? std::string() : it->second;
}

void ZvAVPlayer::setDecoders(MediaType type, const std::vector<std::string> &names)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decoders[type == AudioMedia ? 1 : 0] = names;
}

std::vector<std::string> ZvAVPlayer::decoders(MediaType type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_decoders[type == AudioMedia ? 1 : 0];
}

void ZvAVPlayer::setMediaType(MediaType type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mediaType = type;
}

void ZvAVPlayer::setMedia(const char *url)
{
    const std::string next = url ? url : "";
    if (next.empty()) set(Stopped);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_url = next;
}

std::string ZvAVPlayer::url() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_url;
}

void ZvAVPlayer::setNextMedia(const char *, int64_t, int)
{
    // One medium at a time: a following medium is always "none" here.
}

void ZvAVPlayer::setLoop(int count)
{
    m_loopCount = count;
}

void ZvAVPlayer::setVolume(float volume)
{
    m_volume = std::max(0.0f, volume);
}

float ZvAVPlayer::volume() const
{
    return m_volume.load();
}

void ZvAVPlayer::rotate(int degrees)
{
    const int normalized = ((degrees % 360) + 360) % 360;
    m_rotation = ((normalized + 45) / 90) % 4;
}

void ZvAVPlayer::setChannelMatrix(const float *gains, int rows, int columns)
{
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        if (!gains || rows <= 0 || columns <= 0) {
            m_matrix.clear();
            m_matrixRows = m_matrixColumns = 0;
        } else {
            m_matrix.assign(gains, gains + size_t(rows) * size_t(columns));
            m_matrixRows = rows;
            m_matrixColumns = columns;
        }
    }
    ++m_audioConfigVersion;
}

void ZvAVPlayer::setVideoSurfaceSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_surfaceWidth = std::max(0, width);
    m_surfaceHeight = std::max(0, height);
}

void ZvAVPlayer::setAspectRatio(float ratio)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aspectRatio = ratio;
}

void ZvAVPlayer::setFrameRate(float fps)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frameRate = fps;
}

void ZvAVPlayer::setRenderAPI(const ZvRenderApi *api)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasRenderApi = api != nullptr;
    m_renderApi = api ? *api : ZvRenderApi();
}

void ZvAVPlayer::setBackgroundColor(float r, float g, float b, float a)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_background[0] = r;
    m_background[1] = g;
    m_background[2] = b;
    m_background[3] = a;
}

// ---- callbacks ----

void ZvAVPlayer::onStateChanged(StateCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_stateCallback = callback ? std::make_shared<const StateCallback>(std::move(callback)) : nullptr;
}

void ZvAVPlayer::onMediaStatus(StatusCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_statusCallback = callback ? std::make_shared<const StatusCallback>(std::move(callback)) : nullptr;
}

void ZvAVPlayer::onLoop(LoopCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_loopCallback = callback ? std::make_shared<const LoopCallback>(std::move(callback)) : nullptr;
}

void ZvAVPlayer::onVideoFrame(VideoFrameCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_videoCallback = callback ? std::make_shared<const VideoFrameCallback>(std::move(callback)) : nullptr;
}

void ZvAVPlayer::onAudioFrame(AudioFrameCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_audioCallback = callback ? std::make_shared<const AudioFrameCallback>(std::move(callback)) : nullptr;
}

void ZvAVPlayer::setRenderCallback(RenderCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_renderCallback = callback ? std::make_shared<const RenderCallback>(std::move(callback)) : nullptr;
}

void ZvAVPlayer::notifyStatus(uint32_t status)
{
    Shared<StatusCallback> callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        callback = m_statusCallback;
    }
    if (callback) (*callback)(status);
}

void ZvAVPlayer::notifyState(State state)
{
    Shared<StateCallback> callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        callback = m_stateCallback;
    }
    if (callback) (*callback)(state);
}

// ---- state ----

ZvAVPlayer::State ZvAVPlayer::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

ZvAVPlayer::State ZvAVPlayer::requestedState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_target;
}

uint32_t ZvAVPlayer::mediaStatus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

ZvMediaInfo ZvAVPlayer::mediaInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session && m_session->loaded ? m_session->info : ZvMediaInfo();
}

bool ZvAVPlayer::waitFor(State state, long timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto reached = [&] { return m_state == state || m_target != state; };
    if (timeoutMs < 0) m_stateChanged.wait(lock, reached);
    else m_stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), reached);
    return m_state == state;
}

void ZvAVPlayer::prepare(int64_t startMs, PrepareCallback callback, int)
{
    stopSession();
    startSession(std::max<int64_t>(0, startMs), std::move(callback));
}

void ZvAVPlayer::set(State state)
{
    if (state == Stopped) {
        State old;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_target = Stopped;
            old = m_state;
        }
        stopSession();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = Stopped;
            m_status = NoMedia;
        }
        m_stateChanged.notify_all();
        if (old != Stopped) notifyState(Stopped);
        return;
    }
    bool restart = false;
    bool apply = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_url.empty() && !m_session) return;
        m_target = state;
        if (!m_session || m_session->failed || m_session->ended) restart = true;
        else if (m_session->loaded) apply = true;
    }
    m_stateChanged.notify_all();
    if (restart) {
        stopSession();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_target = state; // stopSession does not change it; keep the request
        }
        startSession(0, nullptr);
    } else if (apply) {
        applyState(state);
    }
}

void ZvAVPlayer::applyState(State state)
{
    State old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_session || m_target != state) return;
        old = m_state;
        m_state = state;
        Session *s = m_session.get();
        const bool run = state == Playing && !s->priming && s->soundReady;
        s->clock.setRunning(run);
        std::lock_guard<std::mutex> sinkLock(s->sinkMutex);
        if (s->sink) s->sink->setPaused(!run);
    }
    m_stateChanged.notify_all();
    wakePresenter();
    if (old != state) notifyState(state);
}

void ZvAVPlayer::wakePresenter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_session) return;
    m_session->frames.wake();
    m_session->wake.notify_all();
}

bool ZvAVPlayer::onSessionThread() const
{
    const std::thread::id self = std::this_thread::get_id();
    if (!m_session) return false;
    return self == m_session->demuxer.get_id() || self == m_session->videoDecoder.get_id() ||
           self == m_session->audioThread.get_id() || self == m_session->presenter.get_id();
}

void ZvAVPlayer::startSession(int64_t startMs, PrepareCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_url.empty()) return;
    auto s = std::make_unique<Session>(m_timeSource);
    s->previewSerial = m_serial.load();
    s->url = m_url;
    s->startUs = startMs * 1000;
    s->prepareCallback = std::move(callback);
    s->type = m_mediaType;
    s->videoDecoders = m_decoders[0];
    s->threads = 0;
    const auto threads = m_properties.find("decoder.ffmpeg.threads");
    if (threads != m_properties.end()) s->threads = std::max(0, std::atoi(threads->second.c_str()));
    const auto sync = m_properties.find("video.sync");
    s->fast = sync != m_properties.end() && sync->second == "none";
    static const std::string prefix = "avformat.";
    for (const auto &p : m_properties)
        if (p.first.compare(0, prefix.size(), prefix) == 0 && !p.second.empty())
            s->options[p.first.substr(prefix.size())] = p.second;
    m_status = Loading;
    {
        std::lock_guard<std::mutex> loopLock(m_loopMutex);
        m_boundaries.clear();
        m_nextBoundary = 0;
        m_loopsPassed = 0;
    }
    {
        std::lock_guard<std::mutex> currentLock(m_currentMutex);
        m_current.reset();
    }
    Session *raw = s.get();
    raw->clock.reset(raw->startUs);
    m_session = std::move(s);
    raw->demuxer = std::thread(&ZvAVPlayer::runDemuxer, this, raw);
    raw->videoDecoder = std::thread(&ZvAVPlayer::runVideoDecoder, this, raw);
    raw->audioThread = std::thread(&ZvAVPlayer::runAudio, this, raw);
    raw->presenter = std::thread(&ZvAVPlayer::runPresenter, this, raw);
}

void ZvAVPlayer::stopSession()
{
    std::unique_ptr<Session> s;
    std::vector<std::unique_ptr<Session>> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (onSessionThread()) {
            // Asked from one of the session's own threads (a callback): end it, join later.
            Session *own = m_session.get();
            own->abort = true;
            own->videoPackets.abort();
            own->audioPackets.abort();
            own->frames.abort();
            {
                std::lock_guard<std::mutex> sinkLock(own->sinkMutex);
                if (own->sink) own->sink->interrupt();
            }
            own->wake.notify_all();
            m_retired.push_back(std::move(m_session));
            return;
        }
        s = std::move(m_session);
        retired.swap(m_retired);
    }
    m_stateChanged.notify_all();
    retired.push_back(std::move(s));
    for (auto &r : retired) {
        if (!r) continue;
        r->abort = true;
        r->videoPackets.abort();
        r->audioPackets.abort();
        r->frames.abort();
        {
            std::lock_guard<std::mutex> sinkLock(r->sinkMutex);
            if (r->sink) r->sink->interrupt();
        }
        {
            std::lock_guard<std::mutex> wakeLock(r->wakeMutex);
            r->wake.notify_all();
        }
        for (std::thread *t : {&r->demuxer, &r->videoDecoder, &r->audioThread, &r->presenter})
            if (t->joinable()) t->join();
    }
}

// ---- loading and demuxing ----

bool ZvAVPlayer::loadMedium(Session *s)
{
    notifyStatus(Loading);
    std::map<std::string, std::string> options = s->options;
    const bool wantVideo = s->type == VideoMedia;
    bool opened = s->source.open(s->url, options, wantVideo, true, &s->abort);
    if (!opened && !s->abort && (options.count("video_size") || options.count("framerate"))) {
        // A capture device that does not offer the chosen format: its own default then.
        WriteDebugLog("Capture format refused by " + maskedUrl(s->url) + "; opening with the device's default");
        options.erase("video_size");
        options.erase("framerate");
        opened = s->source.open(s->url, options, wantVideo, true, &s->abort);
    }
    if (!opened) {
        loadFailed(s, s->source.error());
        return false;
    }
    if (const AVStream *stream = s->source.videoStream()) {
        s->hasVideo = s->video.open(stream, s->videoDecoders, s->threads);
        s->videoPackets.timeBaseNum = stream->time_base.num;
        s->videoPackets.timeBaseDen = stream->time_base.den;
    }
    if (const AVStream *stream = s->source.audioStream()) {
        s->hasAudio = s->audio.open(stream, 1);
        s->audioPackets.timeBaseNum = stream->time_base.num;
        s->audioPackets.timeBaseDen = stream->time_base.den;
        if (!s->hasAudio) WriteDebugLog("No audio decoder for " + maskedUrl(s->url) + "; playing without sound");
    }
    if (!s->hasVideo && !s->hasAudio) {
        loadFailed(s, "no decoder");
        return false;
    }
    if (!s->hasVideo || s->fast) s->priming = false;
    if (!s->hasAudio || s->fast) s->soundReady = true;
    s->info = s->source.info();
    if (!s->hasVideo) s->info.hasVideo = false;
    if (!s->hasAudio) s->info.hasAudio = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        s->loaded = true; // media information is readable from here on
        m_status = Loaded;
    }
    notifyStatus(Loaded);
    return true;
}

void ZvAVPlayer::loadFailed(Session *s, const std::string &why)
{
    if (s->abort) return;
    WriteDebugLog("Cannot play " + maskedUrl(s->url) + ": " + why);
    bool requested = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        s->failed = true;
        m_status = Invalid;
        requested = m_target != Stopped;
        m_target = Stopped;
        m_state = Stopped;
    }
    m_stateChanged.notify_all();
    if (requested) notifyState(Stopped);
    notifyStatus(Invalid);
}

void ZvAVPlayer::runDemuxer(Session *s)
{
    if (!loadMedium(s)) return;
    const bool live = s->source.isLive();
    int serial = m_serial.load();
    // The first picture at the start position (frames before it are decoded and dropped).
    auto pushFlush = [&](int64_t targetUs) {
        ZvPacketItem marker;
        marker.kind = ZvPacketItem::Flush;
        marker.serial = serial;
        marker.timeUs = targetUs;
        if (s->hasVideo) s->videoPackets.clearAndPush(marker);
        if (s->hasAudio) s->audioPackets.clearAndPush(marker);
    };
    if (s->startUs > 0 && !live) s->source.seek(s->startUs);
    pushFlush(live ? 0 : s->startUs);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = Loaded | Prepared;
    }
    notifyStatus(Loaded | Prepared);
    if (s->prepareCallback) {
        bool boost = true;
        s->prepareCallback(s->startUs / 1000, &boost);
    }
    State target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        target = m_target;
    }
    if (target != Stopped) applyState(target);

    int64_t loopOffsetUs = 0;
    int64_t loopEndUs = 0; // end of the latest packet of this loop
    int loopsDone = 0;
    const int64_t frameUs = s->info.frameRate > 0 ? int64_t(1000000 / s->info.frameRate) : kDefaultFrameUs;
    AVPacket *packet = av_packet_alloc();
    while (!s->abort) {
        bool seekNow = false;
        int64_t seekTarget = 0;
        std::function<void(int64_t)> seekCallback;
        {
            std::lock_guard<std::mutex> lock(s->wakeMutex);
            if (s->seekPending) {
                seekNow = true;
                seekTarget = s->seekTargetUs;
                seekCallback = std::move(s->seekCallback);
                s->seekPending = false;
            }
        }
        if (seekNow) {
            serial = m_serial.load();
            s->source.seek(seekTarget);
            s->eof = false;
            s->videoDone = false;
            s->audioDone = false;
            loopOffsetUs = 0;
            loopEndUs = 0;
            pushFlush(seekTarget);
            if (seekCallback) seekCallback(seekTarget / 1000);
            continue;
        }
        const bool full = (s->videoPackets.bytes() + s->audioPackets.bytes() > kMaxQueuedBytes) ||
                          ((!s->hasVideo || s->videoPackets.enough()) && (!s->hasAudio || s->audioPackets.enough()));
        if (s->eof || full) {
            std::unique_lock<std::mutex> lock(s->wakeMutex);
            s->wake.wait_for(lock, std::chrono::milliseconds(s->eof ? 50 : 5),
                             [s] { return s->abort || s->seekPending; });
            continue;
        }
        const int result = s->source.read(packet);
        if (result == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (result < 0) {
            if (s->abort) break;
            const int loops = m_loopCount.load();
            const int64_t length = loopEndUs;
            if (!live && (loops < 0 || loopsDone < loops) && length > 0 && s->source.seek(0)) {
                ++loopsDone;
                loopOffsetUs += length;
                loopEndUs = 0;
                {
                    std::lock_guard<std::mutex> lock(m_loopMutex);
                    m_boundaries.push_back(loopOffsetUs);
                }
                ZvPacketItem marker;
                marker.kind = ZvPacketItem::Loop;
                marker.serial = serial;
                marker.timeUs = loopOffsetUs;
                if (s->hasVideo) s->videoPackets.push(marker);
                if (s->hasAudio) s->audioPackets.push(marker);
            } else {
                ZvPacketItem marker;
                marker.kind = ZvPacketItem::End;
                marker.serial = serial;
                if (s->hasVideo) s->videoPackets.push(marker);
                if (s->hasAudio) s->audioPackets.push(marker);
                s->eof = true;
            }
            continue;
        }
        const int index = packet->stream_index;
        ZvPacketQueue *queue = nullptr;
        if (s->hasVideo && index == s->source.videoIndex()) queue = &s->videoPackets;
        else if (s->hasAudio && index == s->source.audioIndex()) queue = &s->audioPackets;
        if (!queue) {
            av_packet_unref(packet);
            continue;
        }
        const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        const int64_t startUs = s->source.toUs(ts, index);
        if (startUs != INT64_MIN) {
            int64_t duration = s->source.toUs(packet->duration + (ts != AV_NOPTS_VALUE ? ts : 0), index);
            duration = packet->duration > 0 ? duration - startUs : (queue == &s->videoPackets ? frameUs : 0);
            loopEndUs = std::max(loopEndUs, startUs + duration);
        }
        ZvPacketItem item;
        item.kind = ZvPacketItem::Packet;
        item.serial = serial;
        item.packet = av_packet_alloc();
        av_packet_move_ref(item.packet, packet);
        queue->push(item);
    }
    av_packet_free(&packet);
}

// ---- video ----

void ZvAVPlayer::runVideoDecoder(Session *s)
{
    int64_t loopOffsetUs = 0;
    int64_t discardBeforeUs = INT64_MIN;
    int64_t lastUs = INT64_MIN;
    int serial = 0;
    AVFrame *frame = av_frame_alloc();
    auto receiveAll = [&]() {
        for (;;) {
            bool hardware = false;
            av_frame_unref(frame);
            const int result = s->video.receive(frame, hardware);
            if (result < 0) return;
            const AVStream *stream = s->source.videoStream();
            int64_t t = s->source.toUs(frame->best_effort_timestamp, s->source.videoIndex());
            int64_t duration = frame->pkt_duration > 0
                                   ? av_rescale(frame->pkt_duration, int64_t(stream->time_base.num) * 1000000,
                                                stream->time_base.den)
                                   : (s->info.frameRate > 0 ? int64_t(1000000 / s->info.frameRate) : kDefaultFrameUs);
            if (t == INT64_MIN) t = lastUs == INT64_MIN ? 0 : lastUs + duration;
            lastUs = t;
            if (t + duration <= discardBeforeUs) continue;
            auto picture = std::make_shared<ZvVideoFrame>(frame, t + loopOffsetUs, t, duration, serial, hardware);
            if (!s->frames.push({picture, serial})) return;
        }
    };
    ZvPacketItem item;
    while (s->videoPackets.pop(item)) {
        if (item.kind != ZvPacketItem::Flush && item.serial != m_serial.load()) {
            if (item.packet) av_packet_free(&item.packet);
            continue;
        }
        switch (item.kind) {
        case ZvPacketItem::Flush:
            s->video.flush();
            serial = item.serial;
            loopOffsetUs = 0;
            lastUs = INT64_MIN;
            discardBeforeUs = item.timeUs;
            break;
        case ZvPacketItem::Loop:
            s->video.send(nullptr);
            receiveAll();
            s->video.flush();
            loopOffsetUs = item.timeUs;
            lastUs = INT64_MIN;
            discardBeforeUs = 0; // what comes before the medium's start (as on the first pass)
            break;
        case ZvPacketItem::End:
            s->video.send(nullptr);
            receiveAll();
            s->video.flush();
            s->frames.push({nullptr, serial});
            break;
        case ZvPacketItem::Packet: {
            int result = s->video.send(item.packet);
            while (result == AVERROR(EAGAIN)) {
                receiveAll();
                result = s->video.send(item.packet);
            }
            av_packet_free(&item.packet);
            receiveAll();
            break;
        }
        }
    }
    av_frame_free(&frame);
}

void ZvAVPlayer::runPresenter(Session *s)
{
    int64_t primingSinceUs = INT64_MIN;
    while (!s->abort) {
        const bool waiting = s->frames.waitForItem(20);
        ZvFrameQueue::Item item;
        const bool have = waiting && s->frames.peek(item);
        if (have && item.serial != m_serial.load()) {
            s->frames.pop();
            continue;
        }
        if (s->priming && s->loaded && this->state() == Playing) {
            const int64_t now = s->timeSource->nowUs();
            if (primingSinceUs == INT64_MIN) primingSinceUs = now;
            if (!s->frames.isPrimed() && now - primingSinceUs < kMaxPrimingWaitUs) {
                std::unique_lock<std::mutex> lock(s->wakeMutex);
                s->wake.wait_for(lock, std::chrono::milliseconds(5));
                continue;
            }
            startClock(s);
        }
        if (!s->priming) primingSinceUs = INT64_MIN;
        if (!have) continue;
        if (!item.frame) {
            s->frames.pop();
            s->videoDone = true;
            checkEnd(s);
            continue;
        }
        const State state = this->state();
        if (state != Playing || !s->loaded) {
            int wanted = item.serial;
            if (s->previewSerial.load() == wanted && s->frames.popIf(item.frame)) {
                if (s->previewSerial.compare_exchange_strong(wanted, -1)) present(s, item.frame);
            } else {
                std::unique_lock<std::mutex> lock(s->wakeMutex);
                s->wake.wait_for(lock, std::chrono::milliseconds(20));
            }
            continue;
        }
        {
            // Played now; a newer generation's preview (a paused seek meanwhile) stays.
            int playing = item.serial;
            s->previewSerial.compare_exchange_strong(playing, -1);
        }
        if (s->fast) {
            s->frames.pop();
            present(s, item.frame);
            continue;
        }
        int64_t now = s->clock.now();
        int64_t delay = item.frame->timeUs() - now;
        if (!s->hasAudio && (delay > 3000000 || delay < -3000000)) {
            // A jump in a live source's time stamps: follow the source.
            s->clock.reset(item.frame->timeUs());
            delay = 0;
        }
        if (delay > 1000) {
            std::unique_lock<std::mutex> lock(s->wakeMutex);
            s->wake.wait_for(lock, std::chrono::microseconds(std::min<int64_t>(delay, 20000)));
            continue;
        }
        ZvFrameQueue::Item next;
        if (delay < -item.frame->durationUs() && s->frames.peekNext(next) && next.frame &&
            next.serial == item.serial && next.frame->timeUs() <= now) {
            s->frames.pop(); // late, and the next one is due as well
            ++m_droppedFrames;
            continue;
        }
        s->frames.pop();
        m_lastPresentOffsetUs = item.frame->timeUs() - now;
        present(s, item.frame);
    }
}

void ZvAVPlayer::startClock(Session *s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_session.get() != s || m_state != Playing || !s->priming.exchange(false)) return;
    if (!s->soundReady) return; // the sound output starts it once open
    s->clock.setRunning(true);
    std::lock_guard<std::mutex> sinkLock(s->sinkMutex);
    if (s->sink) s->sink->setPaused(false);
}

void ZvAVPlayer::present(Session *, const ZvVideoFramePtr &frame)
{
    {
        std::lock_guard<std::mutex> lock(m_currentMutex);
        m_current = frame;
    }
    ++m_presentedFrames;
    Shared<VideoFrameCallback> video;
    Shared<RenderCallback> render;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        video = m_videoCallback;
        render = m_renderCallback;
    }
    if (video) (*video)(*frame);
    if (render) (*render)();
    checkLoops(frame->timeUs());
}

void ZvAVPlayer::checkLoops(int64_t timeUs)
{
    int64_t passed = 0;
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        while (m_nextBoundary < m_boundaries.size() && timeUs >= m_boundaries[m_nextBoundary]) {
            ++m_nextBoundary;
            ++m_loopsPassed;
            passed = m_loopsPassed;
        }
    }
    if (!passed) return;
    Shared<LoopCallback> callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        callback = m_loopCallback;
    }
    if (callback) (*callback)(passed);
}

void ZvAVPlayer::checkEnd(Session *s)
{
    if (!s->eof || (s->hasVideo && !s->videoDone) || (s->hasAudio && !s->audioDone)) return;
    if (s->ended.exchange(true)) return;
    State old;
    uint32_t status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_session.get() != s) return;
        s->clock.setRunning(false);
        old = m_state;
        m_state = Stopped;
        m_target = Stopped;
        m_status |= End;
        status = m_status;
    }
    m_stateChanged.notify_all();
    if (old != Stopped) notifyState(Stopped);
    notifyStatus(status);
}

// ---- sound ----

void ZvAVPlayer::runAudio(Session *s)
{
    struct Segment
    {
        int64_t firstFrame; // sink frame count where it starts
        int64_t timeUs;     // time line at that frame
    };
    std::vector<Segment> segments;
    ZvAudioMixer mixer;
    std::vector<int16_t> mixed;
    ZvAudioChunk chunk;
    int64_t loopOffsetUs = 0;
    int64_t discardBeforeUs = INT64_MIN;
    int64_t nextUs = INT64_MIN;
    int serial = 0;
    int configVersion = -1;
    std::string deviceName;
    bool haveMatrix = false;

    auto sink = [s]() { return s->sink.get(); };
    auto playedTime = [&]() -> int64_t {
        ZvAudioSink *out = sink();
        if (!out || segments.empty()) return INT64_MIN;
        const int64_t played = out->playedFrames();
        size_t i = segments.size();
        while (i > 1 && segments[i - 1].firstFrame > played) --i;
        const Segment &seg = segments[i - 1];
        if (i > 1) segments.erase(segments.begin(), segments.begin() + long(i - 1));
        return seg.timeUs + (played - seg.firstFrame) * 1000000 / std::max(1, out->sampleRate());
    };
    auto resetSink = [&](bool recreate) {
        const int version = m_audioConfigVersion.load();
        std::vector<float> matrix;
        int rows = 0, columns = 0;
        {
            std::lock_guard<std::mutex> lock(m_audioMutex);
            deviceName = m_audioDevice;
            matrix = m_matrix;
            rows = m_matrixRows;
            columns = m_matrixColumns;
        }
        mixer.setMatrix(matrix, rows, columns);
        haveMatrix = mixer.hasMatrix();
        const int sourceChannels = std::max(1, std::min(8, s->audio.sourceChannels()));
        const int wanted = haveMatrix ? std::max(1, std::min(8, rows)) : sourceChannels;
        const int rate = s->audio.sourceRate() > 0 ? s->audio.sourceRate() : 48000;
        ZvAudioSink *current = sink();
        if (recreate || !current || current->channels() != wanted || configVersion < 0) {
            std::unique_ptr<ZvAudioSink> fresh = ZvAudioOutput::open(deviceName, rate, wanted, s->timeSource);
            m_sinkIsNull = fresh->isNull();
            std::unique_ptr<ZvAudioSink> old;
            {
                // Under the state lock, so that a state change cannot slip in between.
                std::lock_guard<std::mutex> stateLock(m_mutex);
                const bool run = m_state == Playing && !s->priming;
                fresh->setPaused(!run);
                {
                    std::lock_guard<std::mutex> lock(s->sinkMutex);
                    old = std::move(s->sink);
                    s->sink = std::move(fresh);
                }
                if (!s->soundReady.exchange(true) && run) s->clock.setRunning(true);
            }
            segments.clear();
        }
        s->audio.setOutput(sink()->sampleRate(), haveMatrix ? sourceChannels : sink()->channels());
        configVersion = version;
    };
    auto output = [&](ZvAudioChunk &c) {
        int64_t t = c.ptsUs != INT64_MIN ? c.ptsUs - s->source.startUs() : nextUs;
        if (t == INT64_MIN) t = 0;
        int offset = 0;
        if (t < discardBeforeUs) {
            const int64_t skip = (discardBeforeUs - t) * c.sampleRate / 1000000;
            if (skip >= c.frames) return;
            offset = int(skip);
            t = discardBeforeUs;
        }
        const int frames = c.frames - offset;
        nextUs = t + int64_t(frames) * 1000000 / std::max(1, c.sampleRate);
        Shared<AudioFrameCallback> callback;
        {
            std::lock_guard<std::mutex> lock(m_callbackMutex);
            callback = m_audioCallback;
        }
        if (callback) {
            ZvAudioFrame info;
            info.samplesPerChannel = frames;
            info.channels = int(c.planes.size());
            info.sampleRate = c.sampleRate;
            info.timestamp = double(t) / 1000000.0;
            (*callback)(info);
        }
        if (s->fast) return;
        std::vector<const float *> planes(c.planes.size());
        for (size_t i = 0; i < planes.size(); ++i) planes[i] = c.planes[i].data() + offset;
        for (;;) {
            if (s->abort || serial != m_serial.load()) return;
            if (configVersion != m_audioConfigVersion.load()) resetSink(true);
            ZvAudioSink *out = sink();
            mixer.setVolume(m_volume.load());
            mixer.mix(planes.data(), int(planes.size()), frames, out->channels(), mixed);
            const int64_t first = out->writtenFrames();
            if (out->write(mixed.data(), frames)) {
                segments.push_back({first, t + loopOffsetUs});
                if (this->state() == Playing) {
                    const int64_t clock = playedTime();
                    if (clock != INT64_MIN) s->clock.reset(clock);
                    if (!s->hasVideo && clock != INT64_MIN) checkLoops(clock);
                }
                return;
            }
            out->resume(); // interrupted: a seek, a new card, or the end of the session
        }
    };
    auto receiveAll = [&]() {
        while (s->audio.receive(chunk) == 0) {
            if (s->abort) return;
            output(chunk);
        }
    };

    ZvPacketItem item;
    while (s->audioPackets.pop(item)) {
        if (item.kind != ZvPacketItem::Flush && item.serial != m_serial.load()) {
            if (item.packet) av_packet_free(&item.packet);
            continue;
        }
        if (configVersion < 0 && !s->fast) resetSink(true);
        switch (item.kind) {
        case ZvPacketItem::Flush:
            s->audio.flush();
            serial = item.serial;
            if (ZvAudioSink *out = sink()) {
                out->flush();
                out->resume();
            }
            segments.clear();
            loopOffsetUs = 0;
            nextUs = INT64_MIN;
            discardBeforeUs = item.timeUs;
            break;
        case ZvPacketItem::Loop:
            s->audio.send(nullptr);
            receiveAll();
            s->audio.flush();
            loopOffsetUs = item.timeUs;
            nextUs = INT64_MIN;
            discardBeforeUs = 0; // encoder priming before the start would shift the clock back
            break;
        case ZvPacketItem::End:
            s->audio.send(nullptr);
            receiveAll();
            s->audio.flush();
            // The end is reached when the card has played what it was given.
            while (!s->abort && serial == m_serial.load() && sink() && !s->fast &&
                   sink()->playedFrames() < sink()->writtenFrames()) {
                if (this->state() == Playing) {
                    const int64_t clock = playedTime();
                    if (clock != INT64_MIN) s->clock.reset(clock);
                    if (!s->hasVideo && clock != INT64_MIN) checkLoops(clock);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!s->abort && serial == m_serial.load()) {
                s->audioDone = true;
                checkEnd(s);
            }
            break;
        case ZvPacketItem::Packet: {
            int result = s->audio.send(item.packet);
            while (result == AVERROR(EAGAIN)) {
                receiveAll();
                result = s->audio.send(item.packet);
            }
            av_packet_free(&item.packet);
            receiveAll();
            break;
        }
        }
    }
    std::unique_ptr<ZvAudioSink> old;
    {
        std::lock_guard<std::mutex> lock(s->sinkMutex);
        old = std::move(s->sink);
    }
}

// ---- seeking and position ----

bool ZvAVPlayer::seek(int64_t ms, int, std::function<void(int64_t)> callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Session *s = m_session.get();
    if (!s || !s->loaded || s->failed || s->source.isLive()) return false;
    const int64_t target = std::max<int64_t>(0, ms) * 1000;
    ++m_serial;
    {
        std::lock_guard<std::mutex> loopLock(m_loopMutex);
        m_boundaries.clear();
        m_nextBoundary = 0;
    }
    s->clock.reset(target);
    s->frames.clear();
    s->previewSerial = m_state != Playing ? m_serial.load() : -1;
    if (s->hasVideo && !s->fast) {
        // Sound and clock wait for the pictures at the new place (see runPresenter).
        s->priming = true;
        s->clock.setRunning(false);
    }
    if (s->ended) {
        // Seeking after the end: the medium stays loaded, playback can go on from there.
        s->ended = false;
    }
    {
        std::lock_guard<std::mutex> sinkLock(s->sinkMutex);
        if (s->sink) {
            if (s->priming) s->sink->setPaused(true);
            s->sink->interrupt();
        }
    }
    {
        std::lock_guard<std::mutex> wakeLock(s->wakeMutex);
        s->seekPending = true;
        s->seekTargetUs = target;
        s->seekCallback = std::move(callback);
    }
    s->wake.notify_all();
    s->frames.wake();
    return true;
}

int64_t ZvAVPlayer::timelineToPosition(int64_t timeUs) const
{
    int64_t start = 0;
    std::lock_guard<std::mutex> lock(m_loopMutex);
    for (int64_t boundary : m_boundaries)
        if (boundary <= timeUs) start = boundary;
    return std::max<int64_t>(0, timeUs - start);
}

int64_t ZvAVPlayer::position() const
{
    int64_t t = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_session || !m_session->loaded) return 0;
        t = m_session->clock.now();
    }
    return timelineToPosition(t) / 1000;
}

bool ZvAVPlayer::isClockRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session && m_session->clock.isRunning();
}

int64_t ZvAVPlayer::queuedSoundUs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_session) return 0;
    std::lock_guard<std::mutex> sinkLock(m_session->sinkMutex);
    const ZvAudioSink *sink = m_session->sink.get();
    if (!sink) return 0;
    return (sink->writtenFrames() - sink->playedFrames()) * 1000000 / std::max(1, sink->sampleRate());
}

// ---- drawing by the player ----

ZvVideoFramePtr ZvAVPlayer::currentFrame() const
{
    std::lock_guard<std::mutex> lock(m_currentMutex);
    return m_current;
}

double ZvAVPlayer::renderVideo()
{
    ZvVideoFramePtr frame;
    {
        std::lock_guard<std::mutex> lock(m_currentMutex);
        frame = m_current;
    }
    ZvRenderApi api;
    int width, height;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hasRenderApi) return -1;
        api = m_renderApi;
        width = m_surfaceWidth;
        height = m_surfaceHeight;
    }
    if (!frame || !api.target) return -1;
    if (width <= 0 || height <= 0) {
        width = frame->width();
        height = frame->height();
    }
    const int quarter = m_rotation.load();
    // Scale to the surface (turned sideways for a quarter turn), then turn.
    const int scaledW = (quarter % 2) ? height : width;
    const int scaledH = (quarter % 2) ? width : height;
    const AVFrame *source = frame->avFrame();
    SwsContext *sws = sws_getContext(source->width, source->height, AVPixelFormat(source->format), scaledW, scaledH,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return -1;
    std::vector<uint8_t> scaled(size_t(scaledW) * scaledH * 4);
    uint8_t *dst[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {scaledW * 4, 0, 0, 0};
    sws_scale(sws, source->data, source->linesize, 0, source->height, dst, dstStride);
    sws_freeContext(sws);
    std::lock_guard<std::mutex> lock(m_currentMutex); // one renderer at a time on the buffer
    if (quarter == 0) {
        m_renderBuffer.swap(scaled);
    } else {
        m_renderBuffer.assign(size_t(width) * height * 4, 0);
        auto *in = reinterpret_cast<const uint32_t *>(scaled.data());
        auto *out = reinterpret_cast<uint32_t *>(m_renderBuffer.data());
        for (int y = 0; y < scaledH; ++y) {
            for (int x = 0; x < scaledW; ++x) {
                int ox, oy;
                if (quarter == 1) { // clockwise
                    ox = scaledH - 1 - y;
                    oy = x;
                } else if (quarter == 2) {
                    ox = scaledW - 1 - x;
                    oy = scaledH - 1 - y;
                } else {
                    ox = y;
                    oy = scaledW - 1 - x;
                }
                out[size_t(oy) * width + ox] = in[size_t(y) * scaledW + x];
            }
        }
    }
    api.target(m_renderBuffer.data(), width, height);
    return frame->timestamp();
}
