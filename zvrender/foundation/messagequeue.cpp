/*
 * Producers and a reader share one deque under a mutex: a push drops the oldest blocks beyond the
 * bound and wakes one waiter, and a pop takes from the front or gives up.
 */
#include "messagequeue.h"

#include <chrono>
#include <utility>

MessageQueue &MessageQueue::instance()
{
    static MessageQueue queue;
    return queue;
}

void MessageQueue::push(QueuedMessage message)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(std::move(message));
        while (m_records.size() > kMaxRecords) m_records.pop_front();
    }
    m_ready.notify_one();
}

QueuedMessage MessageQueue::pop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_ready.wait_for(lock, std::chrono::milliseconds(16), [this] { return !m_records.empty(); }))
        return QueuedMessage();
    QueuedMessage oldest = std::move(m_records.front());
    m_records.pop_front();
    return oldest;
}

void MessageQueue::waitWhileEmpty(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Testing the flag here lets setListening(false) end this wait early; pop tests only for
    // records.
    m_ready.wait_for(lock, limit, [this] { return !m_records.empty() || !isListening(); });
}

void MessageQueue::setListening(bool on)
{
    m_listening.store(on, std::memory_order_relaxed);
    if (on) return;
    {
        // Taking the mutex after storing the flag means a waiter that saw the old value is already
        // asleep when notify_all comes.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }
    m_ready.notify_all(); // a reader waiting for a record
}

std::size_t MessageQueue::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}
