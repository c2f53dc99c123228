#include "foundation/wallclock.h"

#include "foundation/workerthread.h"

#include <algorithm>
#include <chrono>

namespace {

// Each wait is at most this long, so that a clock set back by hand is noticed within it.
constexpr int64_t kLongestWaitUs = 1000000;

class SystemWallClock : public WallClock
{
public:
    int64_t nowUs() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    bool waitUntil(const std::shared_ptr<WorkerState> &state, std::unique_lock<std::mutex> &lock, int64_t deadlineUs,
                   const std::function<bool()> &ready) const override
    {
        for (;;) {
            if (state->stopping()) return false;
            if (ready()) return true;
            const int64_t left = deadlineUs - nowUs();
            if (left <= 0) return true;
            // Waits count on the steady clock; the deadline is tested on this one again.
            if (!state->waitFor(lock, std::chrono::microseconds(std::min(left, kLongestWaitUs)),
                                [&] { return ready() || nowUs() >= deadlineUs; }))
                return false;
        }
    }
};

} // namespace

std::shared_ptr<const WallClock> WallClock::system()
{
    static const std::shared_ptr<const WallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}
