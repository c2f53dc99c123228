#pragma once

#include "foundation/monotonicclock.h"
#include "media/zvaudioframe.h"
#include "media/zvmediainfo.h"
#include "media/zvpicturerenderer.h"
#include "media/zvplayercallbacks.h"
#include "media/zvplayerhost.h"
#include "media/zvplayertimeline.h"
#include "media/zvrenderapi.h"
#include "media/zvvideoframe.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Our media player over the FFmpeg libraries: plays one medium (file, network URL or
// capture device). Each load makes a session (ZvPlayerSession) run by four threads, one
// class each: ZvDemuxLoop reads packets, ZvVideoDecodeLoop decodes pictures,
// ZvPresentLoop hands them out on time, ZvAudioLoop decodes the sound and plays it to a
// sink that consumes it in real time (a sound card, or the null sink when there is
// none); the time of the sound being played is the clock that pictures wait for.
// Without sound the clock runs in real time (a MonotonicClock, which a test may drive).
// ZvPlayerTimeline counts the loops.
//
// This class holds the user's side: settings, the state machine and the sessions. The
// loops reach it through ZvPlayerHost.
//
// Lock order: m_mutex (state, status, settings, session) before a session's sinkMutex or
// wakeMutex, before the timeline's, the clock's and the queues' own locks. m_audioMutex
// and the callbacks' mutex are leaves. No callback runs under a lock of the player.
//
// States: 0 stopped, 1 playing, 2 paused. Media status flags: 2 loading, 4 loaded,
// 0x40 end, 0x100 prepared, 0x80000000 invalid. Loops: -1 without end, 0 none, n more.
//
// Properties: "decoder.ffmpeg.threads" (decoder threads), "audio.device" (the sound card
// by name; empty: no card), "avformat.NAME" (demuxer and protocol options, e.g.
// "avformat.rtsp_transport"), "video.sync" ("none": frames as fast as they decode and no
// sound, for measuring), "live.timeout_ms" (how long opening and each read of a live
// medium may block), "live.reconnect_ms" (a live medium that fails to open or drops is
// opened again after this pause, for as long as it is wanted; 0 or unset: never).
//
// Callbacks run on the player's threads (the state callback also on the caller's).
class ZvAVPlayer : private ZvPlayerHost
{
public:
    enum State { Stopped = 0, Playing = 1, Paused = 2 };
    enum MediaStatus : uint32_t {
        NoMedia = 0,
        Unloaded = 1,
        Loading = 2,
        Loaded = 4,
        End = 0x40,
        Prepared = 0x100,
        Invalid = 0x80000000u,
    };
    enum MediaType { VideoMedia = 0, AudioMedia = 1 };

    using StateCallback = std::function<void(State)>;
    using StatusCallback = std::function<bool(uint32_t status)>;
    using LoopCallback = std::function<void(int64_t count)>;
    using VideoFrameCallback = std::function<void(const ZvVideoFrame &frame)>;
    using AudioFrameCallback = std::function<void(const ZvAudioFrame &frame)>;
    using RenderCallback = std::function<void()>;
    using PrepareCallback = std::function<bool(int64_t position, bool *boost)>;

    ZvAVPlayer();
    ~ZvAVPlayer() override;
    // A player that its last owner may let go inside one of its callbacks, on one of its
    // own threads: it then ends on a thread of its own, once that thread has left it (its
    // destructor joins the session's threads, and the thread that called back still runs
    // in the player). One destroyed directly must not be destroyed on its own threads.
    static std::shared_ptr<ZvAVPlayer> create();
    ZvAVPlayer(const ZvAVPlayer &) = delete;
    ZvAVPlayer &operator=(const ZvAVPlayer &) = delete;

    // The time the player's clock runs by between readings of the sound, the null sound
    // output plays by and the start-up wait counts (the steady clock unless a test drives
    // it); taken up by the next medium loaded.
    void setClock(std::shared_ptr<const MonotonicClock> clock);

    void setProperty(const std::string &name, const std::string &value);
    std::string property(const std::string &name) const;
    // The decoder list of one media type (entries as ZvDecoderChoice reads them).
    void setDecoders(MediaType type, const std::vector<std::string> &names);
    std::vector<std::string> decoders(MediaType type) const;
    // Which streams a player plays: a video player plays both, an audio player sound only.
    void setMediaType(MediaType type);

    // Null or empty clears the medium (and stops).
    void setMedia(const char *url);
    std::string url() const;
    void setNextMedia(const char *url, int64_t startPosition, int seekFlags);
    // Loads the medium in the background and decodes its first picture at startMs; the
    // state does not change. The callback runs once the medium is ready.
    void prepare(int64_t startMs, PrepareCallback callback = nullptr, int seekFlags = 2);

    void set(State state);
    State state() const;
    // The state last asked for and not given up (a medium still loading has been asked
    // to play, but is not playing yet).
    State requestedState() const;
    uint32_t mediaStatus() const;
    // Waits until the state is reached, or until the request for it is given up (a medium
    // that fails to load, another request): true when reached. timeoutMs -1: no limit.
    bool waitFor(State state, long timeoutMs);

    ZvMediaInfo mediaInfo() const;
    // Frame-accurate seek within the medium; false while it loads or when it cannot seek.
    // Stopped, the position is where the next load starts (whatever start it is asked for).
    bool seek(int64_t ms, int seekFlags = 2, std::function<void(int64_t)> callback = nullptr);
    // Position within the current loop, in ms.
    int64_t position() const;
    void setLoop(int count);
    void setVolume(float volume);
    float volume() const override;
    // Quarter turns of the pictures the player draws itself.
    void rotate(int degrees);
    // rows = output channels, columns = input channels; gains row by row. rows 0: none.
    void setChannelMatrix(const float *gains, int rows, int columns);

    void setVideoSurfaceSize(int width, int height);
    void setAspectRatio(float ratio);
    void setFrameRate(float fps);
    void setRenderAPI(const ZvRenderApi *api);
    void setBackgroundColor(float r, float g, float b, float a);
    // Converts the current picture to the surface size (turned by the rotation) and hands
    // it to the render API's target. Returns its timestamp in seconds, -1 without picture.
    double renderVideo();
    // The picture last handed out (empty before the first).
    ZvVideoFramePtr currentFrame() const;

    void onStateChanged(StateCallback callback);
    void onMediaStatus(StatusCallback callback);
    void onLoop(LoopCallback callback);
    void onVideoFrame(VideoFrameCallback callback);
    void onAudioFrame(AudioFrameCallback callback);
    void setRenderCallback(RenderCallback callback);

    // Counters for tests and measurements.
    int64_t presentedFrames() const { return m_presentedFrames.load(); }
    int64_t droppedFrames() const { return m_droppedFrames.load(); }
    // Presented picture time minus the clock at the moment it was handed out, in us.
    int64_t lastPresentOffsetUs() const { return m_lastPresentOffsetUs.load(); }
    bool isAudioDeviceNull() const { return m_sinkIsNull.load(); }
    // Sound handed to the sound output and not played yet, in us (0 without an output).
    int64_t queuedSoundUs() const;
    // The clock runs: playing, and the pictures and the sound are ready.
    bool isClockRunning() const;

private:
    struct Session;

    // afterDrop: a live medium that dropped is opened again after its reconnect pause.
    void startSession(int64_t startMs, PrepareCallback callback, bool afterDrop = false);
    void stopSession();
    void applyState(State state);
    bool onSessionThread() const;
    // One of the threads of the session or of a retired one; takes the state mutex.
    bool isOwnThread() const;
    // The same, under the state mutex.
    bool onOwnThread() const;
    // Under the state mutex: the retired sessions that the calling thread is none of.
    std::vector<std::unique_ptr<Session>> takeRetiredElsewhere();
    void wakePresenter();

    // ZvPlayerHost: what the loops ask of the player.
    int serial() const override { return m_serial.load(); }
    bool isPlaying() const override { return state() == Playing; }
    int loopCount() const override { return m_loopCount.load(); }
    int audioRoutingVersion() const override { return m_audioConfigVersion.load(); }
    bool feedsLevelMeter() const override { return m_feedsLevelMeter.load(); }
    AudioRouting audioRouting() const override;
    void mediumLoading() override;
    void mediumLoaded(ZvPlayerSession &session) override;
    void mediumFailed(ZvPlayerSession &session, const std::string &why) override;
    void mediumDropped(ZvPlayerSession &session, const std::string &why) override;
    void releaseRetired() override;
    void mediumPrepared(ZvPlayerSession &session) override;
    void loopStarts(int64_t timeUs) override { m_timeline.addLoopStart(timeUs); }
    void primed(ZvPlayerSession &session) override;
    void present(const ZvVideoFramePtr &frame) override;
    void frameDropped() override { ++m_droppedFrames; }
    void presentOffset(int64_t us) override { m_lastPresentOffsetUs = us; }
    std::unique_ptr<ZvAudioSink> installSink(ZvPlayerSession &session, std::unique_ptr<ZvAudioSink> sink) override;
    void passTime(int64_t timeUs) override;
    void audioDecoded(const ZvAudioFrame &frame) override { m_callbacks.audioFrame(frame); }
    void streamDone(ZvPlayerSession &session) override;

    mutable std::mutex m_mutex;
    std::condition_variable m_stateChanged;
    State m_state = Stopped;
    State m_target = Stopped;
    uint32_t m_status = NoMedia;
    std::string m_url;
    std::map<std::string, std::string> m_properties;
    std::vector<std::string> m_decoders[2];
    MediaType m_mediaType = VideoMedia;
    std::shared_ptr<const MonotonicClock> m_timeSource = MonotonicClock::steady();
    std::unique_ptr<Session> m_session;
    int64_t m_pendingStartUs = -1; // a seek while stopped: where the next load starts
    std::vector<std::unique_ptr<Session>> m_retired; // stopped from their own threads
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    float m_aspectRatio = 0;
    float m_frameRate = 0;
    float m_background[4] = {0, 0, 0, 0};
    ZvRenderApi m_renderApi;
    bool m_hasRenderApi = false;

    std::atomic<int> m_loopCount{0};
    std::atomic<float> m_volume{1.0f};
    std::atomic<int> m_rotation{0};
    // The seek generation: grows with every seek.
    std::atomic<int> m_serial{0};

    // Sound routing, picked up by the audio loop.
    mutable std::mutex m_audioMutex;
    std::string m_audioDevice;
    std::vector<float> m_matrix;
    int m_matrixRows = 0;
    int m_matrixColumns = 0;
    std::atomic<int> m_audioConfigVersion{0};
    std::atomic<bool> m_feedsLevelMeter{false};

    ZvPlayerTimeline m_timeline;
    ZvPlayerCallbacks m_callbacks;
    ZvPictureRenderer m_renderer;

    mutable std::mutex m_currentMutex;
    ZvVideoFramePtr m_current;

    std::atomic<int64_t> m_presentedFrames{0};
    std::atomic<int64_t> m_droppedFrames{0};
    std::atomic<int64_t> m_lastPresentOffsetUs{0};
    std::atomic<bool> m_sinkIsNull{true};
};
