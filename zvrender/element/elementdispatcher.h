#pragma once

#include "foundation/serialqueue.h"

#include <memory>

class SerialQueuePool;
class ZvEvent;

// Applies an element's events one at a time, in posting order, outside the queue's lock.
// The events of every element share the threads of one pool (pool()): a library of
// thousands of materials that all received events holds a handful of threads, not one
// per element. The queue's state is co-owned by the pool while it is served, so the
// element may die on its own event (the usual case: queued events own their element):
// the stop then returns at once and the pool leaves the state alone.
//
// Lock order: as SerialQueue (the queue's locks, then the pool's).
class ElementDispatcher
{
public:
    ElementDispatcher();
    ~ElementDispatcher();
    ElementDispatcher(const ElementDispatcher &) = delete;
    ElementDispatcher &operator=(const ElementDispatcher &) = delete;

    // The threads that apply every element's events: small stacks, at most a few while
    // events run briskly, more only while events wait (a player, a join, another
    // element's event). Made on first use, never destroyed: an element let go while the
    // program's statics are taken down still finds it.
    static SerialQueuePool &pool();

    // Accepts events from now on.
    void start();
    // Drops every queued event unapplied and waits for the one being applied, if any
    // (not when called from it: an element dying on its own event).
    void stop();
    // Whether events are accepted (started and not stopped).
    bool isRunning() const;
    // Throws std::system_error when the pool can make no thread at all.
    void post(std::shared_ptr<ZvEvent> event);

private:
    SerialQueue<std::shared_ptr<ZvEvent>> m_queue;
};
