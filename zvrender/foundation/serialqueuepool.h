#pragma once

#include "foundation/threadhandle.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>

// Threads shared by many serial queues (SerialQueue): each queue's items are handled one
// at a time and in posting order, by whichever thread of the pool takes the queue, and the
// number of threads does not follow the number of queues. A queue with nothing to do holds
// no thread.
//
// Up to steadyThreads threads are made as work comes. Beyond them a queue waits for a
// thread to come free, unless it has waited a whole stall delay while no thread came
// free: the busy threads then wait for something (a player, a join, another queue's
// item), and the pool adds a thread for each queue waiting, up to maxThreads, so that
// items that wait for other queues' items do not wait for ever. A watcher thread, there
// while the pool has workers, looks for such stalls. Threads that find nothing to do for
// idleLimit end.
//
// Lock order: a queue's own lock before the pool's; the pool calls into a queue (serve)
// with no lock of its own held.
class SerialQueuePool
{
public:
    struct Limits
    {
        int steadyThreads = 4;
        int maxThreads = 32;
        std::size_t stackSize = 0; // 0: the system's default
        std::chrono::milliseconds stallDelay{25};
        std::chrono::milliseconds idleLimit{5000};
    };

    // One serial queue as the pool sees it (SerialQueue's shared state).
    class Lane
    {
    public:
        virtual ~Lane() = default;

    private:
        friend class SerialQueuePool;
        // Handles some of the queue's items on the calling thread; true when items are
        // left and the queue wants to be served again (behind the queues waiting now).
        virtual bool serve() = 0;
        std::chrono::steady_clock::time_point m_queuedAt;
    };

    SerialQueuePool(std::string name, Limits limits);
    // Drains the pool first.
    ~SerialQueuePool();
    SerialQueuePool(const SerialQueuePool &) = delete;
    SerialQueuePool &operator=(const SerialQueuePool &) = delete;

    // Queues a lane that has items; a lane is queued once until its serve returns false.
    // Throws std::system_error when the pool has no thread and none can be made (the lane
    // is then not queued).
    void schedule(std::shared_ptr<Lane> lane);

    // Waits until every queued lane has been served empty, then ends and joins every
    // thread; the pool makes threads again for later work. Called on a thread of the pool,
    // it returns at once (it would wait for itself).
    void drain();
    // Drains every pool of the process: a program calls it before it takes down what their
    // items may touch (the application object, the thread-local caches of Qt).
    static void drainAll();

    // Threads of the pool now, the watcher included.
    int threadCount() const;
    // The most threads the pool had at once since it was made.
    int peakThreadCount() const;
    const Limits &limits() const { return m_limits; }
    const std::string &name() const { return m_name; }

private:
    struct Runner
    {
        ThreadHandle thread;
        bool ended = false; // set by the thread as its last use of the pool
    };

    // Under m_mutex. startWorker throws std::system_error when no thread can be made.
    void startWorker();
    void startWatcherIfNeeded();
    int availableWorkers() const { return m_waiting - m_claimed; }
    std::list<Runner> takeEndedRunners();

    void workerLoop(Runner &self);
    void watcherLoop(Runner &self);
    bool serveSafely(Lane &lane);

    const std::string m_name;
    const Limits m_limits;

    mutable std::mutex m_mutex;
    std::condition_variable m_work;    // wakes waiting workers
    std::condition_variable m_watch;   // wakes the watcher
    std::condition_variable m_changed; // a thread ended (drain waits for the last)
    std::deque<std::shared_ptr<Lane>> m_ready;
    std::list<Runner> m_runners;
    int m_endedRunners = 0; // runners whose thread ended, not yet joined
    int m_workers = 0;
    int m_waiting = 0; // workers asleep for want of work
    int m_claimed = 0; // of them, woken for a lane and not yet up
    bool m_watcher = false;
    bool m_ending = false;
    int m_peak = 0;
    std::chrono::steady_clock::time_point m_lastGrowth;
};
