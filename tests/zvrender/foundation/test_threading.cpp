// The worker-thread, work-queue, serial-queue, snapshot and relaxed-atomic building
// blocks every background loop uses.
#include "zvrender/foundation/picturechanges.h"
#include "zvrender/foundation/relaxedatomic.h"
#include "zvrender/foundation/serialqueue.h"
#include "zvrender/foundation/serialqueuepool.h"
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

// Upper bound for waits that are expected to succeed. A passing test moves on as soon as its
// condition holds, so only a failure costs the full 30 seconds. It is far below the one-hour
// sleeps used further down, so a missed wake-up shows as a failed check.
constexpr auto kPatience = 30s;

// A gate the test opens once; threads wait at it.
class Gate
{
public:
    // Opening is permanent: nothing sets the flag back, so a thread that reaches the gate later
    // walks straight through, and opening a gate with no one waiting is fine.
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        // Notified with the mutex still held, so a waiter cannot return from pass() before open()
        // has finished with the members.
        m_changed.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers both a spurious wake-up and a gate opened before the wait began; a
        // bare wait would block forever in the second case.
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Polls on the calling thread. The condition is tested before the deadline, so one that already
// holds returns true without sleeping, and false means it still did not hold once the patience had
// run out. The steady clock keeps changes of the system time out of the deadline.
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
    // Before the first start there is no state object at all, so callers of state() must be ready
    // for null.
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
        [](WorkerState &state) { return state.sleepUntilNotified(std::chrono::hours(1)); },
        [](WorkerState &state) {
            // Starts from the current count, so no change is pending and only the stop can end
            // this wait before its one-hour deadline.
            return PictureChanges::waitForChange(PictureChanges::count(), state,
                                                 std::chrono::steady_clock::now() + std::chrono::hours(1));
        },
    };
    for (size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE(i);
        WorkerThread<> worker("waiting");
        // waitResult starts as true, the opposite of what is expected, so the later check passes
        // only if the wait itself returned false.
        std::atomic<bool> entered{false}, left{false}, waitResult{true};
        // The wait is copied into the closure while the flags are captured by reference, because
        // the test reads them after the stop.
        ASSERT_TRUE(worker.start([&, wait = waits[i]](WorkerState &state) {
            entered = true;
            waitResult = wait(state);
            left = true;
        }));
        EXPECT_FALSE(worker.start([](WorkerState &) {})) << "a second start while running";
        // The flag is set just before the wait is entered, so the stop may arrive slightly ahead
        // of the wait or during it. Both must end it.
        ASSERT_TRUE(eventually([&] { return entered.load(); }));
        EXPECT_TRUE(worker.isRunning());
        EXPECT_NE(worker.nativeHandle(), 0u);
        ASSERT_TRUE(returnsInTime([&] { worker.stop(); }));
        // Read without polling: left is written as the body's last step, so it must already be
        // true once stop() has joined the thread.
        EXPECT_TRUE(left) << "stop returned before the loop left";
        EXPECT_FALSE(waitResult) << "a wait ended by a stop reports stopping";
        EXPECT_FALSE(worker.isRunning());
    }
}

// A loop that sleeps until something is handed to it: a hand-over made before its sleep
// or while it sleeps, from another thread, ends the sleep at once (an hour otherwise).
TEST(WorkerThread, AHandOverEndsTheSleepOfALoopWaitingForOneWhenEverItCame)
{
    struct Case
    {
        const char *name;
        bool before; // handed over before the sleep began
        std::function<bool(WorkerState &, uint64_t seen)> sleep;
        std::function<void(WorkerState &)> handOver;
    } cases[] = {
        {"notified, then asleep", true, [](WorkerState &s, uint64_t) { return s.sleepUntilNotified(std::chrono::hours(1)); },
         [](WorkerState &s) { s.notify(); }},
        {"asleep, then notified", false,
         [](WorkerState &s, uint64_t) { return s.sleepUntilNotified(std::chrono::hours(1)); },
         [](WorkerState &s) { s.notify(); }},
        {"a picture change, then asleep", true,
         [](WorkerState &s, uint64_t seen) {
             return PictureChanges::waitForChange(seen, s, std::chrono::steady_clock::now() + std::chrono::hours(1));
         },
         [](WorkerState &) { PictureChanges::note(); }},
        {"asleep, then a picture change", false,
         [](WorkerState &s, uint64_t seen) {
             return PictureChanges::waitForChange(seen, s, std::chrono::steady_clock::now() + std::chrono::hours(1));
         },
         [](WorkerState &) { PictureChanges::note(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WorkerThread<> worker("sleeper");
        Gate handedOver;
        std::atomic<bool> asleep{false}, woke{false}, result{false};
        const uint64_t seen = PictureChanges::count(); // before the hand-over, whenever the loop starts
        ASSERT_TRUE(worker.start([&](WorkerState &state) {
            // In the "before" cases the loop is held here until the hand-over is complete, so the
            // sleep begins with the event already past. It can then return early only if the
            // notification was remembered or the count differs from seen.
            if (c.before) handedOver.pass();
            asleep = true;
            result = c.sleep(state, seen);
            woke = true;
        }));
        // Holds its own reference to the state, which the hand-over uses from the test's thread.
        const std::shared_ptr<WorkerState> state = worker.state();
        if (!c.before) {
            // asleep is raised just before the sleep call, so the hand-over can fall into the gap
            // between the two. That moment must not lose it either.
            ASSERT_TRUE(eventually([&] { return asleep.load(); }));
        }
        c.handOver(*state);
        // Opened only after the hand-over, which is what gives the "before" cases their order. In
        // the other cases nobody waits at this gate.
        handedOver.open();
        EXPECT_TRUE(eventually([&] { return woke.load(); })) << "the sleep missed the hand-over";
        EXPECT_TRUE(result) << "a hand-over is no stop";
        worker.stop();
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
        // The reporter receives null when the exception is not a std::exception, as with the
        // thrown 42. The null is turned into an empty text because a std::string must not be built
        // from a null pointer. A promise takes one value, so a second report for the same body
        // would throw here.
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
    // The third argument prepares the new state before the body sees it: value starts at 0, is set
    // to 7 there, and the body must read 7.
    worker.start([&](Counted &state) { first.set_value(state.value); }, 0, [](Counted &state) { state.value = 7; });
    // Waiting for the value also ensures that the body has read the state before the worker is
    // stopped.
    EXPECT_EQ(first.get_future().get(), 7);
    // Keeps the first state alive beyond the restart. Otherwise the new state could be allocated
    // at the same address and the comparison below would mean nothing.
    const std::shared_ptr<Counted> old = worker.state();
    worker.stop();
    std::promise<bool> second;
    worker.start([&](Counted &state) {
        // The stop flag is read under the state's mutex, here and in the check on the old state.
        std::lock_guard<std::mutex> lock(state.mutex);
        second.set_value(state.stopping());
    });
    EXPECT_FALSE(second.get_future().get());
    EXPECT_NE(worker.state(), old);
    std::lock_guard<std::mutex> lock(old->mutex);
    // The old state stays stopped after the restart, so a holder of it can never mistake the new
    // run for its own.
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
    // The closure carries its own reference to the owner, and mutable is needed so that the body
    // can drop it. Everything else is captured by reference and lives in the test.
    owner->worker.start([&, keep = owner](WorkerState &) mutable {
        release.pass();
        keep.reset(); // the last owner: stop() runs on this very thread
        // Runs after the owner and its WorkerThread have been destroyed by the line above, yet
        // still reads the closure. The running body must therefore outlive the object that started
        // it.
        finished = true;
    });
    // Dropped before the gate opens, so the reference inside the closure is certain to be the last
    // one and destruction happens on the worker.
    owner.reset();
    release.open();
    ASSERT_TRUE(eventually([&] { return finished.load(); }));
    // No polling is needed: the reset in the body destroys the owner synchronously, before
    // finished is set.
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
    // Two gates split the body into stages: release lets it drop its owner, and leave then holds
    // it inside the body, so the test can look at a thread that no longer belongs to any worker.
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
    // Joined from a helper thread because the call has to block until the gate below opens; made
    // here, it would keep the test from ever opening it.
    auto joined = std::async(std::launch::async, [] { ThreadHandle::joinLetGoThreads(); });
    EXPECT_EQ(joined.wait_for(50ms), std::future_status::timeout) << "the thread is still inside its body";
    leave.open();
    ASSERT_EQ(joined.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(finished.load());
}

// Work handed to a let-go thread runs on another thread, nobody waits for it there, and
// the end of the program still does.
TEST(ThreadHandle, WorkRunOnALetGoThreadRunsElsewhereAndIsJoinedAtTheEnd)
{
    Gate leave;
    std::atomic<bool> finished{false};
    std::promise<std::thread::id> ranOn;
    // The work refers to locals of this test, so the join further down has to complete before the
    // test returns.
    ThreadHandle::runLetGo([&] {
        ranOn.set_value(std::this_thread::get_id());
        leave.pass();
        finished = true;
    });
    std::future<std::thread::id> where = ranOn.get_future();
    ASSERT_EQ(where.wait_for(kPatience), std::future_status::ready) << "the work never began";
    EXPECT_NE(where.get(), std::this_thread::get_id());
    auto joined = std::async(std::launch::async, [] { ThreadHandle::joinLetGoThreads(); });
    EXPECT_EQ(joined.wait_for(50ms), std::future_status::timeout) << "the work is not over";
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
    // The queue is declared after the containers and flags its handlers write to. Locals are
    // destroyed in reverse order, so those outlive the queue.
    WorkQueue<int> queue(
        "ordered",
        [&](int &item) {
            // fetch_add returns the previous value: 0 means no other item is being handled,
            // anything else means two overlap.
            if (inside.fetch_add(1) != 0) overlapped = true;
            if (item == 3) {
                // Has to come before the throw. Left at 1, the counter would make item 4 look like
                // an overlap.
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
    // 99 marks the end: being posted last, its handling shows that everything before it is done.
    // The expected list is then 1, 2, 4 to 20 and 99, twenty entries.
    queue.post(99);
    expected.push_back(99);
    // Waited for before the stop, because a stop hands queued items back instead of handling them.
    // After the stop the plain vectors can be read without a lock.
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
        // Item 1 reports that it is in hand and then blocks, which pins the queue in a known
        // state: one item being handled, 2 and 3 still queued.
        if (item == 1) {
            busy.set_value();
            release.pass();
        }
        handled.push_back(item);
    });
    queue.start();
    for (int i = 1; i <= 3; ++i) queue.post(i);
    busy.get_future().wait();
    // Stopped from another thread, since the call cannot return until the gate opens and this
    // thread is the one that opens it.
    auto stopped = std::async(std::launch::async, [&] { return queue.stop(); });
    // The stop is asked for at once; it waits for the item in hand only.
    ASSERT_TRUE(eventually([&] { return !queue.isRunning(); }));
    // A zero wait only asks for the current status. The gate is still closed, so a finished stop
    // here would mean it did not wait for item 1.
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
        // The destructor's body runs before the members are destroyed, so the flag is raised while
        // the queue still exists and its own destructor is yet to run on the same thread.
        ~Owner() { *destroyed = true; }
    };
    std::atomic<bool> destroyed{false};
    auto owner = std::make_shared<Owner>();
    // Must be set before the item is posted, because the destructor follows this pointer.
    owner->destroyed = &destroyed;
    owner->queue.start();
    // This closes a cycle: the owner holds the queue, the queue holds the item and the item holds
    // the owner. It is broken only when the queue lets go of the item.
    owner->queue.post(owner);
    owner.reset(); // the queued item is now the last owner
    ASSERT_TRUE(eventually([&] { return destroyed.load(); }));
}

namespace {

// The stall delay is short, so a pool whose threads are all blocked grows within a test's
// patience. The default idle limit is long enough that threads seldom end mid-test; the idle test
// passes its own.
SerialQueuePool::Limits poolLimits(int steady, int most, std::chrono::milliseconds idle = 5s)
{
    SerialQueuePool::Limits limits;
    limits.steadyThreads = steady;
    limits.maxThreads = most;
    limits.stallDelay = 10ms;
    limits.idleLimit = idle;
    return limits;
}

using Task = std::function<void()>;

// A queue whose items are tasks.
struct TaskQueue : SerialQueue<Task>
{
    // Each item is a callable that the handler simply invokes, so tests can post lambdas that run
    // on pool threads. The constructor starts the queue because one that is not started refuses
    // items.
    explicit TaskQueue(SerialQueuePool &pool) : SerialQueue<Task>(pool, "tasks", [](Task &task) { task(); })
    {
        start();
    }
};

} // namespace

TEST(SerialQueue, ManyQueuesKeepTheirOrderOnAFewThreads)
{
    // Two posters fill 400 queues in turns; every queue must see each poster's items in
    // posting order and one at a time, whichever thread serves it.
    constexpr int kQueues = 400, kEach = 25, kPosters = 2;
    SerialQueuePool pool("ordered", poolLimits(3, 6));
    struct Log
    {
        std::vector<std::pair<int, int>> seen; // (poster, sequence)
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
    };
    // Sized once and never grown: the logs contain atomics, which cannot be moved, and the tasks
    // refer to them by index from several threads.
    std::vector<Log> logs(kQueues);
    std::vector<std::unique_ptr<TaskQueue>> queues;
    for (int q = 0; q < kQueues; ++q) queues.push_back(std::make_unique<TaskQueue>(pool));
    std::atomic<int> handled{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                for (int q = 0; q < kQueues; ++q) {
                    // p, q and i are copied because the loops move on before the task runs; the
                    // shared containers are captured by reference.
                    queues[size_t(q)]->post([&, p, q, i] {
                        Log &log = logs[size_t(q)];
                        if (log.inside.fetch_add(1) != 0) log.overlapped = true;
                        // A plain vector without a lock: it relies on the queue running one item
                        // at a time, even when successive items run on different threads.
                        log.seen.emplace_back(p, i);
                        log.inside.fetch_sub(1);
                        // Counted last, so once the total of 400 x 25 x 2 = 20000 is reached every
                        // log entry has been written and the logs can be read here.
                        ++handled;
                    });
                }
            }
        });
    }
    for (std::thread &t : posters) t.join();
    ASSERT_TRUE(eventually([&] { return handled.load() == kQueues * kEach * kPosters; }));
    for (int q = 0; q < kQueues; ++q) {
        const Log &log = logs[size_t(q)];
        ASSERT_EQ(log.seen.size(), size_t(kEach * kPosters));
        // Holds the next sequence number expected from each poster. The posters may interleave
        // freely: (0,0), (1,0), (0,1) passes, while (0,1) arriving first fails because next[0] is
        // still 0.
        std::vector<int> next(kPosters, 0);
        for (const auto &entry : log.seen) {
            ASSERT_EQ(entry.second, next[size_t(entry.first)]) << "queue " << q << " poster " << entry.first;
            ++next[size_t(entry.first)];
        }
        EXPECT_FALSE(log.overlapped) << "queue " << q;
    }
    EXPECT_LE(pool.peakThreadCount(), 6 + 1) << "workers and the watcher, whatever the number of queues";
}

// The deadlock a bounded pool must not have: every steady thread busy with an item that
// waits for an item of another queue, posted after it.
TEST(SerialQueuePool, ItemsWaitingForLaterItemsOfOtherQueuesAreNotLeftWaiting)
{
    constexpr int kWaiting = 6;
    // Two steady threads against six blocking items, with a ceiling of 12. Even with all six
    // waiting and the answer running, seven workers are enough, so the ceiling is never what holds
    // the answer back.
    SerialQueuePool pool("waiting", poolLimits(2, 12));
    std::vector<std::unique_ptr<TaskQueue>> queues;
    // One queue more than there are waiting items; the last, at index kWaiting, carries the
    // answer.
    for (int q = 0; q <= kWaiting; ++q) queues.push_back(std::make_unique<TaskQueue>(pool));
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<int> satisfied{0}, started{0};
    for (int q = 0; q < kWaiting; ++q) {
        queues[size_t(q)]->post([&] {
            ++started;
            // A wait that runs out of patience is not counted, so satisfied reaches 6 only if each
            // waiting item received the answer.
            if (answered.wait_for(kPatience) == std::future_status::ready) ++satisfied;
        });
    }
    // Posted once the steady threads are taken: only an added thread can serve it.
    ASSERT_TRUE(eventually([&] { return started.load() >= 2; }));
    queues[kWaiting]->post([&] { answer.set_value(); });
    ASSERT_TRUE(eventually([&] { return satisfied.load() == kWaiting; }))
        << satisfied.load() << " of " << kWaiting << " waits were answered";
    EXPECT_LE(pool.peakThreadCount(), 12 + 1);
}

TEST(SerialQueuePool, AtTheCeilingQueuesWaitForAThreadToComeFree)
{
    constexpr int kQueues = 7, kCeiling = 3;
    SerialQueuePool pool("ceiling", poolLimits(1, kCeiling));
    std::vector<std::unique_ptr<TaskQueue>> queues;
    Gate gate;
    std::atomic<int> inside{0}, mostInside{0}, done{0};
    for (int q = 0; q < kQueues; ++q) {
        queues.push_back(std::make_unique<TaskQueue>(pool));
        queues.back()->post([&] {
            const int now = ++inside;
            int most = mostInside.load();
            // Raises the recorded maximum without a lock. A failed exchange reloads most: with now
            // at 3 and most at 1, if another thread stores 2 first, the exchange fails, most
            // becomes 2, and the loop tries again because 3 is still greater.
            while (now > most && !mostInside.compare_exchange_weak(most, now)) {
            }
            gate.pass();
            --inside;
            ++done;
        });
    }
    // The pool grows to its ceiling for the blocked items, and no further.
    ASSERT_TRUE(eventually([&] { return inside.load() == kCeiling; }));
    EXPECT_EQ(pool.threadCount(), kCeiling + 1) << "the workers and the watcher";
    gate.open();
    ASSERT_TRUE(eventually([&] { return done.load() == kQueues; }));
    // Checked again after all seven are done: the four later items ran on threads that came free,
    // not on added ones.
    EXPECT_EQ(mostInside.load(), kCeiling);
    EXPECT_LE(pool.peakThreadCount(), kCeiling + 1);
}

TEST(SerialQueuePool, IdleThreadsEndAndDrainWaitsForQueuedItems)
{
    SerialQueuePool pool("idle", poolLimits(2, 4, 50ms));
    TaskQueue queue(pool);
    std::atomic<int> handled{0};
    queue.post([&] { ++handled; });
    ASSERT_TRUE(eventually([&] { return handled.load() == 1; }));
    // Nothing to do: the threads end on their own.
    ASSERT_TRUE(eventually([&] { return pool.threadCount() == 0; }));

    // New work makes them again; a drain serves what is queued before it ends them.
    Gate gate;
    // Blocks the head of the queue, so the five counting items behind it are certain to be still
    // queued when the drain begins.
    queue.post([&] { gate.pass(); });
    for (int i = 0; i < 5; ++i) queue.post([&] { ++handled; });
    auto drained = std::async(std::launch::async, [&] { pool.drain(); });
    EXPECT_EQ(drained.wait_for(50ms), std::future_status::timeout) << "an item is still in hand";
    gate.open();
    ASSERT_EQ(drained.wait_for(kPatience), std::future_status::ready);
    // One item from the first round plus the five queued behind the gate; the gate item itself
    // does not count.
    EXPECT_EQ(handled.load(), 6);
    EXPECT_EQ(pool.threadCount(), 0);
    // The drain ended the pool's threads but did not stop the queue, so it still accepts items
    // without another start.
    queue.post([&] { ++handled; });
    EXPECT_TRUE(eventually([&] { return handled.load() == 7; })) << "a drained pool serves again";
}

TEST(SerialQueue, StopWaitsForTheItemInHandHandsBackTheRestAndFailuresAreContained)
{
    SerialQueuePool pool("stopping", poolLimits(2, 4));
    std::vector<std::pair<int, std::string>> failures;
    std::vector<int> handled;
    Gate release;
    std::promise<void> busy;
    SerialQueue<int> queue(
        pool, "numbers",
        [&](int &item) {
            // The failure goes to the second handler and the queue carries on with item 2, so item
            // 1 appears in failures and not in handled.
            if (item == 1) throw std::runtime_error("one");
            if (item == 2) {
                busy.set_value();
                release.pass();
            }
            handled.push_back(item);
        },
        [&](const int &item, const char *what) { failures.emplace_back(item, what ? what : "?"); });
    EXPECT_FALSE(queue.post(0)) << "not started";
    queue.start();
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(queue.post(i));
    // From here item 1 has failed, item 2 is in hand, and 3 and 4 are queued, which makes the
    // results of the stop predictable.
    busy.get_future().wait();
    bool waitedFor = false;
    // The callback is passed to stop() and must have run because an item was in hand. waitedFor is
    // a plain bool, read only after the future has delivered its result.
    auto stopped = std::async(std::launch::async, [&] { return queue.stop([&] { waitedFor = true; }); });
    ASSERT_TRUE(eventually([&] { return !queue.isRunning(); }));
    EXPECT_EQ(stopped.wait_for(0ms), std::future_status::timeout) << "the item in hand is waited for";
    release.open();
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    const auto result = stopped.get();
    EXPECT_EQ(result.left, (std::deque<int>{3, 4}));
    EXPECT_TRUE(result.busy);
    EXPECT_TRUE(waitedFor);
    EXPECT_EQ(handled, std::vector<int>{2});
    EXPECT_EQ(failures, (std::vector<std::pair<int, std::string>>{{1, "one"}}));
    EXPECT_FALSE(queue.post(5)) << "a stopped queue takes nothing";
    // Nothing is in hand any more, so stopping an already stopped queue reports not busy and
    // returns.
    EXPECT_FALSE(queue.stop().busy) << "a second stop finds nothing";

    // Started again, it serves afresh.
    queue.start();
    EXPECT_TRUE(queue.post(6));
    ASSERT_TRUE(eventually([&] { return handled.size() == 2; }));
    EXPECT_EQ(handled.back(), 6);
}

TEST(SerialQueue, AnOwnerDyingOnItsOwnItemEndsItsQueueAndThePoolGoesOn)
{
    // The element dispatcher's case: queued events own their element, which owns the queue.
    SerialQueuePool pool("owned", poolLimits(1, 2));
    struct Owner;
    using Item = std::shared_ptr<Owner>;
    std::atomic<int> handled{0};
    Gate release;
    struct Owner
    {
        // A local struct cannot use the test's local variables directly, so the pool, the counter
        // and the gate come in by reference. The handler captures only the last two and never
        // touches the owner.
        Owner(SerialQueuePool &pool, std::atomic<int> &handled, Gate &release)
            : queue(pool, "owned", [&handled, &release](Item &) {
                  release.pass();
                  ++handled;
              })
        {
        }
        // Runs on the pool thread that is releasing the queue's own item. Waiting for the item in
        // hand would mean waiting for itself, so stop() must recognise this case.
        ~Owner() { queue.stop(); }
        SerialQueue<Item> queue;
    };
    std::promise<std::thread::id> destroyedOn;
    // A custom deleter instead of make_shared, so that the promise is fulfilled only after the
    // delete has returned, and from the thread that performed it.
    auto owner = std::shared_ptr<Owner>(new Owner(pool, handled, release), [&](Owner *o) {
        delete o;
        destroyedOn.set_value(std::this_thread::get_id());
    });
    owner->queue.start();
    owner->queue.post(owner);
    // An empty item that owns nothing. It sits behind the owning one to show what happens to items
    // left when the queue dies.
    owner->queue.post(Item());
    owner.reset(); // the item in hand is now the last owner
    // The handler cannot pass the gate until the test has dropped its reference, so the last
    // release always happens on a pool thread.
    release.open();
    auto destroyed = destroyedOn.get_future();
    ASSERT_EQ(destroyed.wait_for(kPatience), std::future_status::ready);
    EXPECT_NE(destroyed.get(), std::this_thread::get_id());
    EXPECT_EQ(handled.load(), 1) << "the item behind the last owner is dropped";
    // The pool has a single steady thread, so a new queue being served shows that destroying an
    // owner on a pool thread did not leave the pool stuck.
    TaskQueue other(pool);
    std::atomic<bool> served{false};
    other.post([&] { served = true; });
    EXPECT_TRUE(eventually([&] { return served.load(); }));
}

TEST(Snapshot, ReadersKeepTheirSnapshotWhileANewOneIsPublished)
{
    Snapshot<std::vector<int>> snapshot;
    // Before anything is published read() still yields a usable empty value, so readers need no
    // null check.
    EXPECT_TRUE(snapshot.read()->empty());
    snapshot.publish(std::vector<int>{1, 2});
    const Snapshot<std::vector<int>>::Ptr held = snapshot.read();
    // The weak pointer observes the first publication without keeping it alive; after the second
    // publish, held is what keeps it from expiring.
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
                // The pointer is held for the whole loop, so the vector cannot be freed or
                // replaced under the reader while newer ones are published.
                const auto value = snapshot.read();
                // For n = 3 the vector is {3, 3, 3}, so each element must equal the size. The
                // initial empty snapshot has no elements and passes.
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
            // Each thread needs its own fresh false: a failed exchange overwrites expected with
            // the value it found.
            bool expected = false;
            if (taken.compare_exchange_strong(expected, true)) ++winners;
            for (int k = 0; k < 1000; ++k) count.fetch_add(1);
        });
    }
    go.open();
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(winners.load(), 1);
    // Four threads add 1000 each; a read and write that were not one atomic step would lose some
    // of the 4000.
    EXPECT_EQ(count.load(), 4000);
    // exchange returns the previous value, true from the single winner, and leaves false behind.
    EXPECT_TRUE(taken.exchange(false));
    const RelaxedAtomic<int> copy = count;
    EXPECT_EQ(int(copy), 4000);
}
