/*
 * Keeps one process-wide list of NDI sources for a callback, and measures a source's picture by
 * receiving a frame. instance starts the runtime and the finder; refreshSources then waits, swaps
 * in a new list and reports it. The callback runs with m_mutex held, so it must not call
 * setSourcesCallback, lastError or refreshSources, which lock the same mutex.
 */
#include "media/ndisourcefinder.h"

#include "platform/ndi/ndifinder.h"
#include "platform/ndi/ndiruntime.h"
#include "platform/ndi/ndireceiver.h"

#include <stdexcept>

namespace {
std::mutex instanceMutex;
std::unique_ptr<NdiSourceFinder> made;
} // namespace

NdiSourceFinder &NdiSourceFinder::instance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (made) return *made;
    // The object stays local until every step has succeeded, so after an exception made is still
    // empty.
    std::unique_ptr<NdiSourceFinder> finder(new NdiSourceFinder);
    if (!ndi::Runtime::initialize()) throw std::runtime_error("Failed to initialize NDI library");
    finder->m_finder = ndi::Finder::create();
    if (!finder->m_finder) {
        finder->m_lastError = "Failed to create NDI finder instance";
        ndi::Runtime::destroy();
        throw std::runtime_error("Failed to initialize NDI library");
    }
    made = std::move(finder);
    return *made;
}

NdiSourceFinder::~NdiSourceFinder()
{
    // The finder is let go before the runtime it works on is shut down.
    m_finder.reset();
    ndi::Runtime::destroy();
}

void NdiSourceFinder::setSourcesCallback(SourcesCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = std::move(callback);
}

std::string NdiSourceFinder::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

void NdiSourceFinder::report()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_callback) m_callback(m_sources);
}

bool NdiSourceFinder::refreshSources()
{
    if (!m_finder) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastError = "Finder instance not initialized";
        return false;
    }
    if (!m_finder->waitForSources(m_waitMs)) {
        // No news within the wait is not a failure: the callback gets the earlier list again.
        report();
        return true;
    }
    std::vector<ndi::SourceInfo> list;
    for (const ndi::Source &source : m_finder->currentSources()) {
        if (source.name.empty()) continue;
        list.push_back(ndi::SourceInfo{source.name, source.url, false});
    }
    {
        // The inner block frees the mutex before report locks it; one thread may not lock a
        // std::mutex twice.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sources = std::move(list);
    }
    report();
    return true;
}

void probeNdiSourceSize(const std::string &url, int timeoutMs, int &width, int &height)
{
    width = height = 0;
    ndi::ReceiverSettings settings;
    settings.source.name = "Temp Source";
    settings.source.url = url;
    settings.colorFormat = ndi::ColorFastest;
    settings.bandwidth = ndi::kBandwidthHighest;
    settings.allowVideoFields = true;
    const std::unique_ptr<ndi::Receiver> receiver = ndi::Receiver::create(settings);
    if (!receiver) return;
    // The limit becomes a number of tries: 2000 ms gives 200, and less than 10 ms gives none,
    // leaving 0 x 0.
    for (int attempt = 0; attempt < timeoutMs / 10; ++attempt) {
        ndi::VideoFrame frame;
        if (receiver->capture(&frame, 10) != ndi::FrameVideo) continue;
        width = frame.xres;
        height = frame.yres;
        receiver->freeVideo(frame);
        break;
    }
}
