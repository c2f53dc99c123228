#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// The bytes the process's allocator has handed out and not had back, and their highest
// value since the last look, sampled by a thread of its own every millisecond: unlike the
// resident size, it holds neither what the allocator keeps after a free nor the
// sanitizer's shadow and redzones, so it shows what the program itself holds. Lock order:
// none (atomics only).
class HeapPeak
{
public:
    HeapPeak();
    ~HeapPeak();

    static std::int64_t allocatedBytes();
    // The highest value since the last call (or the start); the next peak starts from now.
    std::int64_t takePeak();

private:
    void run();

    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_peak{0};
    std::thread m_thread;
};
