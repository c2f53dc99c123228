/*
 * Plays one medium at a time as a session of four threads, for demuxing, video decoding,
 * presenting and sound. prepare() or set() starts a session, whose loops report back through the
 * host functions as the medium is loaded, prepared, primed and finished. m_mutex guards the
 * session pointer, the state and most settings; it is taken before a session's sinkMutex, and
 * callbacks run without it. A session stopped from one of the player's own threads cannot be
 * joined there, so it moves to m_retired until another thread joins it.
 */
#include "media/zvavplayer.h"

#include "foundation/debuglog.h"
#include "foundation/picturechanges.h"
#include "foundation/threadhandle.h"
#include "foundation/workerthread.h"
#include "media/maskedurl.h"
#include "media/zvaudioloop.h"
#include "media/zvaudiooutput.h"
#include "media/zvdemuxloop.h"
#include "media/zvplayersession.h"
#include "media/zvpresentloop.h"
#include "media/zvvideodecodeloop.h"

#include <algorithm>
#include <chrono>
#include <system_error>

// One session with its four loops, each on its own thread. Destroyed only from a thread
// that is none of them, after interrupt(): the destructor joins them.
struct ZvAVPlayer::Session
{
    // The loops keep references to the state, so it must be declared, and thus built, before them.
    Session(ZvPlayerHost &host, std::shared_ptr<const MonotonicClock> time)
        : state(std::move(time)), demux(state, host), videoDecode(state, host), present(state, host), audio(state, host)
    {
    }
    ~Session()
    {
        // All loops are told to leave before the first join, because stop() waits for one thread
        // after the other.
        state.interrupt();
        for (WorkerThread<> *t : {&demuxThread, &videoThread, &presentThread, &audioThread}) t->stop();
    }

    void start()
    {
        demuxThread.start([this](WorkerState &) { demux.run(); });
        videoThread.start([this](WorkerState &) { videoDecode.run(); });
        audioThread.start([this](WorkerState &) { audio.run(); });
        presentThread.start([this](WorkerState &) { present.run(); });
    }

    bool isOwnThread() const
    {
        return demuxThread.isCurrentThread() || videoThread.isCurrentThread() || audioThread.isCurrentThread() ||
               presentThread.isCurrentThread();
    }

    ZvPlayerSession state;
    ZvDemuxLoop demux;
    ZvVideoDecodeLoop videoDecode;
    ZvPresentLoop present;
    ZvAudioLoop audio;
    // Last, so that they are joined before the loops and the state go.
    WorkerThread<> demuxThread{"player demux"};
    WorkerThread<> videoThread{"player video decode"};
    WorkerThread<> presentThread{"player present"};
    WorkerThread<> audioThread{"player audio"};
};

ZvAVPlayer::ZvAVPlayer() = default;

std::shared_ptr<ZvAVPlayer> ZvAVPlayer::create()
{
    // The last reference may be dropped inside a callback, on a thread that the destructor would
    // have to join. Such a player is deleted on a thread of its own instead.
    return std::shared_ptr<ZvAVPlayer>(new ZvAVPlayer, [](ZvAVPlayer *player) {
        if (!player->isOwnThread()) {
            delete player;
            return;
        }
        try {
            ThreadHandle::runLetGo([player] { delete player; });
        } catch (const std::system_error &) {
            // No thread to end it on: it stays, rather than end under the thread still in it.
        }
    });
}

void ZvAVPlayer::setClock(std::shared_ptr<const MonotonicClock> clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Null chooses the steady clock. A session takes the time source when it is created, so a
    // running one keeps its old one.
    m_timeSource = clock ? std::move(clock) : MonotonicClock::steady();
}

ZvAVPlayer::~ZvAVPlayer()
{
    m_callbacks.clear();
    stopSession();
    // stopSession() joins nothing when it runs on one of the player's threads, so sessions may be
    // left here. They are taken out under the lock but joined after it, since their loops may need
    // m_mutex before they can leave.
    std::vector<std::unique_ptr<Session>> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        retired.swap(m_retired);
    }
    retired.clear(); // joins their threads
}

// ---- properties and settings ----

void ZvAVPlayer::setProperty(const std::string &name, const std::string &value)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Most properties are only stored here and read by startSession(), so a change takes
        // effect with the next session. The level meter and the sound device act at once.
        m_properties[name] = value;
    }
    if (name == "audio.levelmeter") m_feedsLevelMeter = value == "1";
    if (name == "audio.device") {
        {
            // The same card again (every resume names it) keeps the open output; a named
            // card that was missing is looked for again, as it may be plugged in by now.
            std::lock_guard<std::mutex> lock(m_audioMutex);
            if (m_audioDevice == value && (value.empty() || !m_sinkIsNull)) return;
            m_audioDevice = value;
        }
        ++m_audioConfigVersion;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_session) {
            std::lock_guard<std::mutex> sinkLock(m_session->state.sinkMutex);
            // Ends a write that waits on a full sink, so that the audio loop sees the new version
            // now and not when the old card next has room.
            if (m_session->state.sink) m_session->state.sink->interrupt();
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
    // Slot 1 holds the audio decoders, slot 0 those of any other type. Only slot 0 is handed to a
    // session.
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
    // Called before the lock is taken, because set() locks m_mutex itself. A URL that is not empty
    // is only stored: a running session plays on until the next one is started.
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
    // There is no upper limit: a volume above 1 amplifies, and the mixer clips what goes beyond
    // full scale.
    m_volume = std::max(0.0f, volume);
}

float ZvAVPlayer::volume() const
{
    return m_volume.load();
}

void ZvAVPlayer::rotate(int degrees)
{
    // Brings negative and large angles into 0..359, then rounds to the nearest quarter turn. -90
    // becomes 270 and gives 3; 350 gives (350 + 45) / 90 = 4, which wraps to 0.
    const int normalized = ((degrees % 360) + 360) % 360;
    m_rotation = ((normalized + 45) / 90) % 4;
}

void ZvAVPlayer::setChannelMatrix(const float *gains, int rows, int columns)
{
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        std::vector<float> matrix;
        // The gains are copied, rows x columns of them, so the caller's array need not outlive the
        // call. Null or an empty size means no matrix.
        if (gains && rows > 0 && columns > 0) matrix.assign(gains, gains + size_t(rows) * size_t(columns));
        else rows = columns = 0;
        // An unchanged routing keeps the open output, as with the card.
        if (matrix == m_matrix && rows == m_matrixRows && columns == m_matrixColumns) return;
        m_matrix.swap(matrix);
        m_matrixRows = rows;
        m_matrixColumns = columns;
    }
    // Raised without interrupting the sink: the audio loop compares versions before each write, so
    // the new gains apply once a write already waiting has ended.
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
    // A copy is kept, not the pointer. With null, renderVideo() draws nothing and returns -1.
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
    // An empty callback must be passed on as empty. Wrapped in the lambda below it would look set,
    // and calling it would throw.
    if (!callback) return m_callbacks.setState(nullptr);
    m_callbacks.setState([callback = std::move(callback)](int state) { callback(State(state)); });
}

void ZvAVPlayer::onMediaStatus(StatusCallback callback)
{
    m_callbacks.setStatus(std::move(callback));
}

void ZvAVPlayer::onLoop(LoopCallback callback)
{
    m_callbacks.setLoop(std::move(callback));
}

void ZvAVPlayer::onVideoFrame(VideoFrameCallback callback)
{
    m_callbacks.setVideoFrame(std::move(callback));
}

void ZvAVPlayer::onAudioFrame(AudioFrameCallback callback)
{
    m_callbacks.setAudioFrame(std::move(callback));
}

void ZvAVPlayer::setRenderCallback(RenderCallback callback)
{
    m_callbacks.setRender(std::move(callback));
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
    // Until mediumLoaded() has set loaded under this same mutex, the session's information may
    // still be in the making, so an empty one is returned.
    return m_session && m_session->state.loaded ? m_session->state.info : ZvMediaInfo();
}

bool ZvAVPlayer::waitFor(State state, long timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The second condition ends the wait when the state can no longer be expected: a failure or
    // another request changes m_target. The state must therefore be requested before waiting for
    // it, or the wait ends at once with false. A negative timeout waits without limit.
    auto reached = [&] { return m_state == state || m_target != state; };
    if (timeoutMs < 0) m_stateChanged.wait(lock, reached);
    else m_stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), reached);
    return m_state == state;
}

void ZvAVPlayer::prepare(int64_t startMs, PrepareCallback callback, int)
{
    // Preparing always begins a new session. It leaves m_target alone, so after stopping, the
    // medium is loaded but stays Stopped until set() asks for more.
    stopSession();
    startSession(std::max<int64_t>(0, startMs), std::move(callback));
}

void ZvAVPlayer::set(State state)
{
    if (state == Stopped) {
        State old;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The target changes before the session is stopped, so that a source lost at this
            // moment finds Stopped in mediumDropped() and is not opened again.
            m_target = Stopped;
            old = m_state;
        }
        // Outside the lock, since it may join loops that need m_mutex to finish.
        stopSession();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = Stopped;
            m_status = NoMedia;
        }
        m_stateChanged.notify_all();
        if (old != Stopped) m_callbacks.state(Stopped);
        return;
    }
    bool restart = false;
    bool apply = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_url.empty() && !m_session) return;
        m_target = state;
        // A failed or ended session cannot be resumed and is replaced; seek() clears ended, so
        // after a seek playback goes on in the same one. A session still loading gets neither
        // flag: the request waits in m_target until mediumPrepared() applies it.
        if (!m_session || m_session->state.failed || m_session->state.ended) restart = true;
        else if (m_session->state.loaded) apply = true;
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
        // Another request may have come in since the caller let go of the lock; the newer one
        // wins.
        if (!m_session || m_target != state) return;
        old = m_state;
        m_state = state;
        ZvPlayerSession &s = m_session->state;
        // Playing is not enough to start the clock. While pictures are being primed or no sound
        // output is installed, the state changes but clock and sink stand still, and primed() or
        // installSink() starts them, whichever comes last.
        const bool run = state == Playing && !s.priming && s.soundReady;
        s.clock.setRunning(run);
        std::lock_guard<std::mutex> sinkLock(s.sinkMutex);
        if (s.sink) s.sink->setPaused(!run);
    }
    m_stateChanged.notify_all();
    wakePresenter();
    if (old != state) m_callbacks.state(state);
}

void ZvAVPlayer::wakePresenter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_session) m_session->state.wakeLoops();
}

bool ZvAVPlayer::onSessionThread() const
{
    return m_session && m_session->isOwnThread();
}

bool ZvAVPlayer::isOwnThread() const
{
    // Takes the lock that onOwnThread() expects to be held. Code that already holds m_mutex must
    // call onOwnThread() directly, as this mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    return onOwnThread();
}

bool ZvAVPlayer::onOwnThread() const
{
    if (onSessionThread()) return true;
    // Retired sessions count as well: their threads may still be inside a callback, and joining
    // from there would never end.
    for (const std::unique_ptr<Session> &retired : m_retired)
        if (retired->isOwnThread()) return true;
    return false;
}

void ZvAVPlayer::startSession(int64_t startMs, PrepareCallback callback, bool afterDrop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without a URL no session is made, and the prepare callback is not called.
    if (m_url.empty()) return;
    // The loops see the player only as their host.
    auto session = std::make_unique<Session>(static_cast<ZvPlayerHost &>(*this), m_timeSource);
    ZvPlayerSession &s = session->state;
    s.previewSerial = m_serial.load();
    s.url = m_url;
    // A seek made while there was no session takes precedence over startMs, and is used once:
    // seek(2500) gives 2500000 us here, and the next session starts from its own startMs again.
    s.startUs = m_pendingStartUs >= 0 ? m_pendingStartUs : startMs * 1000;
    m_pendingStartUs = -1;
    s.prepareCallback = std::move(callback);
    s.wantVideo = m_mediaType == VideoMedia;
    s.videoDecoders = m_decoders[0];
    s.threads = 0;
    const auto threads = m_properties.find("decoder.ffmpeg.threads");
    // Text that is not a number gives 0, as do negative values; the same holds for the two time
    // settings below.
    if (threads != m_properties.end()) s.threads = std::max(0, std::atoi(threads->second.c_str()));
    const auto sync = m_properties.find("video.sync");
    s.fast = sync != m_properties.end() && sync->second == "none";
    const auto limit = m_properties.find("live.timeout_ms");
    if (limit != m_properties.end()) s.timeLimitMs = std::max(0, std::atoi(limit->second.c_str()));
    const auto reconnect = m_properties.find("live.reconnect_ms");
    if (reconnect != m_properties.end()) s.reconnectMs = std::max(0, std::atoi(reconnect->second.c_str()));
    // Only a session that replaces a dropped one waits; a start by the user opens at once.
    s.waitBeforeOpening = afterDrop && s.reconnectMs > 0;
    // Properties with this prefix become options of the session without it: "avformat.probesize"
    // is passed as "probesize". Those with an empty value are left out.
    static const std::string prefix = "avformat.";
    for (const auto &p : m_properties)
        if (p.first.compare(0, prefix.size(), prefix) == 0 && !p.second.empty())
            s.options[p.first.substr(prefix.size())] = p.second;
    m_status = Loading;
    m_timeline.clear(true);
    {
        std::lock_guard<std::mutex> currentLock(m_currentMutex);
        // Otherwise currentFrame() would go on giving the previous medium's picture while the new
        // one loads.
        m_current.reset();
    }
    s.clock.reset(s.startUs);
    m_session = std::move(session);
    // Started under the lock and after m_session is set. A loop that reports at once has to wait
    // for the lock and then finds its own session as the current one; before that its report would
    // be ignored.
    m_session->start();
}

void ZvAVPlayer::stopSession()
{
    std::vector<std::unique_ptr<Session>> ending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Asked from one of the player's own threads (a callback, a loop's restart): the
        // session ends, and a later stop or release from elsewhere joins it. Joining any
        // session there would hold that thread, and the callback it runs, until another
        // session's threads have left, one of them perhaps still opening its sound device.
        const bool own = onOwnThread();
        if (m_session) {
            m_session->state.interrupt();
            m_retired.push_back(std::move(m_session));
        }
        if (own) return;
        // Includes sessions retired earlier by calls from the player's own threads.
        ending.swap(m_retired);
    }
    m_stateChanged.notify_all();
    ending.clear(); // joins their threads
}

std::vector<std::unique_ptr<ZvAVPlayer::Session>> ZvAVPlayer::takeRetiredElsewhere()
{
    // A session asked to stop from one of its own threads (a callback) stays until a
    // later stop from elsewhere: joined from there, it would end under that thread.
    std::vector<std::unique_ptr<Session>> taken;
    // The caller holds m_mutex. erase() returns the element that follows, so only the branch that
    // keeps a session steps on.
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if ((*it)->isOwnThread()) {
            ++it;
        } else {
            taken.push_back(std::move(*it));
            it = m_retired.erase(it);
        }
    }
    return taken;
}

// ---- what the loops report ----

ZvPlayerHost::AudioRouting ZvAVPlayer::audioRouting() const
{
    AudioRouting routing;
    // The version is read before the values, while the setters store the values before raising it.
    // A change in between can pair new values with an old version, which costs one more reopening;
    // the reverse order could leave the audio loop with old values it takes for current.
    routing.version = m_audioConfigVersion.load();
    std::lock_guard<std::mutex> lock(m_audioMutex);
    routing.device = m_audioDevice;
    routing.matrix = m_matrix;
    routing.rows = m_matrixRows;
    routing.columns = m_matrixColumns;
    return routing;
}

void ZvAVPlayer::mediumLoading()
{
    m_callbacks.status(Loading);
}

void ZvAVPlayer::mediumLoaded(ZvPlayerSession &s)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        s.loaded = true; // media information is readable from here on
        m_status = Loaded;
    }
    m_callbacks.status(Loaded);
}

void ZvAVPlayer::mediumFailed(ZvPlayerSession &s, const std::string &why)
{
    // A session that is being stopped may fail because of that, which is no failure of the medium.
    if (s.abort) return;
    WriteDebugLog("Cannot play " + maskedUrl(s.url) + ": " + why);
    bool requested = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        s.failed = true;
        m_status = Invalid;
        // Stopped is reported only if something had been requested. A medium that fails while
        // merely being prepared reports Invalid alone.
        requested = m_target != Stopped;
        m_target = Stopped;
        m_state = Stopped;
    }
    m_stateChanged.notify_all();
    if (requested) m_callbacks.state(Stopped);
    m_callbacks.status(Invalid);
}

void ZvAVPlayer::mediumDropped(ZvPlayerSession &s, const std::string &why)
{
    if (s.abort) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A session already replaced, or a player asked to stop, is not opened again.
        if (!m_session || &m_session->state != &s || m_target == Stopped) return;
        // On the dropped session's own demux thread: it is retired here; the session that
        // replaces it ends it before opening the source again.
        s.interrupt();
        m_retired.push_back(std::move(m_session));
    }
    // s is still valid although its session was moved: m_retired owns it, and it cannot be
    // destroyed before this thread, one of its own, has left.
    WriteDebugLog("Lost " + maskedUrl(s.url) + ": " + why + "; opening it again");
    startSession(0, nullptr, true);
}

void ZvAVPlayer::releaseRetired()
{
    std::vector<std::unique_ptr<Session>> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Skips a session whose thread is the caller. The others are joined after the lock is
        // released.
        retired = takeRetiredElsewhere();
    }
    retired.clear(); // joins their threads
}

void ZvAVPlayer::mediumPrepared(ZvPlayerSession &s)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The status is a set of flags; streamDone() later adds End to them.
        m_status = Loaded | Prepared;
    }
    m_callbacks.status(Loaded | Prepared);
    if (s.prepareCallback) {
        bool boost = true;
        s.prepareCallback(s.startUs / 1000, &boost);
    }
    // Read after the callbacks, so that a set() made inside one of them counts. If it has already
    // been applied, applyState() finds the state unchanged and reports nothing twice.
    State target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        target = m_target;
    }
    if (target != Stopped) applyState(target);
}

void ZvAVPlayer::primed(ZvPlayerSession &s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The exchange stands last, so priming is cleared only for the current session while it is
    // playing, and only the first call goes on to start the clock.
    if (!m_session || &m_session->state != &s || m_state != Playing || !s.priming.exchange(false)) return;
    if (!s.soundReady) return; // the sound output starts it once open
    s.clock.setRunning(true);
    std::lock_guard<std::mutex> sinkLock(s.sinkMutex);
    if (s.sink) s.sink->setPaused(false);
}

void ZvAVPlayer::present(const ZvVideoFramePtr &frame)
{
    {
        // A lock of its own, held just for the assignment: drawing does not wait for m_mutex, and
        // the frame callback below may call currentFrame().
        std::lock_guard<std::mutex> lock(m_currentMutex);
        m_current = frame;
    }
    PictureChanges::note();
    ++m_presentedFrames;
    m_callbacks.frame(*frame);
    passTime(frame->timeUs());
}

void ZvAVPlayer::passTime(int64_t timeUs)
{
    // pass() gives 0 when no loop was completed, and then nothing is reported.
    if (const int64_t passed = m_timeline.pass(timeUs)) m_callbacks.loop(passed);
}

std::unique_ptr<ZvAudioSink> ZvAVPlayer::installSink(ZvPlayerSession &s, std::unique_ptr<ZvAudioSink> sink)
{
    // The sink must not be null. Whether it is the null sink is remembered for setProperty(),
    // which then lets the same card name trigger another try.
    m_sinkIsNull = sink->isNull();
    std::lock_guard<std::mutex> stateLock(m_mutex);
    // Decided and applied while m_mutex is held until the swap is done. A pause or start in
    // between would otherwise reach the old sink and leave the new one in the wrong state.
    const bool run = m_state == Playing && !s.priming;
    sink->setPaused(!run);
    {
        std::lock_guard<std::mutex> lock(s.sinkMutex);
        s.sink.swap(sink);
    }
    // Only the first output of a session starts the clock here; a later replacement leaves it as
    // it is. The old sink goes back to the caller, who closes it outside the locks.
    if (!s.soundReady.exchange(true) && run) s.clock.setRunning(true);
    return sink;
}

void ZvAVPlayer::streamDone(ZvPlayerSession &s)
{
    // Each stream reports its end separately. The medium has ended only when reading is at the end
    // and every stream it has is done.
    if (!s.eof || (s.hasVideo && !s.videoDone) || (s.hasAudio && !s.audioDone)) return;
    // Two loops may get here together; the exchange lets one of them report the end.
    if (s.ended.exchange(true)) return;
    State old;
    uint32_t status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_session || &m_session->state != &s) return;
        s.clock.setRunning(false);
        old = m_state;
        m_state = Stopped;
        m_target = Stopped;
        m_status |= End;
        status = m_status;
    }
    m_stateChanged.notify_all();
    if (old != Stopped) m_callbacks.state(Stopped);
    m_callbacks.status(status);
}

// ---- seeking and position ----

bool ZvAVPlayer::seek(int64_t ms, int, std::function<void(int64_t)> callback)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_session) {
        // Stopped: the next load starts there.
        m_pendingStartUs = std::max<int64_t>(0, ms) * 1000;
        const int64_t at = m_pendingStartUs / 1000;
        // Released before the callback, which may call the player again.
        lock.unlock();
        if (callback) callback(at);
        return true;
    }
    ZvPlayerSession &s = m_session->state;
    // Refused while loading, after a failure and for live sources; the callback is then not
    // called.
    if (!s.loaded || s.failed || s.source.isLive()) return false;
    const int64_t target = std::max<int64_t>(0, ms) * 1000;
    // Packets and waiting writes compare their serial with this one, so everything from before the
    // seek is dropped by the loops from here on.
    ++m_serial;
    m_timeline.clear(false);
    s.clock.reset(target);
    s.frames.clear();
    s.previewSerial = m_state != Playing ? m_serial.load() : -1;
    if (s.hasVideo && !s.fast) {
        // Sound and clock wait for the pictures at the new place (see ZvPresentLoop).
        s.priming = true;
        s.clock.setRunning(false);
    }
    if (s.ended) {
        // Seeking after the end: the medium stays loaded, playback can go on from there.
        s.ended = false;
    }
    {
        std::lock_guard<std::mutex> sinkLock(s.sinkMutex);
        if (s.sink) {
            if (s.priming) s.sink->setPaused(true);
            // Wakes the audio loop from a full sink. It then sees the new serial and gives up the
            // old sound.
            s.sink->interrupt();
        }
    }
    {
        // A second seek before this one is taken up overwrites target and callback, so only the
        // later one is carried out.
        std::lock_guard<std::mutex> wakeLock(s.wakeMutex);
        s.seekPending = true;
        s.seekTargetUs = target;
        s.seekCallback = std::move(callback);
    }
    s.wake.notify_all();
    s.frames.wake();
    return true;
}

int64_t ZvAVPlayer::position() const
{
    int64_t t = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_session || !m_session->state.loaded) return 0;
        t = m_session->state.clock.now();
    }
    // The clock runs on over the loops of a medium, so the timeline turns it into a place within
    // the medium, here in milliseconds.
    return m_timeline.position(t) / 1000;
}

bool ZvAVPlayer::isClockRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session && m_session->state.clock.isRunning();
}

int64_t ZvAVPlayer::queuedSoundUs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_session) return 0;
    ZvPlayerSession &s = m_session->state;
    std::lock_guard<std::mutex> sinkLock(s.sinkMutex);
    if (!s.sink) return 0;
    // 48000 frames written and 24000 played at 48000 Hz give 500000 us.
    return (s.sink->writtenFrames() - s.sink->playedFrames()) * 1000000 / std::max(1, s.sink->sampleRate());
}

// ---- drawing by the player ----

ZvVideoFramePtr ZvAVPlayer::currentFrame() const
{
    std::lock_guard<std::mutex> lock(m_currentMutex);
    return m_current;
}

double ZvAVPlayer::renderVideo()
{
    // Null before the first picture of a session; the renderer is called with it all the same.
    // Size and API are copied below so that drawing does not hold m_mutex.
    const ZvVideoFramePtr frame = currentFrame();
    ZvRenderApi api;
    int width, height;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hasRenderApi) return -1;
        api = m_renderApi;
        width = m_surfaceWidth;
        height = m_surfaceHeight;
    }
    return m_renderer.render(frame, width, height, m_rotation.load(), api);
}
