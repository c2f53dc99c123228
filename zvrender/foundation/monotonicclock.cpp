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
    static const std::shared_ptr<const MonotonicClock> clock = std::make_shared<SteadyClock>();
    return clock;
}
