#pragma once

#include "elements/zvframeclock.h"
#include "foundation/monotonicclock.h"
#include "foundation/relaxedatomic.h"
#include "foundation/workerthread.h"
#include "gpu/zvtexturering.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <pthread.h>

class ZvD3DTexture;
class ZvElement;

// The common shape of the element worker threads: one per element and canvas index
// (0 real-time, 1 pre-compilation). The worker fills CPU pictures, hands each to the
// texture thread, which uploads it into the back texture and swaps; the element draws
// the front texture. A frame clock that the render loops advance once per scene pass
// decides when a new frame is due. The worker sleeps without a time-out until woken.
//
// Always made with std::make_shared; the worker holds its own thread object while it
// runs, so the owner must call shutdown() (its destructor does) before letting go.
//
// Lock order: the work mutex (the CPU buffers and what a subclass reads them from) first;
// the worker's state mutex, the timing mutex and the texture mutex are never held
// together; the subclass's own locks come before any of them.
class ElementThread : public ZvTextureRing, public std::enable_shared_from_this<ElementThread>
{
public:
    // One CPU picture: width x height pixels of 4 bytes, B, G, R, A.
    struct CpuBuffer
    {
        std::shared_ptr<uint8_t> bytes; // array
        int width = 0;
        int height = 0;
        // Every pixel's alpha is 255 (see markOpacity).
        bool opaque = false;
        // A still picture, drawn many times and often much smaller than it is: its
        // texture gets smaller levels, built once per upload.
        bool still = false;
    };

    ElementThread();
    ~ElementThread() override;
    ElementThread(const ElementThread &) = delete;
    ElementThread &operator=(const ElementThread &) = delete;

    void setCanvasIndex(int index) { m_index.store(index); }
    int canvasIndex() const { return m_index.load(); }

    // Launches the worker once; clears halted; play state 11.
    virtual void start();
    // Play state 10; halted; with reset the frame clock restarts (stop state 20, else 22).
    virtual void stop(bool reset);
    virtual void pause();
    void resume();
    void resetTiming();
    // The play clock of workers that keep time themselves (captions, clocks): the
    // elapsed time is set and counted on from now.
    void setElapsed(int ms);
    void restartClock() { setElapsed(0); }
    void copyElapsedFrom(const ElementThread &other) { setElapsed(other.elapsed()); }
    void wake();
    // Ends running, wakes the worker and joins it (lets it go when called on it).
    void shutdown();

    // The time the frame clock counts (the steady clock unless a test drives it); the time
    // since the last pass under the former one is not counted.
    void setClock(std::shared_ptr<const MonotonicClock> clock);

    // The frame clock, once per scene pass and canvas index; false when the element is gone.
    virtual bool tick();
    // Hands a filled buffer to the texture thread.
    void postFrame(const CpuBuffer &buffer, int kind);
    // Notes in buffer whether all its pixels are opaque, for a picture drawn rarely and
    // shown many times: its texture is then drawn without blending.
    static void markOpacity(CpuBuffer &buffer);
    // Frees both CPU buffers; the caller holds the work mutex or owns the worker.
    void freeBuffers();
    // Frees both CPU buffers under the work mutex (the worker may be filling one).
    void releaseBuffers();

    std::shared_ptr<ZvD3DTexture> frontTexture() const;
    std::shared_ptr<ZvD3DTexture> &backTexture() override;
    void swapTextures() override;
    void pushTexture(const std::shared_ptr<ZvD3DTexture> &texture) override;

    bool isRunning() const { return m_worker.isRunning(); }
    bool isHalted() const { return m_halted.load(); }
    bool isCounting() const { return m_counting.load(); }
    int producedCount() const { return m_produced.load(); }
    int requestedCount() const { return m_requested.load(); }
    int frameIndex() const { return m_frameIndex.load(); }
    int frameCount() const { return m_frameCount.load(); }
    int frameDelay() const { return m_frameDelay.load(); }
    int elapsed() const { return m_elapsed.load(); }
    int cycleLength() const;
    ZvFrameClock frameClock() const;
    // How many frames were handed to the texture thread since the thread was made.
    int postedCount() const { return m_posted.load(); }
    // How many times the worker looked for work, found none and slept on: once it grows
    // after a wake(), the worker has answered the wake-up, so whatever it was going to
    // do about it is done.
    int idleLookCount() const { return m_idleLooks.load(); }
    // The worker's thread, while it runs (for measuring it).
    pthread_t nativeHandle() const;

protected:
    // The owning element, when it still exists.
    virtual std::shared_ptr<ZvElement> element() const = 0;
    // The worker's body.
    virtual void LoadData() = 0;
    // Whether the worker holds a readable picture now (the clock runs only then).
    virtual bool hasPicture() const = 0;

    // Drops both texture slots (the back one at its next use by the texture thread).
    void dropTextures();
    void setPlayState(int state);
    // Waits as the worker does between frames: while nothing is requested (or halted)
    // and running, as long as halted keeps the value last seen and no stop came since.
    void waitForWork(bool lastHalted, int lastStop);
    // The workers' wait predicates pass their answer through this.
    bool countIdle(bool ready)
    {
        if (!ready) m_idleLooks.fetch_add(1);
        return ready;
    }
    // For workers that keep time themselves: whether this call is the scene pass's one
    // advance of a counting, running worker that is not halted (it claims the pass);
    // finished tells a worker whose play length is reached.
    bool claimPassAdvance(const ZvElement &owner, bool &finished);
    // Adds the whole milliseconds since the time base to the elapsed time; in play mode 0
    // the time starts again once it reaches cycleMs.
    void advanceElapsed(int playMode, int cycleMs);
    // Restarts the time base at now; under the timing mutex.
    void restartTimeBase() { m_timeBaseUs = m_time->nowUs(); }

    RelaxedAtomic<int> m_index{0};
    WorkerThread<> m_worker{"element worker"};

    mutable std::mutex m_workMutex; // the CPU buffers and what the subclass reads them from
    CpuBuffer m_buffers[2];
    std::atomic<int> m_writeIndex{0};
    std::atomic<int> m_produced{0};
    std::atomic<int> m_requested{0};
    std::atomic<int> m_frameCount{1};
    std::atomic<int> m_frameIndex{0};
    std::atomic<int> m_frameDelay{ZvFrameClock::kStillDelayMs};
    std::atomic<int> m_posted{0};
    std::atomic<int> m_idleLooks{0};

    mutable std::mutex m_textureMutex; // front index, front slot and the drop request
    std::shared_ptr<ZvD3DTexture> m_textures[2];
    std::atomic<int> m_front{0};
    bool m_dropBack = false;

    std::atomic<bool> m_counting{false};
    std::atomic<int> m_elapsed{0};
    mutable std::mutex m_timingMutex; // time base, frame clock and the frame decision
    std::shared_ptr<const MonotonicClock> m_time = MonotonicClock::steady();
    int64_t m_timeBaseUs = 0;
    ZvFrameClock m_clock;
    std::atomic<bool> m_halted{false};
    // Counts stops, so that a worker sees a stop followed at once by a start.
    std::atomic<int> m_stops{0};
};
