#pragma once

#include "foundation/serialqueuepool.h"
#include "foundation/workqueue.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Posted items handled one at a time, in posting order, outside the queue's lock, by the
// threads of a SerialQueuePool: the queue holds a thread only while it has items. Its
// state is a block that the pool co-owns while it serves it, so the queue's owner may die
// on the queue's own item (an item that owns the owner): the stop then returns at once and
// the pool leaves the block alone afterwards. An exception from the handler is reported
// with its item and the queue goes on with the next.
//
// Lock order: the control lock (the state block against start and stop), then the
// block's lock, then the pool's. The handler runs with none of them held.
template <typename Item> class SerialQueue
{
public:
    using Handler = std::function<void(Item &)>;
    using ErrorReport = std::function<void(const Item &, const char *what)>;

    // What a stop found.
    struct Stopped
    {
        std::deque<Item> left; // never handled; for the caller to release outside its locks
        bool busy = false;     // items were waiting, or one was in hand
    };

    // name: what the pool's reports call the queue's failures when report is null.
    SerialQueue(SerialQueuePool &pool, std::string name, Handler handler, ErrorReport report = nullptr)
        : m_pool(pool), m_name(std::move(name)), m_handler(std::move(handler)), m_report(std::move(report))
    {
    }
    ~SerialQueue() { stop(); }
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Accepts items from now on (again after a stop).
    void start()
    {
        std::lock_guard<std::mutex> control(m_control);
        m_accepting = true;
    }

    // Queues the item; false when the queue is not accepting (the item is dropped).
    // Throws std::system_error when the pool can make no thread (the item stays queued
    // for the next post).
    bool post(Item item)
    {
        std::shared_ptr<State> state;
        {
            std::lock_guard<std::mutex> control(m_control);
            if (!m_accepting) return false;
            // Made by the first item: a queue that never receives one costs no block.
            if (!m_state) m_state = std::make_shared<State>(m_name, m_handler, m_report);
            state = m_state;
        }
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->stopped) return false;
            state->items.push_back(std::move(item));
            if (state->scheduled) return true;
            state->scheduled = true;
        }
        try {
            m_pool.schedule(state);
        } catch (...) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->scheduled = false;
            throw;
        }
        return true;
    }

    // Stops accepting, takes the items not yet handled and waits for the one in hand, if
    // any; on the thread that handles it (an owner dying on its own item) it does not wait.
    // beforeWait runs, without locks, when the stop finds the queue busy.
    Stopped stop(const std::function<void()> &beforeWait = nullptr)
    {
        Stopped result;
        std::shared_ptr<State> state;
        {
            std::lock_guard<std::mutex> control(m_control);
            m_accepting = false;
            state.swap(m_state);
        }
        if (!state) return result;
        std::unique_lock<std::mutex> lock(state->mutex);
        state->stopped = true;
        result.left.swap(state->items);
        const bool waits = state->inHand && state->handler != std::this_thread::get_id();
        result.busy = !result.left.empty() || state->inHand;
        if (result.busy && beforeWait) {
            lock.unlock();
            beforeWait();
            lock.lock();
        }
        if (waits) state->handed.wait(lock, [&] { return !state->inHand; });
        return result;
    }

    bool isRunning() const
    {
        std::lock_guard<std::mutex> control(m_control);
        return m_accepting;
    }

private:
    // Items handled per turn before the queue steps behind the others waiting.
    static constexpr int kTurn = 32;

    struct State : SerialQueuePool::Lane
    {
        State(const std::string &name, const Handler &handler, const ErrorReport &report)
            : name(name), handle(handler), report(report)
        {
        }

        bool serve() override
        {
            std::unique_lock<std::mutex> lock(mutex);
            for (int turn = 0; turn < kTurn; ++turn) {
                if (stopped || items.empty()) break;
                {
                    Item item = std::move(items.front());
                    items.pop_front();
                    inHand = true;
                    handler = std::this_thread::get_id();
                    lock.unlock();
                    handleQueuedItem(item, handle, report, name);
                } // the item is released here, outside the lock: it may hold the queue's owner
                lock.lock();
                inHand = false;
                handler = std::thread::id();
                handed.notify_all();
            }
            if (!stopped && !items.empty()) return true;
            scheduled = false;
            return false;
        }

        const std::string name;
        const Handler handle;
        const ErrorReport report;
        std::mutex mutex;
        std::condition_variable handed; // the item in hand is done
        std::deque<Item> items;
        bool scheduled = false; // queued in the pool or being served
        bool stopped = false;
        bool inHand = false;
        std::thread::id handler; // the thread handling the item in hand
    };

    SerialQueuePool &m_pool;
    const std::string m_name;
    const Handler m_handler;
    const ErrorReport m_report;
    mutable std::mutex m_control;
    bool m_accepting = false;
    std::shared_ptr<State> m_state;
};
