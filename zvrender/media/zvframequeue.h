#pragma once

#include "media/zvvideoframe.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// The decoded pictures waiting for their time, a few at most. An entry without a frame
// marks the end of the stream for its seek generation.
class ZvFrameQueue
{
public:
    struct Item
    {
        ZvVideoFramePtr frame; // empty: end of stream
        int serial = 0;
    };

    explicit ZvFrameQueue(int capacity = 4) : m_capacity(capacity) {}

    // Blocks while full; false when aborted.
    bool push(Item item);
    // The oldest entry without taking it; false when empty.
    bool peek(Item &item) const;
    // The entry after the oldest; false when there is none.
    bool peekNext(Item &item) const;
    void pop();
    // Takes the oldest entry only when it still is this frame (a seek may have cleared the
    // queue since it was peeked); true when taken.
    bool popIf(const ZvVideoFramePtr &frame);
    // Waits up to timeoutMs for an entry; true when one is there.
    bool waitForItem(int timeoutMs);
    void clear();
    void abort();
    void restart();
    bool empty() const;
    // Full, or holding the end of its stream: nothing more to wait for before playing.
    bool isPrimed() const;
    // Wakes a waiter in waitForItem (a state change for the presenter).
    void wake();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_notFull;
    std::condition_variable m_notEmpty;
    std::deque<Item> m_items;
    int m_capacity;
    bool m_aborted = false;
    bool m_woken = false;
};
