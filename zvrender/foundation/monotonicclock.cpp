#include "foundation/monotonicclock.h"

#include <chrono>

namespace {

class SteadyClock : public MonotonicClock
{
public:
    int64_t nowUs() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

std::shared_ptr<const MonotonicClock> MonotonicClock::steady()
{
    // Never destroyed: threads that outlive main, and destructors of statics made before
    // it, still read it while the process ends.
    static const auto *clock = new std::shared_ptr<const MonotonicClock>(std::make_shared<SteadyClock>());
    return *clock;
}
