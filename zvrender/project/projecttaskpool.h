#pragma once

#include "foundation/workqueue.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Project loads, saves and packaging run on a worker of their own, one task at a time, so
// that the render loops and short tasks of the global pool never hold them up (and one
// load never overlaps another: they share the process-wide library and project folder).
// The hand-over uses standard primitives, so that the sanitizers see it.
class ProjectTaskPool
{
public:
    ProjectTaskPool();
    ~ProjectTaskPool(); // drops queued tasks and waits for the running one
    ProjectTaskPool(const ProjectTaskPool &) = delete;
    ProjectTaskPool &operator=(const ProjectTaskPool &) = delete;

    void start(std::function<void()> task);
    int maxThreadCount() const { return 1; }
    // While a load, save or packaging waits or runs. Any thread.
    bool isBusy() const { return m_pending.load() > 0; }

private:
    WorkQueue<std::function<void()>> m_tasks;
    std::atomic<int> m_pending{0};
};

ProjectTaskPool &projectTaskPool();

// Queues the task on that pool; the future gives its result (or its exception).
template <typename F> std::future<std::invoke_result_t<F>> runProjectTask(F task)
{
    using Result = std::invoke_result_t<F>;
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    projectTaskPool().start([packaged] { (*packaged)(); });
    return result;
}
