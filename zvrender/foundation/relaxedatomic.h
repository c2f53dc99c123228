#pragma once

#include <atomic>

// A plain value that one thread writes while others read it (settings, counters, play
// states). Relaxed order is enough: no such value guards another, so nothing else may be
// published through one. Reads and writes look like those of T; a copy takes the current
// value.
template <typename T> class RelaxedAtomic
{
public:
    // constexpr: a namespace-scope value is set before any code runs.
    constexpr RelaxedAtomic() : m_value(T()) {}
    constexpr RelaxedAtomic(T v) : m_value(v) {}
    RelaxedAtomic(const RelaxedAtomic &other) : m_value(other.load()) {}
    RelaxedAtomic &operator=(const RelaxedAtomic &other)
    {
        store(other.load());
        return *this;
    }
    RelaxedAtomic &operator=(T v)
    {
        store(v);
        return *this;
    }

    operator T() const { return load(); }
    T load() const { return m_value.load(std::memory_order_relaxed); }
    void store(T v) { m_value.store(v, std::memory_order_relaxed); }
    T exchange(T v) { return m_value.exchange(v, std::memory_order_relaxed); }
    // Still one atomic step: of two threads that race, exactly one sees its expected value.
    bool compare_exchange_strong(T &expected, T desired)
    {
        return m_value.compare_exchange_strong(expected, desired, std::memory_order_relaxed);
    }
    T fetch_add(T v) { return m_value.fetch_add(v, std::memory_order_relaxed); }
    T fetch_sub(T v) { return m_value.fetch_sub(v, std::memory_order_relaxed); }

private:
    std::atomic<T> m_value;
};
