// The preview producer: one background thread, jobs in queue order, failures swallowed,
// queued jobs discarded at stop.
#include "zvrender/elements/zvpreviewproducer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// Failing jobs sit between two recording ones, so the second record can only appear if the worker
// outlives both failures. The last job fulfils the promise, which tells the test that the queue
// has been worked through.
TEST(ZvPreviewProducer, RunsJobsInQueueOrderAndSurvivesFailures)
{
    ZvPreviewProducer &producer = ZvPreviewProducer::instance();
    ASSERT_TRUE(producer.isRunning());
    std::mutex mutex;
    std::vector<std::wstring> done;
    std::thread::id worker;
    std::promise<void> finished;
    const auto record = [&](const std::wstring &source, const std::wstring &target, int width, int height) {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(width, 1920);
        EXPECT_EQ(height, 1080);
        // A default-constructed id stands for no thread, so the first recording job stores its own
        // id and the second is compared with it.
        if (worker == std::thread::id()) worker = std::this_thread::get_id();
        EXPECT_EQ(worker, std::this_thread::get_id()); // one thread for all
        done.push_back(source + L">" + target);
    };
    producer.enqueue(record, L"a.png", L"pa.png", 1920, 1080);
    producer.enqueue([](const std::wstring &, const std::wstring &, int, int) { throw std::runtime_error("hook"); },
                     L"x", L"y", 1920, 1080);
    producer.enqueue(ZvPreviewProducer::ScaleFunction(), L"x", L"y", 1920, 1080); // empty callable
    producer.enqueue(record, L"b.png", L"pb.png", 1920, 1080);
    producer.enqueue(
        [&](const std::wstring &, const std::wstring &, int, int, double seconds) {
            EXPECT_EQ(seconds, 0.0);
            finished.set_value();
            return true;
        },
        L"v.mp4", L"pv.png", 1920, 1080, 0.0);
    // Jobs run one after another in queue order, so once the last one has signalled, both records
    // are in the list. The limit turns a stuck worker into a failure instead of a hang.
    ASSERT_EQ(finished.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(done, (std::vector<std::wstring>{L"a.png>pa.png", L"b.png>pb.png"}));
    EXPECT_NE(worker, std::this_thread::get_id());
}

namespace {

// The first job holds the worker on a condition variable, which keeps the three counting jobs
// queued behind it when stop() is called.
void stopFinishesTheRunningJobAndDiscardsTheQueue()
{
    ZvPreviewProducer &producer = ZvPreviewProducer::instance();
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, release = false;
    int ran = 0;
    producer.enqueueJob([&] {
        std::unique_lock<std::mutex> lock(mutex);
        started = true;
        changed.notify_all();
        // Waiting gives up the mutex, so this thread can see started and the releaser can set
        // release.
        changed.wait(lock, [&] { return release; });
        ++ran;
    });
    for (int i = 0; i < 3; ++i)
        producer.enqueueJob([&] {
            std::lock_guard<std::mutex> lock(mutex);
            ++ran;
        });
    {
        // Without this wait, stop() could come before the worker has taken the first job, and ran
        // could stay 0.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return started; }));
    }
    // stop() blocks this thread until the held job ends, so another thread must release it. The
    // delay lets stop() begin first; released earlier, the worker could go on to the counting jobs
    // and ran could reach 4.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        changed.notify_all();
    });
    producer.stop(); // waits for the running job
    releaser.join();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(producer.isRunning());
    try {
        producer.enqueueJob([] {});
        FAIL() << "queued while stopped";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "ZvPreviewProducer is not initialized");
    }
    producer.stop(); // a second stop does nothing
}

} // namespace

// Stopping ends the process's producer for good, which later tests of this program
// need: the body runs in a fresh copy of the program.
TEST(ZvPreviewProducer, StopFinishesTheRunningJobAndDiscardsTheQueue)
{
    // This style starts the program anew for the child, where a plain fork would carry over only
    // the calling thread and not the producer's worker.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations in the child do not reach the parent by themselves, so they are passed
    // on as exit code 1.
    EXPECT_EXIT(
        {
            stopFinishesTheRunningJobAndDiscardsTheQueue();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
