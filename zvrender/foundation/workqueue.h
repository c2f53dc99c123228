#pragma once

#include "foundation/workerthread.h"

#include <deque>

// Hands one item to a queue's handler; an exception is reported with its item (or, with
// no report, under the queue's name) and goes no further.
template <typename Item, typename Handler, typename ErrorReport>
void handleQueuedItem(Item &item, const Handler &handler, const ErrorReport &report, const std::string &name)
{
    try {
        handler(item);
    } catch (const std::exception &e) {
        report ? report(item, e.what()) : reportWorkerError(name, e.what());
    } catch (...) {
        report ? report(item, nullptr) : reportWorkerError(name, nullptr);
    }
}

// A worker that handles posted items one at a time, in posting order, outside the queue's
// mutex. An item is released before the next is taken, so an item that owns the queue's
// owner may end it on the worker (see WorkerThread). An exception from the handler is
// reported with its item and the worker goes on with the next.
//
// Lock order: as WorkerThread; the handler runs with no lock of the queue held.
template <typename Item> class WorkQueue
{
public:
    using Handler = std::function<void(Item &)>;
    using ErrorReport = std::function<void(const Item &, const char *what)>;

    WorkQueue(std::string name, Handler handler, ErrorReport report = nullptr, std::size_t stackSize = 0)
        : m_worker(std::move(name)), m_handler(std::move(handler)), m_report(std::move(report)),
          m_stackSize(stackSize)
    {
    }
    ~WorkQueue() { stop(); }
    WorkQueue(const WorkQueue &) = delete;
    WorkQueue &operator=(const WorkQueue &) = delete;

    // Starts the thread over an empty queue; false when it runs already.
    bool start()
    {
        return m_worker.start([handler = m_handler, report = m_report, name = m_worker.name()](State &state) {
            run(state, handler, report, name);
        }, m_stackSize);
    }

    // Queues the item; false when the queue is not running (a stopped queue keeps the
    // item unhandled until it starts again or is destroyed; before the first start it is
    // dropped).
    bool post(Item item)
    {
        const std::shared_ptr<State> state = m_worker.state();
        if (!state) return false;
        bool running;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            running = !state->stopping();
            state->items.push_back(std::move(item));
        }
        state->wake.notify_one();
        return running;
    }

    // Ends the thread after the item in hand. Returns the items never handled, for the
    // caller to release outside its own locks.
    std::deque<Item> stop(const std::function<void()> &underLock = nullptr)
    {
        std::deque<Item> left;
        m_worker.stop([&](State &state) {
            left.swap(state.items);
            if (underLock) underLock();
        });
        return left;
    }

    bool isRunning() const { return m_worker.isRunning(); }

private:
    struct State : WorkerState
    {
        std::deque<Item> items;
    };

    static void run(State &state, const Handler &handler, const ErrorReport &report, const std::string &name)
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        while (state.waitUntil(lock, [&] { return !state.items.empty(); })) {
            {
                Item item = std::move(state.items.front());
                state.items.pop_front();
                lock.unlock();
                handleQueuedItem(item, handler, report, name);
            } // the item is released here, outside the lock: it may hold the queue's owner
            lock.lock();
        }
    }

    WorkerThread<State> m_worker;
    const Handler m_handler;
    const ErrorReport m_report;
    const std::size_t m_stackSize;
};
