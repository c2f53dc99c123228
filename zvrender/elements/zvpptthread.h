#pragma once

#include "elements/zvwordthread.h"

#include <atomic>

// The page worker of a PowerPoint element: the Word page worker whose endless play runs
// its time over a cycle, 6 s until its first load and 60 s from then on, so that the play
// progress has a length to show.
class ZvPPTThread : public ZvWordThread
{
public:
    static constexpr int kUnloadedCycleMs = 6000;
    static constexpr int kLoadedCycleMs = 60000;

    int cycleMs() const override { return m_cycleMs.load(); }

protected:
    void loadPassBegins() override { m_cycleMs.store(kLoadedCycleMs); }

private:
    std::atomic<int> m_cycleMs{kUnloadedCycleMs};
};
