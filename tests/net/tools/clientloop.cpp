/*
 * Runs many connections on one thread around an epoll set. Each turn asks tick how long it may
 * sleep, waits that long or until an event comes, and passes events to the connection whose
 * pointer they carry. An eventfd in the same set lets another thread end the wait early, which
 * stop() uses.
 */
#include "clientloop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

ClientLoop::ClientLoop() : m_epoll(epoll_create1(EPOLL_CLOEXEC)), m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr; // the wake-up
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wakeFd, &event);
}

ClientLoop::~ClientLoop()
{
    stop();
    join();
    // After the join nothing uses the connections, and they must go before m_epoll, from which
    // they remove their sockets.
    m_connections.clear();
    ::close(m_wakeFd);
    ::close(m_epoll);
}

BenchConnection &ClientLoop::add(std::unique_ptr<BenchConnection> connection)
{
    m_connections.push_back(std::move(connection));
    return *m_connections.back();
}

void ClientLoop::start()
{
    m_thread = std::thread([this] { run(); });
}

void ClientLoop::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void ClientLoop::stop()
{
    m_stop = true;
    wake();
}

void ClientLoop::join()
{
    if (m_thread.joinable()) m_thread.join();
}

void ClientLoop::run()
{
    epoll_event events[256];
    bool fineWait = true;
    while (!m_stop) {
        // Never longer than a moment, so that a stop from any thread is seen.
        constexpr int64_t kLongestUs = 50000;
        const int64_t tickWait = tick ? tick() : -1;
        const int64_t waitUs = tickWait < 0 ? kLongestUs : std::min(tickWait, kLongestUs);
        int count = -1;
        if (fineWait) {
            const timespec timeout{time_t(waitUs / 1000000), long(waitUs % 1000000) * 1000};
            count = epoll_pwait2(m_epoll, events, 256, &timeout, nullptr);
            // A kernel without epoll_pwait2 falls through to epoll_wait in this same turn.
            if (count < 0 && errno == ENOSYS) fineWait = false;
        }
        // Rounded up to milliseconds: 300 us become 1, where 0 would make the loop spin.
        if (!fineWait) count = epoll_wait(m_epoll, events, 256, int((waitUs + 999) / 1000));
        m_turnStartNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        for (int i = 0; i < count; ++i) {
            if (!events[i].data.ptr) {
                // Reading resets the counter; otherwise the eventfd would stay ready and end every
                // wait at once.
                uint64_t value = 0;
                [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &value, sizeof value);
                continue;
            }
            static_cast<BenchConnection *>(events[i].data.ptr)->onEvents(events[i].events);
        }
    }
}
