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
