#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Project loads, saves and packaging run on a pool of their own, one task at a time, so
// that the render loops and short tasks of the global pool never hold them up (and one
// load never overlaps another: they share the process-wide library and project folder).
QThreadPool &projectTaskPool();

// Queues the task on that pool; the future gives its result (or its exception).
template <typename F> std::future<std::invoke_result_t<F>> runProjectTask(F task)
{
    using Result = std::invoke_result_t<F>;
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    projectTaskPool().start(QRunnable::create([packaged] { (*packaged)(); }));
    return result;
}
