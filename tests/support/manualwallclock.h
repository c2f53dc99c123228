#pragma once

#include "zvrender/foundation/wallclock.h"
#include "zvrender/foundation/workerthread.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

// A wall clock that moves only when the test says so. A loop sleeping on it is woken at
// every move and goes on sleeping unless its deadline has come, and the test can read the
// deadline it sleeps for.
//
// Lock order: a sleeper's state mutex before the clock's mutex; the clock's mutex is never
// held while a sleeper is woken.
class ManualWallClock : public WallClock
{
public:
    explicit ManualWallClock(int64_t startUs) : m_us(startUs) {}

    // Microseconds since 1970 of a local date and time, plus microsecond into that second.
    static int64_t localUs(int year, int month, int day, int hour, int minute, int second, int microsecond = 0)
    {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        return int64_t(std::mktime(&t)) * 1000000 + microsecond;
    }

    int64_t nowUs() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_us;
    }

    void set(int64_t us)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_us = us;
        }
        wakeSleepers();
    }
    void advance(std::chrono::microseconds by)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_us += by.count();
        }
        wakeSleepers();
    }

    bool waitUntil(const std::shared_ptr<WorkerState> &state, std::unique_lock<std::mutex> &lock, int64_t deadlineUs,
                   const std::function<bool()> &ready) const override
    {
        // Registered before the first look, so that a move after it wakes this sleeper.
        const auto sleeper = std::make_shared<Sleeper>(Sleeper{state, deadlineUs});
        {
            std::lock_guard<std::mutex> clockLock(m_mutex);
            m_sleepers.push_back(sleeper);
        }
        state->wake.wait(lock, [&] { return state->stopping() || ready() || nowUs() >= deadlineUs; });
        {
            std::lock_guard<std::mutex> clockLock(m_mutex);
            m_sleepers.erase(std::remove(m_sleepers.begin(), m_sleepers.end(), sleeper), m_sleepers.end());
        }
        return !state->stopping();
    }

    // The deadlines of the loops asleep on this clock now, earliest first.
    std::vector<int64_t> deadlines() const
    {
        std::vector<int64_t> out;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &sleeper : m_sleepers) out.push_back(sleeper->deadlineUs);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    struct Sleeper
    {
        std::weak_ptr<WorkerState> state;
        int64_t deadlineUs;
    };

    void wakeSleepers()
    {
        std::vector<std::shared_ptr<Sleeper>> sleepers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sleepers = m_sleepers;
        }
        for (const auto &sleeper : sleepers)
            if (const std::shared_ptr<WorkerState> state = sleeper->state.lock()) state->notify();
    }

    mutable std::mutex m_mutex;
    int64_t m_us;
    mutable std::vector<std::shared_ptr<Sleeper>> m_sleepers;
};
