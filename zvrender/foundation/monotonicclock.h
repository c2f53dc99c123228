#pragma once

#include <cstdint>
#include <memory>

// Where the threads that pace themselves read the time (a player's time line, an element
// worker's frame clock): the steady clock in the product, a clock a test moves by hand.
// Only the differences between readings mean anything.
class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;
    // Microseconds; never goes back.
    virtual int64_t nowUs() const = 0;

    // The process's steady clock, shared.
    static std::shared_ptr<const MonotonicClock> steady();
};
