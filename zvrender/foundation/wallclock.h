#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class WorkerState;

// The calendar time a clock shows and the time it sleeps by, from one source: the
// system's real-time clock in the product, a clock a test sets by hand. A loop that
// sleeps on one clock and reads the time from another wakes at the turn of one second
// and may read the second before it, so its pictures come a second late or twice a
// second.
class WallClock
{
public:
    virtual ~WallClock() = default;
    // Microseconds since 1970-01-01 00:00 UTC.
    virtual int64_t nowUs() const = 0;
    // With state's mutex held through lock: sleeps until this clock reads deadlineUs or
    // later, ready() holds or the worker is asked to stop; ready is tested before every
    // wait and after every wake-up, with the mutex held. False when stopping.
    virtual bool waitUntil(const std::shared_ptr<WorkerState> &state, std::unique_lock<std::mutex> &lock,
                           int64_t deadlineUs, const std::function<bool()> &ready) const = 0;

    // The system's real-time clock, shared.
    static std::shared_ptr<const WallClock> system();
};
