#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

// A list published to readers on other threads as two slots: the writer (one thread)
// fills the slot readers do not use and flips the index; readers copy the slot the index
// names. Each slot has its own mutex, so a copy still in progress is never overwritten by
// the publish after next. Neither side waits for the other beyond one list copy.
template <typename T> class SnapshotPair
{
public:
    using List = std::list<std::shared_ptr<T>>;

    void publish(const List &list)
    {
        const int next = 1 - m_index.load(std::memory_order_acquire);
        {
            std::lock_guard<std::mutex> lock(m_slotMutex[next]);
            m_slots[next] = list;
        }
        m_index.store(next, std::memory_order_release);
    }

    List read() const
    {
        const int current = m_index.load(std::memory_order_acquire);
        std::lock_guard<std::mutex> lock(m_slotMutex[current]);
        return m_slots[current];
    }

    int index() const { return m_index.load(std::memory_order_acquire); }

private:
    List m_slots[2];
    mutable std::mutex m_slotMutex[2];
    std::atomic<int> m_index{0};
};
