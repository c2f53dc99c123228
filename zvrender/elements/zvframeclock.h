#pragma once

#include <vector>

// The frame table of a picture: when each frame ends within one cycle and what one tick
// of the clock asks for. A picture of fewer than two frames has a cycle of 60000 ms and
// one frame that never ends.
class ZvFrameClock
{
public:
    static constexpr int kStillCycleMs = 60000;
    static constexpr int kStillDelayMs = 99999999;

    // The cycle reported before any picture was read.
    static constexpr int kUnloadedCycleMs = 6000;

    // While a picture is being read: no table, no cycle.
    void clear();
    // The frame delays in ms, in frame order.
    void load(const std::vector<int> &delays);

    int cycleLength() const { return m_cycle; }
    int frameCount() const { return m_frameCount; }
    // Entry i is the sum of the delays of frames 0 to i.
    const std::vector<int> &table() const { return m_table; }

    // The first frame whose end is not before elapsed mod the cycle; 0 when there is none.
    int frameOfTime(int elapsedMs) const;
    // One tick with the elapsed time already advanced: restarts the cycle in play mode 0,
    // else moves to the frame of the time once the shown one has ended (after its end, as
    // frameOfTime counts it). True when a new frame is to be made, which is then always
    // another frame; elapsedMs and frameIndex are updated.
    bool advance(int playMode, int &elapsedMs, int &frameIndex) const;

private:
    std::vector<int> m_table;
    int m_cycle = kUnloadedCycleMs;
    int m_frameCount = 1;
};
