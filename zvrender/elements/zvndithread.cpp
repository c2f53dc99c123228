/*
 * Runs the worker loop that receives one source's pictures and hands them to the texture thread.
 * LoadData waits while there is nothing to do, connects, captures in slices and gives each picture
 * to handleVideo, which posts it. Other threads steer the loop through setSource, start, stop and
 * pause, which change flags or the source generation that it reads again on its passes. tick
 * counts played steps, and idle compares them with the pictures received to decide whether the
 * worker may wait.
 */
#include "elements/zvndithread.h"

#include "elements/zvndielement.h"
#include "elements/zvndireceiver.h"
#include "platform/ndi/videoframe.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr int kCaptureSliceMs = 100;

} // namespace

ZvNDIThread::ZvNDIThread() = default;

ZvNDIThread::~ZvNDIThread()
{
    // The worker is shut down while the members that LoadData uses still exist; the buffers
    // follow.
    shutdown();
    freeBuffers();
}

void ZvNDIThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    std::weak_ptr<ZvNDIElement> bound = std::dynamic_pointer_cast<ZvNDIElement>(element);
    std::lock_guard<std::mutex> lock(m_elementMutex);
    // An element of another type leaves the binding empty. The old reference moves into the local,
    // which is destroyed after the lock is released.
    m_element.swap(bound);
}

std::shared_ptr<ZvElement> ZvNDIThread::element() const
{
    return owner();
}

std::shared_ptr<ZvNDIElement> ZvNDIThread::owner() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_element.lock();
}

void ZvNDIThread::setSource(const std::string &name, const std::string &url)
{
    {
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        // The generation moves only when the source differs, so setting the same one again keeps
        // the receiver. The status cleared below is then restored by refreshStatus.
        if (name != m_sourceName || url != m_sourceUrl) ++m_sourceGeneration;
        m_sourceName = name;
        m_sourceUrl = url;
    }
    m_status.store(StatusNone);
    m_connected.store(false);
    if (isRunning() && !isHalted()) wake();
}

std::string ZvNDIThread::sourceName() const
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    return m_sourceName;
}

std::string ZvNDIThread::sourceUrl() const
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    return m_sourceUrl;
}

void ZvNDIThread::setFrameObserver(std::function<void(int64_t)> observer)
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    m_observer = std::move(observer);
}

void ZvNDIThread::start()
{
    // A start while the worker is running and not halted keeps its counts and statistics.
    if (!isRunning() || isHalted()) resetTiming();
    if (!isRunning()) m_received.store(0);
    ElementThread::start();
}

void ZvNDIThread::stop(bool reset)
{
    ElementThread::stop(reset);
    if (reset) resetTiming();
}

void ZvNDIThread::pause()
{
    m_counting.store(false);
    // The flag is set before the wake, so the woken worker finds the halt and empties its buffers.
    m_halted.store(true);
    wake();
    setPlayState(ZV_PLAY_PAUSED);
}

void ZvNDIThread::resetTiming()
{
    ElementThread::resetTiming();
    m_received.store(0);
    m_ticks.store(0);
    m_writeIndex.store(0);
    std::lock_guard<std::mutex> lock(m_statsMutex);
    m_stats = NdiReceiveStatistics();
    m_windowStartNs = steadyNs();
    m_windowFrames = 0;
}

void ZvNDIThread::copyFrom(const ZvNDIThread &other)
{
    // Values are read under the other worker's mutexes and stored under this one's, never holding
    // both, so two workers copying from each other cannot deadlock.
    copyElapsedFrom(other);
    m_received.store(other.m_received.load());
    m_ticks.store(other.m_ticks.load());
    std::string name, url;
    NdiReceiveSettings settings;
    {
        std::lock_guard<std::mutex> lock(other.m_sourceMutex);
        name = other.m_sourceName;
        url = other.m_sourceUrl;
        settings = other.m_settings;
    }
    setSource(name, url);
    {
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        m_settings = settings;
    }
    const NdiReceiveStatistics stats = other.statistics();
    std::lock_guard<std::mutex> lock(m_statsMutex);
    m_stats = stats;
}

void ZvNDIThread::swapTextures()
{
    ElementThread::swapTextures();
    m_published.store(true);
}

NdiReceiveStatistics ZvNDIThread::statistics() const
{
    std::lock_guard<std::mutex> lock(m_statsMutex);
    return m_stats;
}

bool ZvNDIThread::tick()
{
    const std::shared_ptr<ZvNDIElement> owner = this->owner();
    if (!owner) return false;
    bool finished = false;
    // Without the claim nothing is counted, and the result is false only when the pass has
    // finished.
    if (!claimPassAdvance(*owner, finished)) return !finished;
    m_ticks.fetch_add(1);
    advanceElapsed(owner->playSettings(canvasIndex())->playMode.load(), kCycleMs);
    return true;
}

// Halted, it waits until the halt ends, whether or not a picture is shown. Running and
// not playing, it waits once a picture is shown and nothing newer is asked for.
bool ZvNDIThread::idle(bool lastHalted) const
{
    const bool halted = m_halted.load();
    // A changed halt flag always needs a pass: entering the halt, it empties the buffers; leaving
    // it, it takes up the capture again.
    if (halted != lastHalted) return false;
    if (halted) return true;
    if (m_counting.load() || !m_published.load()) return false;
    // With 5 pictures received and 4 ticks one is in hand, so the worker waits; at 5 and 5 it
    // captures the next. Without a connection it waits too.
    return m_received.load() > m_ticks.load() || !m_connected.load();
}

bool ZvNDIThread::stopRequested() const
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return true;
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->stopping();
}

void ZvNDIThread::setConnected(bool connected)
{
    m_connected.store(connected);
    std::lock_guard<std::mutex> lock(m_statsMutex);
    m_stats.connected = connected;
}

void ZvNDIThread::refreshStatus()
{
    // No receiver, a receiver error and a data time-out all give StatusNone, which sends the loop
    // to connect.
    if (m_receiver && m_receiver->checkConnection()) {
        m_status.store(StatusConnected);
        setConnected(true);
    } else {
        m_status.store(StatusNone);
        setConnected(false);
    }
}

void ZvNDIThread::connect()
{
    std::string name, url;
    NdiReceiveSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        name = m_sourceName;
        url = m_sourceUrl;
        settings = m_settings;
    }
    // An empty name counts as a failed attempt, so the loop tries again after a second and picks
    // up a name set meanwhile.
    if (name.empty()) {
        std::cerr << "NDI源名称不能为空" << std::endl;
        setConnected(false);
        return;
    }
    m_status.store(StatusConnecting);
    try {
        if (!m_receiver) m_receiver = std::make_shared<ZvNDIReceiver>();
        // A receiver that exists reconnects on its own: only a new one is announced.
        const bool fresh = !m_receiver->hasInstance();
        // With an instance in place this succeeds at once, so a source that went quiet goes on
        // being captured until its pictures return.
        if (m_receiver->connect(name, url, settings)) {
            m_status.store(StatusConnected);
            setConnected(true);
            std::lock_guard<std::mutex> lock(m_statsMutex);
            m_stats.sourceName = name;
            if (fresh) std::cout << "成功连接到NDI源: " << name << std::endl;
        } else {
            m_status.store(StatusFailed);
            setConnected(false);
            std::cerr << "连接NDI源失败: " << name << std::endl;
        }
    } catch (const std::exception &e) {
        // An exception becomes a failed attempt and so does not end the worker's loop.
        m_status.store(StatusFailed);
        setConnected(false);
        std::cerr << "构建NDI接收器异常: " << e.what() << std::endl;
    }
}

void ZvNDIThread::LoadData()
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return;
    // Starting as halted, a worker that is halted waits without a pass, while one set to run sees
    // a changed flag and begins at once.
    bool lastHalted = true;
    int retries = 0;
    uint64_t connectedGeneration = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            if (!state->waitUntil(lock, [&] { return countIdle(!idle(lastHalted)); })) break;
        }
        lastHalted = m_halted.load();
        if (lastHalted) {
            // This runs once per halt, since idle then finds the same flag and waits. The receiver
            // stays connected meanwhile.
            m_haltedPasses.fetch_add(1);
            resetTiming();
            releaseBuffers();
            continue;
        }
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(m_sourceMutex);
            generation = m_sourceGeneration;
        }
        // Another source: the receiver of the old one goes.
        if (m_receiver && generation != connectedGeneration) {
            // Without this disconnect, connect would find the old instance and return true without
            // changing the source.
            m_receiver->disconnect();
            m_status.store(StatusNone);
            setConnected(false);
        }
        // The generation was read before connect reads the source, so a change in between costs at
        // worst one more reconnect and is not missed.
        connectedGeneration = generation;

        refreshStatus();
        if (m_status.load() != StatusConnected || !m_connected.load()) {
            connect();
            if (m_status.load() == StatusConnected && m_connected.load()) {
                retries = 0;
            } else {
                // Failures 1 to 3 in a row pass without this message; the fourth and later ones
                // print it, and the attempts go on once a second.
                if (++retries > kQuietRetries) {
                    std::cerr << "NDI连接失败，达到最大重试次数" << std::endl;
                    m_status.store(StatusFailed);
                }
                if (!state->sleepFor(std::chrono::seconds(1))) break;
                continue;
            }
        }
        if (!m_receiver) continue;
        int timeoutMs = 5000;
        {
            std::lock_guard<std::mutex> lock(m_sourceMutex);
            timeoutMs = m_settings.captureTimeoutMs;
        }
        ndi::VideoFrame frame;
        switch (captureFor(frame, timeoutMs, generation)) {
        case ndi::FrameNone:
            state->sleepFor(std::chrono::milliseconds(1));
            break;
        case ndi::FrameVideo:
            handleVideo(frame);
            // Given back only now, because handleVideo reads the frame's bytes; what it posted is
            // a copy or shares the holder.
            m_receiver->freeVideo(frame);
            m_received.fetch_add(1);
            break;
        case ndi::FrameError:
            std::cerr << "NDI接收错误" << std::endl;
            m_status.store(StatusFailed);
            break;
        case ndi::FrameStatusChange:
            refreshStatus();
            break;
        default:
            break;
        }
    }
    if (m_receiver) m_receiver->disconnect();
}

int ZvNDIThread::captureFor(ndi::VideoFrame &frame, int timeoutMs, uint64_t sourceGeneration)
{
    // A time-out of 250 ms gives slices of 100, 100 and 50. With zero or less there is still one
    // capture that does not wait.
    int left = std::max(timeoutMs, 0);
    do {
        const int slice = std::min(left, kCaptureSliceMs);
        const ndi::FrameType type = m_receiver->capture(frame, slice);
        if (type != ndi::FrameNone) return type;
        left -= slice;
        if (m_halted.load() || stopRequested()) return ndi::FrameNone;
        // The lock ends with each round of the loop, so the next capture does not block setSource.
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        if (m_sourceGeneration != sourceGeneration) return ndi::FrameNone;
    } while (left > 0);
    return ndi::FrameNone;
}

void ZvNDIThread::handleVideo(const ndi::VideoFrame &frame)
{
    // Pictures dropped here or for their format do not reach touch, so they do not put off the
    // data time-out.
    if (!frame.data || frame.xres <= 0 || frame.yres <= 0) return;
    if (frame.fourCC != ndi::kFourCCBGRA && frame.fourCC != ndi::kFourCCBGRX) return;
    const int64_t now = steadyNs();
    {
        std::lock_guard<std::mutex> lock(m_statsMutex);
        ++m_stats.videoFrames;
        m_stats.lastVideoTimestamp = frame.timestamp;
        m_stats.lastVideoTimeNs = now;
        ++m_windowFrames;
        // The window is at least 1000 ms long when it closes, so the divisor is not zero. For
        // example, 30 pictures in 1200 ms give 30 x 1000 / 1200 = 25 per second.
        if (now - m_windowStartNs > 999999999) {
            const int64_t elapsedMs = (now - m_windowStartNs) / 1000000;
            m_stats.frameRate = double(m_windowFrames) * 1000.0 / double(elapsedMs);
            m_windowFrames = 0;
            m_windowStartNs = now;
        }
    }
    // The texture thread uploads rows of width x 4 bytes: tight BGRA pictures are handed
    // on as received (the frame's holder keeps the bytes), others repacked; a BGRX
    // picture gets an opaque alpha. The layer checked the stride against the width.
    const size_t row = size_t(frame.xres) * 4;
    const bool opaque = frame.fourCC == ndi::kFourCCBGRX;
    std::shared_ptr<uint8_t> bytes;
    // At a width of 1920 a row is 7680 bytes: a BGRA picture with that stride and a holder is
    // shared, one with a stride of 7744 is copied row by row.
    if (!opaque && size_t(frame.lineStride) == row && frame.holder) {
        // This pointer shares ownership with the holder but points at the picture's bytes, so they
        // outlive the frame.
        bytes = std::shared_ptr<uint8_t>(std::const_pointer_cast<std::vector<uint8_t>>(frame.holder),
                                         const_cast<uint8_t *>(frame.data));
    } else {
        // The array deleter is needed because a shared_ptr to a single byte would otherwise use
        // plain delete.
        bytes = std::shared_ptr<uint8_t>(new uint8_t[row * size_t(frame.yres)], std::default_delete<uint8_t[]>());
        for (int y = 0; y < frame.yres; ++y) {
            uint8_t *to = bytes.get() + row * size_t(y);
            std::memcpy(to, frame.data + size_t(frame.lineStride) * size_t(y), row);
            if (opaque)
                for (size_t x = 3; x < row; x += 4) to[x] = 255;
        }
    }
    CpuBuffer posted;
    {
        std::lock_guard<std::mutex> lock(m_workMutex);
        const int fill = m_writeIndex.load();
        CpuBuffer &buffer = m_buffers[fill];
        buffer.bytes = std::move(bytes);
        buffer.width = frame.xres;
        buffer.height = frame.yres;
        // The copy lets postFrame run after the work mutex is released. The write index alternates
        // between 0 and 1.
        posted = buffer;
        m_writeIndex.store((fill + 1) % 2);
    }
    postFrame(posted, 1);
    m_receiver->touch();
    std::function<void(int64_t)> observer;
    {
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        // The observer is called on a copy outside the mutex, so it may itself call setSource or
        // setFrameObserver without deadlock.
        observer = m_observer;
    }
    if (observer) observer(frame.timestamp);
}
