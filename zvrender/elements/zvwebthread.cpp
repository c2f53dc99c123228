#include "elements/zvwebthread.h"

#include "element/zvelement.h"
#include "elements/zvcapturewindow.h"
#include "elements/zvwebelement.h"

#include <algorithm>

ZvWebThread::ZvWebThread() = default;

ZvWebThread::~ZvWebThread()
{
    shutdown();
}

void ZvWebThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = std::dynamic_pointer_cast<ZvWebElement>(element);
}

std::shared_ptr<ZvElement> ZvWebThread::element() const
{
    return m_element.lock();
}

void ZvWebThread::setCaptureWindow(std::shared_ptr<ZvCaptureWindow> window)
{
    {
        std::lock_guard<std::mutex> lock(m_windowMutex);
        m_window = std::move(window);
    }
    // A new window numbers its pictures afresh.
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_requestedPicture.store(0);
}

std::shared_ptr<ZvCaptureWindow> ZvWebThread::captureWindow() const
{
    std::lock_guard<std::mutex> lock(m_windowMutex);
    return m_window;
}

void ZvWebThread::start()
{
    if (!isRunning()) resetCounts();
    ElementThread::start();
}

void ZvWebThread::resetCounts()
{
    m_captures.store(0);
    m_ticks.store(0);
    resetTiming();
}

void ZvWebThread::takeTimingFrom(const ZvWebThread &other)
{
    m_captures.store(other.m_captures.load());
    m_ticks.store(other.m_ticks.load());
    setElapsed(other.elapsed());
}

// Once per scene pass and canvas index. The elapsed time runs while the element plays;
// a capture is asked for only when there is something new to take and 16 ms have
// passed since the last request.
bool ZvWebThread::tick()
{
    const std::shared_ptr<ZvWebElement> owner = m_element.lock();
    if (!owner) return false;
    bool finished = false;
    if (!claimPassAdvance(*owner, finished)) return !finished;
    advanceElapsed(owner->playSettings(canvasIndex())->playMode.load(), kCycleMs);
    m_ticks.fetch_add(1);
    const std::shared_ptr<ZvCaptureWindow> window = captureWindow();
    const uint64_t newest = window ? window->newestNumber() : 0;
    bool request = false;
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        const int64_t now = m_time->nowUs();
        if (newest > m_requestedPicture.load() && (!m_anyRequest || now - m_lastRequestUs >= kCaptureIntervalUs)) {
            m_lastRequestUs = now;
            m_anyRequest = true;
            m_requestedPicture.store(newest);
            request = true;
        }
    }
    if (request) {
        m_captureRequests.fetch_add(1);
        wake();
    }
    return true;
}

// Sleeps without a time-out until a pass asks for a capture or the thread is halted,
// started or stopped; a halt resets the timing and the counts.
void ZvWebThread::LoadData()
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return;
    bool lastHalted = true;
    int lastStop = m_stops.load();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            const bool go = state->waitUntil(lock, [&] {
                return countIdle(m_captureRequests.load() != m_served || m_halted.load() != lastHalted ||
                                 m_stops.load() != lastStop);
            });
            if (!go) return;
        }
        lastHalted = m_halted.load();
        lastStop = m_stops.load();
        const int requests = m_captureRequests.load();
        const bool asked = requests != m_served;
        m_served = requests;
        if (lastHalted) {
            resetCounts();
            continue;
        }
        if (asked && m_counting.load()) captureOnce();
    }
}

void ZvWebThread::captureOnce()
{
    const std::shared_ptr<ZvCaptureWindow> window = captureWindow();
    if (!window) return;
    const ZvWindowCaptureD3D::CaptureResult result = m_capturer.captureWindow(window);
    if (!result.ok) return;
    postFrame(result.picture, 1);
    m_captures.fetch_add(1);
}
