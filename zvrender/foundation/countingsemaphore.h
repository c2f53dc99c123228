#pragma once

#include <condition_variable>
#include <mutex>

// A permit count behind a mutex and a condition variable. release() does not cap the count.
class CountingSemaphore
{
public:
    explicit CountingSemaphore(int permits) : m_permits(permits) {}

    void acquire()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_permits >= 1; });
        --m_permits;
    }

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_permits;
        }
        m_condition.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    int m_permits;
};

// Holds one permit for a scope.
class SemaphorePermit
{
public:
    explicit SemaphorePermit(CountingSemaphore &s) : m_semaphore(s) { m_semaphore.acquire(); }
    ~SemaphorePermit() { m_semaphore.release(); }
    SemaphorePermit(const SemaphorePermit &) = delete;
    SemaphorePermit &operator=(const SemaphorePermit &) = delete;

private:
    CountingSemaphore &m_semaphore;
};
