// Threads that write outside log lines and read the login clock while the process ends,
// as network workers still do when the program leaves through exit() with its server
// running. The ending thread waits in a handler registered before any of them started
// until every writer has written some more lines after the destructors of the statics
// made meanwhile: those must not take the log or the clock away.
//
//   velamor_log_at_exit
//
// Exits 0 when the writers got their lines written; 3 when they stalled.
#include "net/outsidelog.h"
#include "net/zvloginthrottle.h"

#include <QHostAddress>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

constexpr int kWriters = 2;
constexpr int kLinesAfterExit = 200;
constexpr auto kPatience = std::chrono::seconds(60);

std::atomic<long> written[kWriters];

void waitForWritersAfterExit()
{
    long before[kWriters];
    for (int i = 0; i < kWriters; ++i) before[i] = written[i].load();
    const auto until = std::chrono::steady_clock::now() + kPatience;
    for (int i = 0; i < kWriters; ++i)
        while (written[i].load() < before[i] + kLinesAfterExit) {
            if (std::chrono::steady_clock::now() > until) {
                std::fputs("the writers stalled at exit\n", stderr);
                _exit(3);
            }
            std::this_thread::yield();
        }
}

} // namespace

int main()
{
    // First: it runs after every destructor of the statics that the writers make.
    std::atexit(waitForWritersAfterExit);
    for (int i = 0; i < kWriters; ++i)
        std::thread([i] {
            ZvLoginThrottle throttle;
            const ZvPeer peer{QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 1)), quint64(i + 1)};
            for (;;) {
                OutsideLog::info("at exit", QStringLiteral("line %1").arg(written[i].load()));
                throttle.waitBefore(peer);
                ++written[i];
            }
        }).detach();
    for (int i = 0; i < kWriters; ++i)
        while (written[i].load() == 0) std::this_thread::yield();
    return 0;
}
