#pragma once

#include "foundation/workqueue.h"

#include <memory>
#include <mutex>

class ZvEvent;

// The thread that applies an element's events one at a time, in posting order, outside
// the queue mutex. The queue lives in a block that the thread co-owns, so the element
// may die on its own dispatcher thread (the usual case: queued events own their
// element): the thread is then let go and leaves its loop without touching the element
// again.
//
// The thread is made by the first event, not by start: only elements that zones play
// receive events, and a library of thousands of materials must not hold a thread each.
//
// Lock order: m_startMutex, then the queue's own locks.
class ElementDispatcher
{
public:
    static constexpr size_t kStackSize = 256 * 1024;

    ElementDispatcher();
    ~ElementDispatcher();
    ElementDispatcher(const ElementDispatcher &) = delete;
    ElementDispatcher &operator=(const ElementDispatcher &) = delete;

    // Accepts events from now on; the thread starts with the first one.
    void start();
    // Drops every queued event unapplied and ends the thread: joined from another
    // thread, let go when called on the dispatcher thread itself.
    void stop();
    // Whether events are accepted (started and not stopped), thread or not.
    bool isRunning() const;
    // Whether the thread exists now.
    bool hasThread() const;
    // Throws std::system_error when the first event finds that no thread can be made.
    void post(std::shared_ptr<ZvEvent> event);

private:
    mutable std::mutex m_startMutex;
    bool m_accepting = false;
    WorkQueue<std::shared_ptr<ZvEvent>> m_queue;
};
