/*
 * Stores time as a pair: a media time and the steady reading at which it held. While running, now
 * adds the steady time passed since; while stopped, it returns the media time alone.
 */
#include "media/zvmediaclock.h"

ZvMediaClock::ZvMediaClock(std::shared_ptr<const MonotonicClock> source)
    : m_source(source ? std::move(source) : MonotonicClock::steady())
{
}

void ZvMediaClock::reset(int64_t us)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anchorUs = us;
    m_anchorSteadyUs = steadyUs();
}

void ZvMediaClock::setRunning(bool running)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (running == m_running) return;
    const int64_t t = steadyUs();
    // Stopping banks the elapsed time: 2000000 plus 500000 us run gives 2500000. Starting only
    // moves the steady side, so the pause is not counted.
    if (!running) m_anchorUs += t - m_anchorSteadyUs;
    m_anchorSteadyUs = t;
    m_running = running;
}

bool ZvMediaClock::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

int64_t ZvMediaClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running ? m_anchorUs + (steadyUs() - m_anchorSteadyUs) : m_anchorUs;
}
