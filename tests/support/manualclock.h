#pragma once

#include "zvrender/foundation/monotonicclock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

// A clock that moves only when the test says so: the code under test sees exactly the
// time the test gives it, however slowly the machine runs.
class ManualClock : public MonotonicClock
{
public:
    explicit ManualClock(int64_t startUs = 1000000) : m_us(startUs) {}

    int64_t nowUs() const override { return m_us.load(); }
    void advance(std::chrono::microseconds by) { m_us.fetch_add(by.count()); }

private:
    std::atomic<int64_t> m_us;
};
