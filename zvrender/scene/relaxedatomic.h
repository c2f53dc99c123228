#pragma once

#include <atomic>

// A plain value that render loops read while the GUI thread writes it. Relaxed order is
// enough: no such value guards another. Reads and writes look like those of T; a copy
// takes the current value.
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic() : m_value(T()) {}
    RelaxedAtomic(T v) : m_value(v) {}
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

private:
    std::atomic<T> m_value;
};
