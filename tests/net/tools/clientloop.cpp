#include "clientloop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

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
    while (!m_stop) {
        const int wait = tick ? tick() : -1;
        // Never longer than a moment, so that a stop from any thread is seen.
        const int count = epoll_wait(m_epoll, events, 256, wait < 0 ? 50 : std::min(wait, 50));
        for (int i = 0; i < count; ++i) {
            if (!events[i].data.ptr) {
                uint64_t value = 0;
                [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &value, sizeof value);
                continue;
            }
            static_cast<BenchConnection *>(events[i].data.ptr)->onEvents(events[i].events);
        }
    }
}
