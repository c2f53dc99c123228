/*
 * Runs posted tasks through one work queue and counts those waiting or running.
 */
#include "project/projecttaskpool.h"

#include "foundation/debuglog.h"

#include <string>

ProjectTaskPool::ProjectTaskPool()
    : m_tasks("project tasks", [](std::function<void()> &task) { task(); },
              [](const std::function<void()> &, const char *what) {
                  WriteDebugLog(what ? std::string("Project task failed: ") + what : "Project task failed");
              })
{
}

ProjectTaskPool::~ProjectTaskPool()
{
    // Stopped explicitly because m_pending is destroyed before m_tasks, and a running task still
    // lowers it.
    m_tasks.stop();
}

void ProjectTaskPool::start(std::function<void()> task)
{
    if (!task) return;
    // The worker starts with the first task: no idle thread in programs that never load.
    m_tasks.start();
    // Raised before posting, so a quick worker cannot lower it first.
    ++m_pending;
    m_tasks.post([this, task = std::move(task)] {
        // The destructor lowers the count even when the task throws.
        struct Done
        {
            std::atomic<int> &pending;
            ~Done() { --pending; }
        } done{m_pending};
        task();
    });
}

ProjectTaskPool &projectTaskPool()
{
    static ProjectTaskPool pool;
    return pool;
}
