#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The player's time line: where each loop of the medium starts on it, and how many of
// those starts the presentation has passed. The demux loop adds starts as it reads on;
// the present loop (or, without pictures, the audio loop) passes them; position() maps
// a time on the line back into the medium.
//
// Lock order: its mutex is a leaf; it may be taken under the player's state mutex.
class ZvPlayerTimeline
{
public:
    // Forgets every start; with resetPassed the count of loops passed too (a new medium).
    void clear(bool resetPassed);
    void addLoopStart(int64_t timeUs);
    // The loops passed in all when timeUs passed at least one start just now, else 0.
    int64_t pass(int64_t timeUs);
    // timeUs as a time within its loop.
    int64_t position(int64_t timeUs) const;

private:
    mutable std::mutex m_mutex;
    std::vector<int64_t> m_starts;
    size_t m_nextStart = 0;
    int64_t m_loopsPassed = 0;
};
