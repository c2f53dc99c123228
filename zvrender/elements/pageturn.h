#pragma once

#include <atomic>

// Turning document pages by scene passes: every pass counts as 16 ms, whatever the real
// frame time, so a page stays for the same number of passes on every machine.
namespace pageturn {

constexpr int kPassMs = 16;

// Counts one pass on clock; true when that passes the interval (the clock then starts
// again from 0).
inline bool passDue(std::atomic<int> &clock, int intervalSeconds)
{
    const int counted = clock.load() + kPassMs;
    if (counted > intervalSeconds * 1000) {
        clock.store(0);
        return true;
    }
    clock.store(counted);
    return false;
}

// The page after page of count pages (from 0), or -1 on the last page without wrap.
inline int nextOf(int page, int count, bool wrap)
{
    if (count <= 0 || (!wrap && page >= count - 1)) return -1;
    return (page + 1) % count;
}

} // namespace pageturn
