#pragma once

#include <qopengl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class QOpenGLFunctions_3_3_Core;

// The newest fence of one drawing context, for the writers of the keyed textures it
// reads. A draw of a texture leaves no fence of its own: the context fences once at the
// end of a frame in which it read one, or sooner when a writer asks, and a writer makes
// its own work wait for the first fence made after the read it must not overtake.
//
// Lock order: a keyed mutex's lock before this one's.
class ZvContextFence
{
public:
    // The record of the context current on this thread; null without one.
    static std::shared_ptr<ZvContextFence> current();

    // Fences made so far: a read recorded at serial n is covered by fence n + 1.
    uint64_t serial() const;
    // Whether a writer waits for this context's next fence.
    bool wanted() const { return m_wanted.load(); }
    // Notes that a keyed texture was read by this context (its thread).
    void noteRead() { m_unfenced.store(true, std::memory_order_relaxed); }
    // On this context's thread: fences and flushes when a read since the last fence is
    // not yet covered or a writer asked for it (the end of a frame).
    void fenceIfReadSince(QOpenGLFunctions_3_3_Core *gl);
    // On this context's thread: fences and flushes only when a writer asked for it.
    void fenceIfWanted(QOpenGLFunctions_3_3_Core *gl);

    // On a writer's thread (gl current): when a fence newer than serial exists, makes gl
    // wait for it and returns true.
    bool waitPast(QOpenGLFunctions_3_3_Core *gl, uint64_t serial);
    // Asks this context for a fence newer than serial and waits until it is made or until
    // the deadline; true when made.
    bool requestPast(uint64_t serial, std::chrono::steady_clock::time_point deadline);

    // Fences that contexts made for readers (tests and benchmarks count them).
    static uint64_t madeCount();

private:
    void fence(QOpenGLFunctions_3_3_Core *gl);

    mutable std::mutex m_mutex;
    std::condition_variable m_made;
    GLsync m_latest = nullptr; // guarded by m_mutex
    uint64_t m_serial = 0;     // guarded by m_mutex
    std::atomic<bool> m_unfenced{false};
    std::atomic<bool> m_wanted{false};
};
