#include "elements/zvpreviewproducer.h"

#include <stdexcept>
#include <utility>

ZvPreviewProducer &ZvPreviewProducer::instance()
{
    static ZvPreviewProducer producer;
    return producer;
}

ZvPreviewProducer::ZvPreviewProducer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running.store(true);
    m_worker = std::thread(&ZvPreviewProducer::workerLoop, this);
}

ZvPreviewProducer::~ZvPreviewProducer()
{
    stop();
}

void ZvPreviewProducer::enqueue(ScaleFunction function, const std::wstring &source, const std::wstring &target,
                                int width, int height)
{
    enqueueJob([function = std::move(function), source, target, width, height] {
        function(source, target, width, height);
    });
}

void ZvPreviewProducer::enqueue(GrabFunction function, const std::wstring &source, const std::wstring &target,
                                int width, int height, double seconds)
{
    enqueueJob([function = std::move(function), source, target, width, height, seconds] {
        function(source, target, width, height, seconds);
    });
}

void ZvPreviewProducer::enqueueJob(Job job)
{
    if (!m_running.load()) throw std::runtime_error("ZvPreviewProducer is not initialized");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_condition.notify_one();
}

void ZvPreviewProducer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running.load()) return;
        m_running.store(false);
    }
    m_condition.notify_all();
    if (m_worker.joinable()) m_worker.join();
    std::deque<Job> discarded;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        discarded.swap(m_jobs);
    }
}

void ZvPreviewProducer::workerLoop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_condition.wait(lock, [this] { return !m_jobs.empty() || !m_running.load(); });
            if (!m_running.load()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (...) {
            // A failed job leaves no preview; the element asks again later.
        }
    }
}
