/*
 * Ties a picture worker to its image element and lets its frame clock be jumped or copied from the
 * other canvas. bindElement supplies the path, size and frame count, so it belongs before start.
 * seek and copyTimingFrom change the clock fields under m_timingMutex.
 */
#include "elements/zvimagethread.h"

#include "elements/zvimageelement.h"
#include "foundation/log.h"

#include <string>

namespace {

std::atomic<int> imageThreadCount{0};

} // namespace

ZvImageThread::ZvImageThread() : PictureFileThread("Image", true), m_number(++imageThreadCount) {}

ZvImageThread::~ZvImageThread()
{
    // Done here because once this body ends, virtual calls no longer reach element() and
    // framePosted() of this class.
    shutdown();
}

int ZvImageThread::constructedCount()
{
    return imageThreadCount.load();
}

void ZvImageThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    const auto image = std::dynamic_pointer_cast<ZvImageElement>(element);
    // Held weakly: the element owns its workers, and a strong reference back would keep both alive
    // for good.
    m_element = image;
    if (!element) return;
    setPicturePath(element->getPath());
    setPictureSize(element->getWidth(), element->getHeight());
    m_frameCount.store(image ? image->frames() : 1);
}

std::shared_ptr<ZvElement> ZvImageThread::element() const
{
    return m_element.lock();
}

void ZvImageThread::start()
{
    const bool launching = !isRunning();
    ElementThread::start();
    // One line per picture worker and per picture shown: the debug log keeps them, the
    // terminal of a show with thousands of pictures would scroll with nothing else.
    if (launching) WriteDebugLog("ElementThread " + std::to_string(imageThreadCount.load()) + " start...");
    m_loadReported.store(false);
}

void ZvImageThread::seek(int ms)
{
    bool requested = false;
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        m_elapsed.store(ms);
        restartTimeBase();
        // With frame ends at 100, 200 and 300 ms, seek(250) picks frame 2, while seek(300) wraps
        // to 0 and picks frame 0.
        const int frame = m_clock.frameOfTime(ms);
        if (frame != m_frameIndex.load()) {
            m_requested.fetch_add(1);
            m_frameIndex.store(frame);
            requested = true;
        }
    }
    // Called after the lock is released, so the woken worker does not run straight into a held
    // mutex.
    if (requested) wake();
}

void ZvImageThread::copyTimingFrom(const ZvImageThread &other)
{
    if (&other == this) return;
    int frame, elapsed, produced, requested, delay;
    {
        // The two mutexes are taken one after the other and never together, so two workers copying
        // from each other cannot deadlock.
        std::lock_guard<std::mutex> lock(other.m_timingMutex);
        frame = other.m_frameIndex.load();
        elapsed = other.m_elapsed.load();
        produced = other.m_produced.load();
        requested = other.m_requested.load();
        delay = other.m_frameDelay.load();
    }
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_frameIndex.store(frame);
    m_elapsed.store(elapsed);
    m_produced.store(produced);
    m_requested.store(requested);
    m_frameDelay.store(delay);
    restartTimeBase();
}

void ZvImageThread::framePosted()
{
    // Once a start: an animated picture posts a frame at its own rate.
    if (!m_loadReported.exchange(true)) WriteDebugLog("ZvImageThread::LoadData() completed!");
}
