#pragma once

#include "foundation/workqueue.h"

#include <memory>

class ZvEvent;

// The thread that applies an element's events one at a time, in posting order, outside
// the queue mutex. The queue lives in a block that the thread co-owns, so the element
// may die on its own dispatcher thread (the usual case: queued events own their
// element): the thread is then let go and leaves its loop without touching the element
// again.
class ElementDispatcher
{
public:
    static constexpr size_t kStackSize = 256 * 1024;

    ElementDispatcher();
    ~ElementDispatcher();
    ElementDispatcher(const ElementDispatcher &) = delete;
    ElementDispatcher &operator=(const ElementDispatcher &) = delete;

    // Starts the thread when it is not running. Throws std::system_error when no thread
    // can be made.
    void start();
    // Drops every queued event unapplied and ends the thread: joined from another
    // thread, let go when called on the dispatcher thread itself.
    void stop();
    bool isRunning() const;
    void post(std::shared_ptr<ZvEvent> event);

private:
    WorkQueue<std::shared_ptr<ZvEvent>> m_queue;
};
