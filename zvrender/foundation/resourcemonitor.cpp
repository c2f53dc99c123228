#include "resourcemonitor.h"

#include "platform/systemload.h"

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

std::atomic<int> cpuUsage{0};
std::atomic<int> memoryLoad{0};

namespace {

using namespace std::chrono_literals;

class ResourceMonitor
{
public:
    ~ResourceMonitor() { stop(); }

    void start(std::chrono::milliseconds sampleWait)
    {
        std::lock_guard<std::mutex> control(m_controlMutex);
        if (m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = false;
        }
        m_thread = std::thread([this, sampleWait] { run(sampleWait); });
    }

    void stop()
    {
        std::lock_guard<std::mutex> control(m_controlMutex);
        if (!m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    // True when a stop was asked for, at once rather than after the wait.
    bool waitOrStop(std::chrono::milliseconds duration)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, duration, [this] { return m_stopping; });
    }

    void run(std::chrono::milliseconds sampleWait)
    {
        for (;;) {
            CpuTimes before, after;
            const bool haveBefore = readCpuTimes(before);
            if (!haveBefore) std::cerr << "reading /proc/stat failed" << std::endl;
            if (waitOrStop(sampleWait)) return;
            int percent = 0;
            if (haveBefore && readCpuTimes(after) && cpuPercentBetween(before, after, percent))
                cpuUsage.store(percent);

            if (readMemoryLoad(percent))
                memoryLoad.store(percent);
            else
                std::cerr << "reading /proc/meminfo failed" << std::endl;

            if (waitOrStop(100ms)) return;
        }
    }

    std::mutex m_controlMutex;   // orders start against stop
    std::mutex m_mutex;          // guards m_stopping for the waits
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

ResourceMonitor &monitor()
{
    static ResourceMonitor instance;
    return instance;
}

} // namespace

void startResourceMonitor(std::chrono::milliseconds sampleWait)
{
    monitor().start(sampleWait);
}

void stopResourceMonitor()
{
    monitor().stop();
}
