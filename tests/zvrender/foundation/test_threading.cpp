// The worker-thread, work-queue, snapshot and relaxed-atomic building blocks every
// background loop uses.
#include "zvrender/foundation/relaxedatomic.h"
#include "zvrender/foundation/snapshot.h"
#include "zvrender/foundation/threadhandle.h"
#include "zvrender/foundation/workerthread.h"
#include "zvrender/foundation/workqueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 30s;

// A gate the test opens once; threads wait at it.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

template <typename F> bool eventually(F condition)
{
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Runs f on another thread and tells whether it returned in time (a hang fails the test
// instead of the suite).
template <typename F> bool returnsInTime(F f)
{
    auto done = std::async(std::launch::async, std::move(f));
    return done.wait_for(kPatience) == std::future_status::ready;
}

} // namespace

TEST(WorkerThread, StopBeforeStartAndTwiceIsHarmless)
{
    WorkerThread<> worker("idle");
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(worker.state(), nullptr);
    worker.stop();
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(worker.nativeHandle(), 0u);
}

TEST(WorkerThread, StopWakesALoopThatIsWaitingOrSleepingAndJoinsIt)
{
    // One body blocks on a condition that never holds, the other sleeps for an hour:
    // stop must end both at once and return only after they left.
    const std::vector<std::function<bool(WorkerState &)>> waits = {
        [](WorkerState &state) {
            std::unique_lock<std::mutex> lock(state.mutex);
            return state.waitUntil(lock, [] { return false; });
        },
        [](WorkerState &state) { return state.sleepFor(std::chrono::hours(1)); },
    };
    for (size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE(i);
        WorkerThread<> worker("waiting");
        std::atomic<bool> entered{false}, left{false}, waitResult{true};
        ASSERT_TRUE(worker.start([&, wait = waits[i]](WorkerState &state) {
            entered = true;
            waitResult = wait(state);
            left = true;
        }));
        EXPECT_FALSE(worker.start([](WorkerState &) {})) << "a second start while running";
        ASSERT_TRUE(eventually([&] { return entered.load(); }));
        EXPECT_TRUE(worker.isRunning());
        EXPECT_NE(worker.nativeHandle(), 0u);
        ASSERT_TRUE(returnsInTime([&] { worker.stop(); }));
        EXPECT_TRUE(left) << "stop returned before the loop left";
        EXPECT_FALSE(waitResult) << "a wait ended by a stop reports stopping";
        EXPECT_FALSE(worker.isRunning());
    }
}

TEST(WorkerThread, ExceptionsLeavingTheBodyAreReportedAndContained)
{
    struct Case
    {
        std::function<void()> thrower;
        bool hasText;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("disk gone"); }, true, "disk gone"},
        {[] { throw 42; }, false, ""},
    };
    for (const Case &c : cases) {
        std::promise<std::pair<bool, std::string>> reported;
        WorkerThread<> worker("throwing", [&](const char *what) {
            reported.set_value({what != nullptr, what ? what : ""});
        });
        ASSERT_TRUE(worker.start([&](WorkerState &) { c.thrower(); }));
        auto result = reported.get_future();
        ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
        const auto report = result.get();
        EXPECT_EQ(report.first, c.hasText);
        EXPECT_EQ(report.second, c.text);
        // The body is over, but the worker counts as running until stopped.
        EXPECT_TRUE(worker.isRunning());
        worker.stop();
    }
}

TEST(WorkerThread, RestartGivesAFreshStateAndPrepareSeesItFirst)
{
    struct Counted : WorkerState
    {
        int value = 0;
    };
    WorkerThread<Counted> worker("restart");
    std::promise<int> first;
    worker.start([&](Counted &state) { first.set_value(state.value); }, 0, [](Counted &state) { state.value = 7; });
    EXPECT_EQ(first.get_future().get(), 7);
    const std::shared_ptr<Counted> old = worker.state();
    worker.stop();
    std::promise<bool> second;
    worker.start([&](Counted &state) {
        std::lock_guard<std::mutex> lock(state.mutex);
        second.set_value(state.stopping());
    });
    EXPECT_FALSE(second.get_future().get());
    EXPECT_NE(worker.state(), old);
    std::lock_guard<std::mutex> lock(old->mutex);
    EXPECT_TRUE(old->stopping());
}

TEST(WorkerThread, AnOwnerDestroyedOnItsOwnWorkerLetsTheThreadGo)
{
    struct Owner
    {
        WorkerThread<> worker{"self-ending"};
    };
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> watch = owner;
    Gate release;
    std::atomic<bool> finished{false};
    owner->worker.start([&, keep = owner](WorkerState &) mutable {
        release.pass();
        keep.reset(); // the last owner: stop() runs on this very thread
        finished = true;
    });
    owner.reset();
    release.open();
    ASSERT_TRUE(eventually([&] { return finished.load(); }));
    EXPECT_TRUE(watch.expired());
}

// A program waits for the threads it let go before it takes down what they may touch on
// their way out.
TEST(WorkerThread, LetGoThreadsAreJoinedAtTheEnd)
{
    struct Owner
    {
        WorkerThread<> worker{"self-ending"};
    };
    auto owner = std::make_shared<Owner>();
    Gate release, leave;
    std::atomic<bool> letGo{false}, finished{false};
    owner->worker.start([&, keep = owner](WorkerState &) mutable {
        release.pass();
        keep.reset();
        letGo = true;
        leave.pass();
        finished = true;
    });
    owner.reset();
    release.open();
    ASSERT_TRUE(eventually([&] { return letGo.load(); }));
    auto joined = std::async(std::launch::async, [] { ThreadHandle::joinLetGoThreads(); });
    EXPECT_EQ(joined.wait_for(50ms), std::future_status::timeout) << "the thread is still inside its body";
    leave.open();
    ASSERT_EQ(joined.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(finished.load());
}

TEST(WorkQueue, HandlesItemsInOrderOneAtATimeAndGoesOnAfterAFailure)
{
    std::vector<int> handled;
    std::vector<std::pair<int, std::string>> failures;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::promise<void> last;
    WorkQueue<int> queue(
        "ordered",
        [&](int &item) {
            if (inside.fetch_add(1) != 0) overlapped = true;
            if (item == 3) {
                inside.fetch_sub(1);
                throw std::runtime_error("three");
            }
            handled.push_back(item);
            inside.fetch_sub(1);
            if (item == 99) last.set_value();
        },
        [&](const int &item, const char *what) { failures.emplace_back(item, what ? what : "?"); });
    EXPECT_FALSE(queue.post(0)) << "before the first start an item is dropped";
    ASSERT_TRUE(queue.start());
    std::vector<int> expected;
    for (int i = 1; i <= 20; ++i) {
        EXPECT_TRUE(queue.post(i));
        if (i != 3) expected.push_back(i);
    }
    queue.post(99);
    expected.push_back(99);
    ASSERT_EQ(last.get_future().wait_for(kPatience), std::future_status::ready);
    queue.stop();
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(failures, (std::vector<std::pair<int, std::string>>{{3, "three"}}));
    EXPECT_FALSE(overlapped);
}

TEST(WorkQueue, StopWhileBusyFinishesTheItemInHandAndHandsBackTheRest)
{
    Gate release;
    std::promise<void> busy;
    std::vector<int> handled;
    WorkQueue<int> queue("busy", [&](int &item) {
        if (item == 1) {
            busy.set_value();
            release.pass();
        }
        handled.push_back(item);
    });
    queue.start();
    for (int i = 1; i <= 3; ++i) queue.post(i);
    busy.get_future().wait();
    auto stopped = std::async(std::launch::async, [&] { return queue.stop(); });
    // The stop is asked for at once; it waits for the item in hand only.
    ASSERT_TRUE(eventually([&] { return !queue.isRunning(); }));
    EXPECT_EQ(stopped.wait_for(0ms), std::future_status::timeout);
    release.open();
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(stopped.get(), (std::deque<int>{2, 3}));
    EXPECT_EQ(handled, std::vector<int>{1});
    EXPECT_FALSE(queue.post(4)) << "a stopped queue takes nothing";
}

TEST(WorkQueue, AnItemHoldingTheOwnerIsReleasedOnTheWorkerWithoutALock)
{
    // The element dispatcher's case: queued events own their element, which owns the queue.
    struct Owner;
    using Item = std::shared_ptr<Owner>;
    struct Owner
    {
        std::atomic<bool> *destroyed;
        WorkQueue<Item> queue{"owned", [](Item &) {}};
        ~Owner() { *destroyed = true; }
    };
    std::atomic<bool> destroyed{false};
    auto owner = std::make_shared<Owner>();
    owner->destroyed = &destroyed;
    owner->queue.start();
    owner->queue.post(owner);
    owner.reset(); // the queued item is now the last owner
    ASSERT_TRUE(eventually([&] { return destroyed.load(); }));
}

TEST(Snapshot, ReadersKeepTheirSnapshotWhileANewOneIsPublished)
{
    Snapshot<std::vector<int>> snapshot;
    EXPECT_TRUE(snapshot.read()->empty());
    snapshot.publish(std::vector<int>{1, 2});
    const Snapshot<std::vector<int>>::Ptr held = snapshot.read();
    const std::weak_ptr<const std::vector<int>> watch = held;
    snapshot.publish(std::vector<int>{3});
    EXPECT_EQ(*held, (std::vector<int>{1, 2})) << "a publish never changes a snapshot in use";
    EXPECT_EQ(*snapshot.read(), std::vector<int>{3});
    EXPECT_FALSE(watch.expired());
    snapshot.publish(Snapshot<std::vector<int>>::Ptr());
    EXPECT_TRUE(snapshot.read()->empty()) << "a null publish reads as empty";
}

TEST(Snapshot, ConcurrentReadersSeeOnlyWholePublications)
{
    // Every publication is n copies of n; a torn or freed one shows at once (and to the
    // sanitizers).
    Snapshot<std::vector<int>> snapshot;
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const auto value = snapshot.read();
                for (int v : *value)
                    if (v != int(value->size())) ++bad;
            }
        });
    }
    for (int n = 1; n <= 300; ++n) snapshot.publish(std::vector<int>(size_t(n), n));
    done = true;
    for (std::thread &t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(snapshot.read()->size(), 300u);
}

TEST(RelaxedAtomic, CompareExchangeHasExactlyOneWinnerAndCountsAreExact)
{
    RelaxedAtomic<bool> taken{false};
    RelaxedAtomic<int> count{0};
    std::atomic<int> winners{0};
    Gate go;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            go.pass();
            bool expected = false;
            if (taken.compare_exchange_strong(expected, true)) ++winners;
            for (int k = 0; k < 1000; ++k) count.fetch_add(1);
        });
    }
    go.open();
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_EQ(count.load(), 4000);
    EXPECT_TRUE(taken.exchange(false));
    const RelaxedAtomic<int> copy = count;
    EXPECT_EQ(int(copy), 4000);
}
