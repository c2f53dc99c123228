#include "foundation/serialqueuepool.h"

#include "foundation/log.h"
#include "foundation/workerthread.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The pool whose thread this is, if any: a drain from inside would wait for itself.
thread_local const SerialQueuePool *t_pool = nullptr;

// Every pool of the process, for drainAll. Never destroyed: a pool made or let go while
// statics are taken down at exit still finds the list.
std::mutex &registryMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::vector<SerialQueuePool *> &registry()
{
    static auto *pools = new std::vector<SerialQueuePool *>;
    return *pools;
}

} // namespace

SerialQueuePool::SerialQueuePool(std::string name, Limits limits) : m_name(std::move(name)), m_limits([&] {
    limits.steadyThreads = std::max(1, limits.steadyThreads);
    limits.maxThreads = std::max(limits.steadyThreads, limits.maxThreads);
    return limits;
}())
{
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().push_back(this);
}

SerialQueuePool::~SerialQueuePool()
{
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto &pools = registry();
        pools.erase(std::remove(pools.begin(), pools.end(), this), pools.end());
    }
    drain();
}

void SerialQueuePool::schedule(std::shared_ptr<Lane> lane)
{
    if (!lane) return;
    std::list<Runner> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lane->m_queuedAt = Clock::now();
        m_ready.push_back(std::move(lane));
        if (availableWorkers() > 0) {
            ++m_claimed;
            m_work.notify_one();
        } else if (m_workers < m_limits.steadyThreads) {
            ended.splice(ended.end(), takeEndedRunners());
            try {
                startWorker();
            } catch (...) {
                if (m_workers == 0) {
                    m_ready.pop_back();
                    throw;
                }
                qCWarning(logFoundation, "%s: no thread could be added; the queue waits for a busy one",
                          m_name.c_str());
            }
        } else {
            m_watch.notify_one();
        }
    }
    // Ended threads have only their exit left: joined here, outside the lock.
}

void SerialQueuePool::drain()
{
    if (t_pool == this) return;
    std::list<Runner> runners;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ending = true;
        m_work.notify_all();
        m_watch.notify_all();
        m_changed.wait(lock, [this] { return m_workers == 0 && !m_watcher; });
        runners.swap(m_runners);
        m_ending = false;
    }
    // Every thread has left the pool; the handles join them as they go.
}

void SerialQueuePool::drainAll()
{
    std::vector<SerialQueuePool *> pools;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        pools = registry();
    }
    for (SerialQueuePool *pool : pools) pool->drain();
}

int SerialQueuePool::threadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_workers + (m_watcher ? 1 : 0);
}

int SerialQueuePool::peakThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

void SerialQueuePool::startWorker()
{
    m_runners.emplace_back();
    Runner &runner = m_runners.back();
    try {
        runner.thread.start([this, &runner] { workerLoop(runner); }, m_limits.stackSize);
    } catch (...) {
        m_runners.pop_back();
        throw;
    }
    ++m_workers;
    m_peak = std::max(m_peak, m_workers + (m_watcher ? 1 : 0));
    startWatcherIfNeeded();
}

void SerialQueuePool::startWatcherIfNeeded()
{
    if (m_watcher) return;
    m_runners.emplace_back();
    Runner &runner = m_runners.back();
    try {
        runner.thread.start([this, &runner] { watcherLoop(runner); }, m_limits.stackSize);
    } catch (const std::exception &e) {
        // The steady threads still serve; only blocked items lose their rescue.
        m_runners.pop_back();
        qCWarning(logFoundation, "%s: no watcher thread: %s", m_name.c_str(), e.what());
        return;
    }
    m_watcher = true;
    m_peak = std::max(m_peak, m_workers + 1);
}

std::list<SerialQueuePool::Runner> SerialQueuePool::takeEndedRunners()
{
    std::list<Runner> ended;
    if (m_endedRunners == 0) return ended;
    m_endedRunners = 0;
    for (auto it = m_runners.begin(); it != m_runners.end();) {
        auto next = std::next(it);
        if (it->ended) ended.splice(ended.end(), m_runners, it);
        it = next;
    }
    return ended;
}

bool SerialQueuePool::serveSafely(Lane &lane)
{
    try {
        return lane.serve();
    } catch (const std::exception &e) {
        reportWorkerError(m_name, e.what());
    } catch (...) {
        reportWorkerError(m_name, nullptr);
    }
    return false;
}

void SerialQueuePool::workerLoop(Runner &self)
{
    t_pool = this;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_ready.empty()) {
            std::shared_ptr<Lane> lane = std::move(m_ready.front());
            m_ready.pop_front();
            lock.unlock();
            const bool more = serveSafely(*lane);
            if (!more) lane.reset(); // a lane let go by its queue ends here, outside the lock
            lock.lock();
            if (more) {
                lane->m_queuedAt = Clock::now();
                m_ready.push_back(std::move(lane));
                m_watch.notify_one(); // should this thread block on the next, it waits
            }
            continue;
        }
        if (m_ending) break;
        ++m_waiting;
        const bool idle = m_work.wait_for(lock, m_limits.idleLimit) == std::cv_status::timeout;
        --m_waiting;
        if (m_claimed > 0) --m_claimed;
        if (idle && m_ready.empty()) break;
    }
    --m_workers;
    self.ended = true;
    ++m_endedRunners;
    m_changed.notify_all();
    m_watch.notify_all();
}

void SerialQueuePool::watcherLoop(Runner &self)
{
    t_pool = this;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_workers > 0) {
        if (m_ready.empty()) {
            m_watch.wait(lock);
            continue;
        }
        // A queue that waited a whole stall delay, counted from the last growth too: the
        // threads made then need a moment to take the oldest queues.
        const Clock::time_point due = std::max(m_ready.front()->m_queuedAt, m_lastGrowth) + m_limits.stallDelay;
        if (Clock::now() < due) {
            m_watch.wait_until(lock, due);
            continue;
        }
        if (availableWorkers() > 0) {
            // A queue put back behind others while a worker slept: wake that one.
            ++m_claimed;
            m_work.notify_one();
            m_watch.wait_for(lock, m_limits.stallDelay);
            continue;
        }
        const int wanted = std::min(int(m_ready.size()), m_limits.maxThreads - m_workers);
        if (wanted <= 0) {
            // At the ceiling: queues wait for a thread to come free.
            m_watch.wait_for(lock, m_limits.stallDelay);
            continue;
        }
        m_lastGrowth = Clock::now();
        try {
            for (int i = 0; i < wanted; ++i) startWorker();
        } catch (const std::exception &e) {
            qCWarning(logFoundation, "%s: no thread could be added: %s", m_name.c_str(), e.what());
        }
        // Threads that ended after an earlier stall: joined outside the lock.
        std::list<Runner> ended = takeEndedRunners();
        if (!ended.empty()) {
            lock.unlock();
            ended.clear();
            lock.lock();
        }
    }
    m_watcher = false;
    self.ended = true;
    ++m_endedRunners;
    m_changed.notify_all();
}
