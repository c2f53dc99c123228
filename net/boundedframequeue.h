#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

// A FIFO of frames between two loops that drops its oldest frames when full, so that the
// consumer always works on recent ones; the newest frame is never the one dropped. Push
// and pop hold the mutex only to move one frame.
template <typename Frame> class BoundedFrameQueue
{
public:
    explicit BoundedFrameQueue(std::size_t capacity) : m_capacity(capacity ? capacity : 1) {}

    // Returns how many old frames were dropped to make room.
    std::size_t push(Frame frame)
    {
        std::deque<Frame> dropped; // released outside the lock
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (m_frames.size() >= m_capacity) {
                dropped.push_back(std::move(m_frames.front()));
                m_frames.pop_front();
            }
            m_frames.push_back(std::move(frame));
        }
        return dropped.size();
    }

    // The oldest frame; false when empty.
    bool pop(Frame &frame)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_frames.empty()) return false;
        frame = std::move(m_frames.front());
        m_frames.pop_front();
        return true;
    }

    void clear()
    {
        std::deque<Frame> dropped;
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_frames);
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames.size();
    }
    std::size_t capacity() const { return m_capacity; }

private:
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<Frame> m_frames;
};
