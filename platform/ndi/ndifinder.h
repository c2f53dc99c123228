#pragma once

#include "platform/ndi/ndisocket.h"
#include "platform/ndi/videoframe.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ndi {

// Listens for the announcements of sources and keeps the list of those heard lately.
// Its thread owns the socket; the list is under the mutex.
class Finder
{
public:
    // A source not heard for this long is gone (sources announce every second).
    static constexpr int kForgetMs = 3500;
    // Sources kept at most: announcements come from the network.
    static constexpr size_t kMaxSources = 1000;

    // Null when the announcement port cannot be opened.
    static std::shared_ptr<Finder> create();
    ~Finder();
    Finder(const Finder &) = delete;
    Finder &operator=(const Finder &) = delete;

    // Waits up to timeoutMs for the list to differ from the one last taken; true when it does.
    bool waitForSources(int timeoutMs);
    // The list in the order the sources were first heard; marks it as taken.
    std::vector<Source> currentSources();
    // The address of a source by its name; empty when unknown.
    std::string urlOf(const std::string &name) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        std::string url;
        Clock::time_point lastHeard;
        uint64_t order = 0;
    };

    Finder(FileHandle socket, FileHandle wake);
    void loop();
    void receive();
    void forgetSilent();

    FileHandle m_socket;
    FileHandle m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Entry> m_sources;
    uint64_t m_nextOrder = 0;
    uint64_t m_version = 0;
    uint64_t m_takenVersion = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace ndi
