/*
 * Runs the worker that fills pictures for an element, and the play clock that tells it when the
 * next one is due. A render pass advances the clock and raises the requested count, which wakes
 * the worker. A filled buffer goes to the texture queue as a task, and the textures reach drawing
 * code through a front and a back slot. Counting says whether time runs, halted whether the worker
 * should rest; start() does not turn counting on, resume() does.
 */
#include "elements/elementthread.h"

#include <algorithm>

#include "element/zvelement.h"
#include "foundation/picturechanges.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvtexturemanager.h"
#include "gpu/zvtexturetask.h"

ElementThread::ElementThread() : m_timeBaseUs(m_time->nowUs()) {}

void ElementThread::setClock(std::shared_ptr<const MonotonicClock> clock)
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_time = clock ? std::move(clock) : MonotonicClock::steady();
    restartTimeBase();
}

ElementThread::~ElementThread()
{
    shutdown();
}

void ElementThread::shutdown()
{
    m_worker.stop();
}

void ElementThread::start()
{
    // A worker that is merely paused keeps its frame and elapsed time; a new or halted one begins
    // at zero.
    if (!isRunning() || m_halted.load()) resetTiming();
    if (!isRunning()) {
        m_produced.store(0);
        m_counting.store(false);
        // The lambda owns this object through self, and giving it up after LoadData() may destroy
        // the object on the worker thread itself.
        std::shared_ptr<ElementThread> self = shared_from_this();
        // The worker keeps its owner alive until it leaves its loop.
        m_worker.start([self](WorkerState &) mutable {
            self->LoadData();
            self.reset();
        });
    }
    m_halted.store(false);
    wake();
    setPlayState(ZV_PLAY_PREPARED);
}

// Stopped is said last: whoever sees it sees the time and the open state of the stop.
void ElementThread::stop(bool reset)
{
    m_counting.store(false);
    m_halted.store(true);
    m_stops.fetch_add(1);
    if (reset) resetTiming();
    if (const auto owner = element()) owner->setOpenState(reset ? 20 : 22, canvasIndex());
    setPlayState(ZV_PLAY_STOPPED);
    if (isRunning()) wake();
}

void ElementThread::pause()
{
    m_counting.store(false);
    wake();
    setPlayState(ZV_PLAY_PAUSED);
}

void ElementThread::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        // Restarting the base leaves the pause out of the elapsed time. If the clock is counting
        // already, the base stays, so the time since the last pass is not lost.
        if (!m_counting.load()) restartTimeBase();
    }
    m_counting.store(true);
    m_halted.store(false);
    wake();
    setPlayState(ZV_PLAY_PLAYING);
}

void ElementThread::resetTiming()
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_frameIndex.store(0);
    m_elapsed.store(0);
    restartTimeBase();
    // With both counts at 0 a worker that is not halted does not wait in waitForWork(), so the
    // first picture is due at once. With 1 produced and 0 requested it rests until tick() raises
    // requested to 1.
    m_produced.store(0);
    m_requested.store(0);
}

void ElementThread::setElapsed(int ms)
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_elapsed.store(std::max(ms, 0));
    restartTimeBase();
}

void ElementThread::wake()
{
    if (const std::shared_ptr<WorkerState> state = m_worker.state()) state->notify();
}

void ElementThread::waitForWork(bool lastHalted, int lastStop)
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->waitUntil(lock, [&] {
        const bool idle = m_produced.load() > m_requested.load() || m_halted.load();
        // A changed halted flag or stop count ends the wait even when no frame is due, so the
        // worker can react to a stop or a restart.
        return countIdle(!(idle && m_halted.load() == lastHalted && m_stops.load() == lastStop));
    });
}

void ElementThread::setPlayState(int state)
{
    if (const auto owner = element()) owner->setPlayState(state, canvasIndex());
}

// Returns false when the element is gone or its play is finished; a call that merely has nothing
// to advance returns true.
bool ElementThread::tick()
{
    const std::shared_ptr<ZvElement> owner = element();
    if (!owner) return false;
    const int index = canvasIndex();
    const ZvElementBasePtr base = owner->playSettings(index);
    if (!m_counting.load()) return true;
    // One advance per scene pass, however many zones (and render loops) show the element.
    bool wasStarted = false;
    if (!base->started.compare_exchange_strong(wasStarted, true)) return true;
    if (m_halted.load() || !isRunning() || !hasPicture()) return true;
    if (owner->isFinished(index)) return false;

    bool requested = false;
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        // With 16,700 us since the base, 16 ms are counted, the base moves by 16,000 us and 700 us
        // are left for the next pass.
        const long long passed = (m_time->nowUs() - m_timeBaseUs) / 1000;
        // Whole milliseconds are taken off the time base, so fractions carry over.
        m_timeBaseUs += passed * 1000;
        // The sum is made in 64 bits and capped at the largest int, so a long run cannot overflow.
        int elapsed = static_cast<int>(std::min<long long>(m_elapsed.load() + passed, 0x7fffffff));
        int frame = m_frameIndex.load();
        if (m_clock.advance(base->playMode.load(), elapsed, frame)) {
            m_frameIndex.store(frame);
            m_requested.fetch_add(1);
            requested = true;
        }
        m_elapsed.store(elapsed);
    }
    // The wake comes after the timing lock is released, because the worker's state mutex and the
    // timing mutex must not be held together.
    if (requested) wake();
    return true;
}

// Like tick(), but without the picture check and the frame clock; the caller moves the time
// itself. Later callers in the same pass get false with finished still false, so one caller alone
// learns that the play has ended.
bool ElementThread::claimPassAdvance(const ZvElement &owner, bool &finished)
{
    finished = false;
    const int index = canvasIndex();
    const ZvElementBasePtr base = owner.playSettings(index);
    if (!m_counting.load()) return false;
    // One advance per scene pass, however many zones (and render loops) show the element.
    bool wasStarted = false;
    if (!base->started.compare_exchange_strong(wasStarted, true)) return false;
    if (m_halted.load() || !isRunning()) return false;
    finished = owner.isFinished(index);
    return !finished;
}

void ElementThread::advanceElapsed(int playMode, int cycleMs)
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    const long long passed = (m_time->nowUs() - m_timeBaseUs) / 1000;
    // Whole milliseconds are taken off the time base, so fractions carry over.
    m_timeBaseUs += passed * 1000;
    int elapsed = static_cast<int>(std::min<long long>(m_elapsed.load() + passed, 0x7fffffff));
    // The overshoot is dropped: with a cycle of 1000 ms, 990 plus 16 gives 0, not 6.
    if (playMode == 0 && elapsed >= cycleMs) elapsed = 0;
    m_elapsed.store(elapsed);
}

void ElementThread::postFrame(const CpuBuffer &buffer, int kind)
{
    if (buffer.width <= 0 || buffer.height <= 0 || !buffer.bytes) return;
    std::shared_ptr<ZvElement> owner = element();
    if (!owner) return;
    auto task = std::make_shared<ZvTextureTask>(kind, std::move(owner), buffer.bytes.get(), buffer.width, buffer.height);
    task->index = canvasIndex();
    // The task is given a raw pointer, so it shares ownership of the bytes too; freeing the buffer
    // meanwhile does not pull them away.
    task->pixelHolder = buffer.bytes;
    task->opaque = buffer.opaque;
    task->mipmapped = buffer.still;
    ZvTextureManager::instance().push(task);
    m_posted.fetch_add(1);
}

void ElementThread::markOpacity(CpuBuffer &buffer)
{
    // Set first, so that an empty buffer or the first pixel with another alpha leaves it false.
    buffer.opaque = false;
    if (!buffer.bytes || buffer.width <= 0 || buffer.height <= 0) return;
    const uint8_t *pixels = buffer.bytes.get();
    const size_t count = size_t(buffer.width) * size_t(buffer.height);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255) return;
    buffer.opaque = true;
}

void ElementThread::freeBuffers()
{
    for (CpuBuffer &buffer : m_buffers) buffer = CpuBuffer();
}

void ElementThread::releaseBuffers()
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    freeBuffers();
}

int ElementThread::cycleLength() const
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    return m_clock.cycleLength();
}

ZvFrameClock ElementThread::frameClock() const
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    return m_clock;
}

pthread_t ElementThread::nativeHandle() const
{
    return static_cast<pthread_t>(m_worker.nativeHandle());
}

std::shared_ptr<ZvD3DTexture> ElementThread::frontTexture() const
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    return m_textures[m_front.load()];
}

// Only the texture thread writes the back slot (through the reference, without the
// lock); the front slot is copied and dropped under the lock.
std::shared_ptr<ZvD3DTexture> &ElementThread::backTexture()
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    std::shared_ptr<ZvD3DTexture> &back = m_textures[1 - m_front.load()];
    if (m_dropBack) {
        back.reset();
        m_dropBack = false;
    }
    return back;
}

void ElementThread::swapTextures()
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    m_front.store((m_front.load() + 1) % 2);
}

void ElementThread::pushTexture(const std::shared_ptr<ZvD3DTexture> &texture)
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    // The older texture in slot 1 is released. m_front is not touched, so the new one is in front
    // while m_front is 0.
    m_textures[1] = std::move(m_textures[0]);
    m_textures[0] = texture;
}

void ElementThread::dropTextures()
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    m_textures[m_front.load()].reset();
    m_dropBack = true;
    PictureChanges::note();
}
