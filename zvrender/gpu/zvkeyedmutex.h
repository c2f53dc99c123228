#pragma once

#include <qopengl.h>

#include <cstdint>
#include <mutex>

// The lock that orders the users of one shared texture across contexts and threads. A
// plain mutex keeps two users out of each other's way on the CPU; the fence that the last
// user left when it released makes the next user's GPU work wait for the previous one's.
// Every caller acquires and releases with key 0 and waits without a time-out.
class ZvKeyedMutex
{
public:
    ZvKeyedMutex() = default;
    ~ZvKeyedMutex();
    ZvKeyedMutex(const ZvKeyedMutex &) = delete;
    ZvKeyedMutex &operator=(const ZvKeyedMutex &) = delete;

    // Waits for the mutex, then makes the current context wait for the work of the
    // previous holder. Returns 0.
    long AcquireSync(uint64_t key = 0);
    // Fences and flushes the current context's work and lets the next user in. Must be
    // called on the thread that acquired.
    long ReleaseSync(uint64_t key = 0);

private:
    std::mutex m_mutex;
    GLsync m_fence = nullptr; // left by the last holder; guarded by m_mutex
};
