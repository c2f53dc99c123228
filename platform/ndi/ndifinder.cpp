/*
 * Keeps a list of announced sources up to date on a thread of its own. The thread polls the
 * socket, applies each datagram to the list and drops sources that went silent. Every visible
 * change raises m_version and wakes waiters; currentSources records the version it returned, and
 * waitForSources compares the two. The list, the versions and the stop flag are shared under
 * m_mutex.
 */
#include "platform/ndi/ndifinder.h"

#include "platform/ndi/announcement.h"
#include "platform/ndi/ndiruntime.h"

#include <algorithm>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

namespace ndi {

std::shared_ptr<Finder> Finder::create()
{
    FileHandle socket = net::udpSocket(Runtime::discoveryPort());
    FileHandle wake = net::wakeEvent();
    if (!socket.valid() || !wake.valid()) return nullptr;
    return std::shared_ptr<Finder>(new Finder(std::move(socket), std::move(wake)));
}

// The thread starts in the body, when all the members it uses are ready.
Finder::Finder(FileHandle socket, FileHandle wake) : m_socket(std::move(socket)), m_wake(std::move(wake))
{
    m_thread = std::thread([this] { loop(); });
}

// The flag is set before the wake, so the loop finds it when poll returns. The join must finish
// before the members are destroyed, since the thread uses them.
Finder::~Finder()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    net::signalWake(m_wake.fd());
    m_changed.notify_all();
    m_thread.join();
}

void Finder::loop()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) return;
        }
        pollfd fds[2] = {{m_socket.fd(), POLLIN, 0}, {m_wake.fd(), POLLIN, 0}};
        // The timeout of 250 ms lets silent sources be dropped even when no datagram arrives.
        if (::poll(fds, 2, 250) > 0) {
            if (fds[1].revents) net::drainWake(m_wake.fd());
            if (fds[0].revents & POLLIN) receive();
        }
        forgetSilent();
    }
}

void Finder::receive()
{
    // At most 64 datagrams per call, so steady traffic cannot keep the loop from the stop flag and
    // forgetSilent.
    for (int i = 0; i < 64; ++i) {
        // One byte more than the longest announcement: a longer datagram is cut to 266 bytes and
        // decode refuses it, instead of it being cut to a size that could pass.
        uint8_t datagram[Announcement::kMaxSize + 1];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t size = ::recvfrom(m_socket.fd(), datagram, sizeof datagram, 0,
                                        reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (size < 0) return;
        const uint32_t address = ntohl(from.sin_addr.s_addr);
        // Without LAN discovery only this computer's sources count.
        if (!Runtime::lanDiscovery() && (address >> 24) != 127) continue;
        Announcement heard;
        if (!Announcement::decode(datagram, size_t(size), heard)) continue;
        const std::string url = net::makeUrl(address, heard.port);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sources.find(heard.name);
        if (heard.kind == Announcement::Gone) {
            // A goodbye counts only from the address listed, so another sender using the same name
            // does not remove the entry.
            if (found != m_sources.end() && found->second.url == url) {
                m_sources.erase(found);
                ++m_version;
                m_changed.notify_all();
            }
            continue;
        }
        if (found == m_sources.end()) {
            // A full list turns away new names only; known sources are still refreshed.
            if (m_sources.size() >= kMaxSources) continue;
            m_sources[heard.name] = Entry{url, Clock::now(), m_nextOrder++};
            ++m_version;
            m_changed.notify_all();
        } else {
            // A repeated announcement only renews the time. It does not raise the version, or
            // waiters would wake for an unchanged list.
            found->second.lastHeard = Clock::now();
            if (found->second.url != url) {
                // A source that moved keeps its order number, and so its place in the list.
                found->second.url = url;
                ++m_version;
                m_changed.notify_all();
            }
        }
    }
}

void Finder::forgetSilent()
{
    const auto limit = Clock::now() - std::chrono::milliseconds(kForgetMs);
    std::lock_guard<std::mutex> lock(m_mutex);
    bool changed = false;
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        if (it->second.lastHeard < limit) {
            it = m_sources.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) {
        ++m_version;
        m_changed.notify_all();
    }
}

// Comparing versions means a change made before the call counts too, and the wait ends at once. A
// negative timeout is taken as 0, and stopping gives false.
bool Finder::waitForSources(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                              [this] { return m_stopping || m_version != m_takenVersion; }) &&
           !m_stopping;
}

std::vector<Source> Finder::currentSources()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded under the same lock as the copy, so a later change always counts as new. The finder
    // has one such mark, shared by all callers.
    m_takenVersion = m_version;
    std::vector<std::pair<uint64_t, Source>> ordered;
    for (const auto &entry : m_sources) ordered.push_back({entry.second.order, Source{entry.first, entry.second.url}});
    // The map is sorted by name, so the order of first hearing has to be restored.
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Source> list;
    for (auto &item : ordered) list.push_back(std::move(item.second));
    return list;
}

std::string Finder::urlOf(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_sources.find(name);
    return found == m_sources.end() ? std::string() : found->second.url;
}

} // namespace ndi
