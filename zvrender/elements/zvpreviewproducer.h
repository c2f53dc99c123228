#pragma once

#include "foundation/workqueue.h"

#include <functional>
#include <string>

// The process-wide maker of reduced preview pictures: one background thread runs the
// queued jobs one at a time, in the order they were queued.
class ZvPreviewProducer
{
public:
    using Job = std::function<void()>;
    using ScaleFunction = std::function<void(const std::wstring &, const std::wstring &, int, int)>;
    using GrabFunction = std::function<bool(const std::wstring &, const std::wstring &, int, int, double)>;

    // Made and started on first use; stopped at process exit.
    static ZvPreviewProducer &instance();
    ~ZvPreviewProducer();
    ZvPreviewProducer(const ZvPreviewProducer &) = delete;
    ZvPreviewProducer &operator=(const ZvPreviewProducer &) = delete;

    // Queues function(source, target, width, height). Throws std::runtime_error
    // "ZvPreviewProducer is not initialized" when stopped.
    void enqueue(ScaleFunction function, const std::wstring &source, const std::wstring &target, int width,
                 int height);
    // Queues function(source, target, width, height, seconds).
    void enqueue(GrabFunction function, const std::wstring &source, const std::wstring &target, int width,
                 int height, double seconds);
    // Queues any job that owns what it needs.
    void enqueueJob(Job job);

    // Lets a running job finish, discards the queued ones and ends the thread; for good.
    void stop();
    bool isRunning() const { return m_jobs.isRunning(); }

private:
    ZvPreviewProducer();

    WorkQueue<Job> m_jobs;
};
