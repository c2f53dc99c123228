#pragma once

#include "benchconnection.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// One thread that serves many bench connections through one epoll set: the clients of
// a benchmark share a few threads, as a server's would, instead of a thread each.
// Everything of its connections runs in this thread; other threads only wake it.
class ClientLoop
{
public:
    ClientLoop();
    ~ClientLoop();
    ClientLoop(const ClientLoop &) = delete;
    ClientLoop &operator=(const ClientLoop &) = delete;

    // Before start: the connections this loop serves, owned by it.
    BenchConnection &add(std::unique_ptr<BenchConnection> connection);
    std::vector<std::unique_ptr<BenchConnection>> &connections() { return m_connections; }
    int epollFd() const { return m_epoll; }

    // Called on every turn of the loop in its thread; returns how long the loop may
    // sleep, in microseconds, before the next call (-1: until something happens). A
    // paced sender is woken at its due time, not at the next whole millisecond.
    std::function<int64_t()> tick;
    // When the current turn's wait for events ended (steady clock, ns): what the turn
    // handles after it, it handles that much later.
    int64_t turnStartNs() const { return m_turnStartNs; }

    void start();
    // Any thread: the loop turns at once.
    void wake();
    // Any thread: the loop ends after its current turn; join() waits for it.
    void stop();
    void join();

private:
    void run();

    std::vector<std::unique_ptr<BenchConnection>> m_connections;
    int m_epoll = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    int64_t m_turnStartNs = 0;
    std::thread m_thread;
};
