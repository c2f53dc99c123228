#pragma once

#include <memory>
#include <mutex>
#include <utility>

// A value one writer publishes to readers on other threads. A reader takes the current
// snapshot, an immutable shared value, and keeps it as long as it uses it; a publish
// meanwhile replaces it for later readers only. Neither side waits for the other beyond
// the copy of one pointer, and the value replaced is released outside the lock.
template <typename T> class Snapshot
{
public:
    using Ptr = std::shared_ptr<const T>;

    Snapshot() : m_current(std::make_shared<const T>()) {}
    explicit Snapshot(T value) : m_current(std::make_shared<const T>(std::move(value))) {}
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

    void publish(T value) { publish(std::make_shared<const T>(std::move(value))); }

    // A null value publishes an empty T.
    void publish(Ptr value)
    {
        if (!value) value = std::make_shared<const T>();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_current.swap(value);
        }
        // value now holds the old snapshot: released here, after the lock.
    }

    Ptr read() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_current;
    }

private:
    mutable std::mutex m_mutex;
    Ptr m_current;
};
