/*
 * A background thread samples the allocator's in-use bytes and raises an atomic maximum, which
 * takePeak swaps for the current count.
 */
#include "heappeak.h"

#include <algorithm>
#include <chrono>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's, declared here: its headers are not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The thread member is declared last, so run() starts with both atomics initialised.
HeapPeak::HeapPeak() : m_peak(allocatedBytes()), m_thread([this] { run(); }) {}

HeapPeak::~HeapPeak()
{
    m_stop = true;
    m_thread.join();
}

std::int64_t HeapPeak::allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return std::int64_t(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // Blocks served by mmap count in hblkhd, not uordblks.
    return std::int64_t(info.uordblks + info.hblkhd);
#endif
}

std::int64_t HeapPeak::takePeak()
{
    return m_peak.exchange(allocatedBytes());
}

void HeapPeak::run()
{
    while (!m_stop) {
        const std::int64_t now = allocatedBytes();
        std::int64_t peak = m_peak.load();
        // A failed exchange reloads peak: if takePeak lowers 600 to 500 meanwhile, a sample of 700
        // retries against 500.
        while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
