/*
 * Passes decoded entries from a producer, which push holds back at capacity, to a consumer that
 * can look at the front before taking it. One mutex guards the deque and both flags; m_notFull
 * wakes blocked pushes and m_notEmpty wakes waitForItem. After abort, push and waitForItem return
 * false until restart empties the queue and lifts the flag.
 */
#include "media/zvframequeue.h"

#include <chrono>

bool ZvFrameQueue::push(Item item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notFull.wait(lock, [this] { return m_aborted || int(m_items.size()) < m_capacity; });
    if (m_aborted) return false;
    m_items.push_back(std::move(item));
    m_notEmpty.notify_all();
    return true;
}

bool ZvFrameQueue::peek(Item &item) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_items.empty()) return false;
    item = m_items.front();
    return true;
}

bool ZvFrameQueue::peekNext(Item &item) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_items.size() < 2) return false;
    item = m_items[1];
    return true;
}

void ZvFrameQueue::pop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_items.empty()) m_items.pop_front();
    }
    m_notFull.notify_all();
}

bool ZvFrameQueue::popIf(const ZvVideoFramePtr &frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Comparing and removing under one lock keeps a clear from slipping in between. An empty
        // pointer matches an end entry.
        if (m_items.empty() || m_items.front().frame != frame) return false;
        m_items.pop_front();
    }
    m_notFull.notify_all();
    return true;
}

bool ZvFrameQueue::waitForItem(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notEmpty.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [this] { return m_aborted || m_woken || !m_items.empty(); });
    // Spends the wake even when an entry is there too. A wake sent before the wait began still
    // ends it, because the flag is kept until here.
    m_woken = false;
    return !m_aborted && !m_items.empty();
}

void ZvFrameQueue::clear()
{
    // Outlives the inner block, so the dropped entries are destroyed after the lock is released.
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_items);
    }
    m_notFull.notify_all();
}

void ZvFrameQueue::abort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aborted = true;
    }
    m_notFull.notify_all();
    m_notEmpty.notify_all();
}

void ZvFrameQueue::restart()
{
    clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = false;
    m_woken = false;
}

bool ZvFrameQueue::empty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.empty();
}

bool ZvFrameQueue::isPrimed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int(m_items.size()) >= m_capacity) return true;
    // An end entry counts below capacity too: one picture and an end entry prime a queue of four.
    for (const Item &item : m_items)
        if (!item.frame) return true;
    return false;
}

void ZvFrameQueue::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    m_notEmpty.notify_all();
}
