// The end of a network thread: what the thread leaves behind once its joiner goes on.
#include "net/objectthread.h"
#include "tools/heappeak.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <openssl/err.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace {

// Holds a thread in its last steps, after Qt has let its joiner go and before the system
// runs the thread's own clean-ups (the TLS library's among them), until it is opened.
// Never destroyed: the thread still leaves through it after the test has ended.
struct ExitGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool left = false;
};

ExitGate &exitGate()
{
    static auto *gate = new ExitGate;
    return *gate;
}

struct HeldAtExit
{
    ~HeldAtExit()
    {
        ExitGate &gate = exitGate();
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.changed.wait_for(lock, std::chrono::seconds(60), [&] { return gate.open; });
        gate.left = true;
        gate.changed.notify_all();
    }
};

} // namespace

TEST(ObjectThread, WhatTheTlsLibraryKeptForTheThreadIsGivenBackBeforeTheJoinReturns)
{
    // The library keeps each thread's error queue until the thread ends. Given back only
    // by the system's clean-up after Qt's join had returned, it raced the library's own
    // end at the process's exit: the queue was left for the leak check, and the library
    // could be torn down under the leaving thread.
    auto *object = new QObject;
    QThread *thread = startObjectThread(object, "ObjectThreadTest");
    // Beyond the largest size the C library's allocator keeps in a thread's own arena,
    // which its count of what is handed out would not see.
    constexpr std::int64_t kDetail = 40 << 20;
    const std::string detail(std::size_t(kDetail), 'x');
    const std::int64_t before = HeapPeak::allocatedBytes();
    QMetaObject::invokeMethod(
        object,
        [&detail] {
            static thread_local HeldAtExit held;
            (void)held;
            ERR_raise(ERR_LIB_USER, 1);
            ERR_add_error_data(1, detail.c_str());
        },
        Qt::BlockingQueuedConnection);
    ASSERT_GE(HeapPeak::allocatedBytes() - before, kDetail);

    finishObjectThread(object, thread, [] {});
    delete object;
    EXPECT_LT(HeapPeak::allocatedBytes() - before, kDetail / 2);

    ExitGate &gate = exitGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    gate.open = true;
    gate.changed.notify_all();
    EXPECT_TRUE(gate.changed.wait_for(lock, std::chrono::seconds(60), [&] { return gate.left; }));
}
