/*
 * Runs preview jobs on one background queue shared by the whole process. Both enqueue overloads
 * bind their arguments into a parameterless job and pass it to enqueueJob, the single place that
 * posts to the queue. The constructor starts the queue, and stop, also called by the destructor,
 * ends it.
 */
#include "elements/zvpreviewproducer.h"

#include <stdexcept>
#include <utility>

ZvPreviewProducer &ZvPreviewProducer::instance()
{
    static ZvPreviewProducer producer;
    return producer;
}

ZvPreviewProducer::ZvPreviewProducer()
    : m_jobs(
          "preview producer", [](Job &job) { job(); },
          // A failed job leaves no preview; the element asks again later.
          [](const Job &, const char *) {})
{
    m_jobs.start();
}

ZvPreviewProducer::~ZvPreviewProducer()
{
    stop();
}

void ZvPreviewProducer::enqueue(ScaleFunction function, const std::wstring &source, const std::wstring &target,
                                int width, int height)
{
    // Everything is captured by value, because the job runs on another thread after the caller's
    // strings may be gone.
    enqueueJob([function = std::move(function), source, target, width, height] {
        function(source, target, width, height);
    });
}

void ZvPreviewProducer::enqueue(GrabFunction function, const std::wstring &source, const std::wstring &target,
                                int width, int height, double seconds)
{
    // The bool the grab function returns is dropped here, so a caller learns the outcome only from
    // the target itself.
    enqueueJob([function = std::move(function), source, target, width, height, seconds] {
        function(source, target, width, height, seconds);
    });
}

void ZvPreviewProducer::enqueueJob(Job job)
{
    // A refused post becomes an exception, so a job is not lost silently after stop.
    if (!m_jobs.post(std::move(job))) throw std::runtime_error("ZvPreviewProducer is not initialized");
}

void ZvPreviewProducer::stop()
{
    m_jobs.stop();
}
