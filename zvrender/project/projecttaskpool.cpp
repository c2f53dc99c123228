#include "project/projecttaskpool.h"

#include "foundation/debuglog.h"

#include <exception>
#include <string>

ProjectTaskPool::~ProjectTaskPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void ProjectTaskPool::start(std::function<void()> task)
{
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return;
        m_tasks.push_back(std::move(task));
        // The worker starts with the first task: no idle thread in programs that never load.
        if (!m_worker.joinable()) m_worker = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void ProjectTaskPool::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_stopping) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        try {
            task();
        } catch (const std::exception &e) {
            WriteDebugLog(std::string("Project task failed: ") + e.what());
        } catch (...) {
            WriteDebugLog("Project task failed");
        }
    }
}

ProjectTaskPool &projectTaskPool()
{
    static ProjectTaskPool pool;
    return pool;
}
