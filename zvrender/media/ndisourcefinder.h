#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ndi {
class Finder;

// One source as the finder reports it.
struct SourceInfo
{
    std::string name; // UTF-8
    std::string url;
    bool flag = false;
};
} // namespace ndi

// The process's one finder of NDI sources, behind the NDI search dialog. Its calls come
// from the GUI thread; a refresh blocks it for up to the wait time.
class NdiSourceFinder
{
public:
    using SourcesCallback = std::function<void(const std::vector<ndi::SourceInfo> &)>;
    static constexpr int kWaitMs = 2000;

    // Made on the first call; throws std::runtime_error("Failed to initialize NDI
    // library") when the NDI layer cannot start (the next call tries again).
    static NdiSourceFinder &instance();
    ~NdiSourceFinder();
    NdiSourceFinder(const NdiSourceFinder &) = delete;
    NdiSourceFinder &operator=(const NdiSourceFinder &) = delete;

    void setSourcesCallback(SourcesCallback callback);
    // Waits for news and reports the list to the callback; false with lastError on failure.
    bool refreshSources();
    std::string lastError() const;

private:
    NdiSourceFinder() = default;
    void report();

    std::shared_ptr<ndi::Finder> m_finder;
    mutable std::mutex m_mutex; // held while the callback runs; guards the list, callback and error
    std::vector<ndi::SourceInfo> m_sources;
    SourcesCallback m_callback;
    std::string m_lastError;
    int m_waitMs = kWaitMs;
};

// The picture size of a source: connects for up to timeoutMs (tries of 10 ms); 0 x 0 when
// no picture came.
void probeNdiSourceSize(const std::string &url, int timeoutMs, int &width, int &height);
