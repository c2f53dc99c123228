/*
 * Checks that events posted to an element are applied one at a time and in order on a small pool
 * of shared threads, and what becomes of the queue when the element goes away. The tests post
 * small events that record, block, throw or hold an element, and steer them with promises; a last
 * callback event often marks the point where all earlier ones have been applied. Several tests
 * also read the debug log below the temporary data root and capture the standard output. Waits
 * with a limit turn a stuck queue into a failed check.
 */
#include "elementtestsupport.h"
#include "support/elementevents.h"

#include "zvrender/element/elementdispatcher.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvevent.h"
#include "zvrender/foundation/serialqueuepool.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/scene/zvelementevent.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using elementtest::ElementTest;

namespace {

// Linux lists each thread of the process as a folder here, so this counts all threads and not just
// those of the pool.
int threadCount()
{
    return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}


// Records which poster's sequence number arrives, and whether two applies overlap.
struct OrderLog
{
    // Has no lock of its own: it relies on the one-at-a-time rule under test, and the test reads
    // it after the last event has signalled.
    std::vector<std::pair<int, int>> applied;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
};

class SequenceEvent : public ZvEvent
{
public:
    SequenceEvent(OrderLog &log, int poster, int sequence)
        : ZvEvent(kElementCategory, EVENT_PLAY), m_log(log), m_poster(poster), m_sequence(sequence)
    {
    }
    void apply() override
    {
        // fetch_add returns the value from before, so anything but 0 means that another apply() is
        // still between the two counter steps.
        if (m_log.inside.fetch_add(1) != 0) m_log.overlapped = true;
        m_log.applied.emplace_back(m_poster, m_sequence);
        m_log.inside.fetch_sub(1);
    }

private:
    // A reference, so the log must outlive every event posted with it.
    OrderLog &m_log;
    int m_poster;
    int m_sequence;
};

// Runs a function of the test on the thread that applies the element's events. Posted last, it
// tells the test that everything queued before it is done. Callbacks that capture by reference
// need the test's variables to live until they have run.
class CallbackEvent : public ZvEvent
{
public:
    explicit CallbackEvent(std::function<void()> callback)
        : ZvEvent(kElementCategory, EVENT_PLAY), m_callback(std::move(callback))
    {
    }
    void apply() override { m_callback(); }

private:
    std::function<void()> m_callback;
};

// Holds an element the way queued element events do.
class HoldingEvent : public ZvEvent
{
public:
    HoldingEvent(std::shared_ptr<ZvElement> element, std::shared_future<void> go)
        : ZvEvent(kElementCategory, EVENT_PLAY), m_element(std::move(element)), m_go(std::move(go))
    {
    }
    // Occupies the element's queue until the test sets the promise, so events posted behind it
    // stay queued for as long as the test wants.
    void apply() override { m_go.wait(); }

private:
    // Not read anywhere; it is here for the reference it holds. When the event is destroyed, that
    // may be the last one, and the element then ends on the thread that lets go of the event.
    std::shared_ptr<ZvElement> m_element;
    std::shared_future<void> m_go;
};

// Holds an element for a while, as a queued play holds it while its player opens.
class SlowHoldingEvent : public ZvEvent
{
public:
    SlowHoldingEvent(std::shared_ptr<ZvElement> element, std::chrono::milliseconds hold)
        : ZvEvent(kElementCategory, EVENT_PLAY), m_element(std::move(element)), m_hold(hold)
    {
    }
    void apply() override { std::this_thread::sleep_for(m_hold); }

private:
    std::shared_ptr<ZvElement> m_element;
    std::chrono::milliseconds m_hold;
};

// Writes every operation that an element event reaches.
class RecordingElement : public ZvElement
{
public:
    // Built as a collection, though it has no children: the child operations are overridden as
    // well and merely recorded.
    RecordingElement() : ZvElement(ZV_ELEMENT_COLLECTION) {}
    void prepare(int i) override { log("prepare " + std::to_string(i)); }
    void close(int i) override { log("close " + std::to_string(i)); }
    void play(int i) override { log("play " + std::to_string(i)); }
    void pause(int i) override { log("pause " + std::to_string(i)); }
    // The two flags print as neighbouring digits, so a stop without rewind reads "stop 1 01".
    void stop(int i, bool r, bool l) override { log("stop " + std::to_string(i) + " " + std::to_string(r) + std::to_string(l)); }
    void reservedOption(int i, bool f) override { log("option " + std::to_string(i) + " " + std::to_string(f)); }
    void seekChild(int i, int c, int p) override
    {
        log("seekChild " + std::to_string(i) + " " + std::to_string(c) + " " + std::to_string(p));
    }
    void seek(int i, int p) override { log("seek " + std::to_string(i) + " " + std::to_string(p)); }
    void switchChild(int i, int c) override { log("switchChild " + std::to_string(i) + " " + std::to_string(c)); }
    bool beginPlay(int i) override
    {
        log("beginPlay " + std::to_string(i));
        return false;
    }
    void setVolume(int i, int v, int s) override
    {
        log("setVolume " + std::to_string(i) + " " + std::to_string(v) + " " + std::to_string(s));
    }
    void setPlayDuration(int i, int ms) override { log("setPlayDuration " + std::to_string(i) + " " + std::to_string(ms)); }
    void setPlayTimes(int i, int n) override { log("setPlayTimes " + std::to_string(i) + " " + std::to_string(n)); }
    void clearBuffers(int i) override { log("clearBuffers " + std::to_string(i)); }
    void applySoundMap(int i) override { log("applySoundMap " + std::to_string(i)); }
    void applySoundChannels(int i) override { log("applySoundChannels " + std::to_string(i)); }
    void syncPlaySettings() override { log("syncPlaySettings"); }

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Moving into the returned vector leaves m_calls empty, so the next take() sees only later
        // calls. The lock is needed because posted events write from a pool thread.
        return std::move(m_calls);
    }

private:
    void log(const std::string &call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace

class Dispatcher : public ElementTest
{
protected:
    // The lines of the day's debug log in the test's data root, without their stamps.
    std::vector<std::string> debugLogLines() const
    {
        std::vector<std::string> lines;
        for (const QFileInfo &file : QDir(tmp.filePath("root/log")).entryInfoList(QDir::Files)) {
            for (const QByteArray &line : testenv::readFile(file.filePath()).split('\n')) {
                // The text starts after the first "] ", which ends the stamp. Lines without it are
                // skipped, among them the empty piece that split() leaves after the last line
                // break.
                const int text = line.indexOf("] ");
                if (text >= 0) lines.push_back(line.mid(text + 2).toStdString());
            }
        }
        return lines;
    }
};

TEST_F(Dispatcher, ThreePostersKeepTheirOrder)
{
    constexpr int kPosters = 3;
    constexpr int kEach = 10000;
    auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    OrderLog log;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) element->postEvent(std::make_shared<SequenceEvent>(log, p, i));
        });
    }
    for (std::thread &t : posters) t.join();
    std::promise<void> done;
    // Posted after the join, so it stands behind all 30000 numbered events; once it has run, the
    // log is complete and can be read.
    element->postEvent(std::make_shared<CallbackEvent>([&] { done.set_value(); }));
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);

    ASSERT_EQ(log.applied.size(), static_cast<size_t>(kPosters * kEach));
    // Holds the number expected next from each poster. Posters may interleave freely: (0,0),
    // (2,0), (0,1) passes, while (0,1) ahead of (0,0) fails.
    std::vector<int> next(kPosters, 0);
    for (const auto &entry : log.applied) {
        ASSERT_EQ(entry.second, next[static_cast<size_t>(entry.first)]) << "poster " << entry.first;
        ++next[static_cast<size_t>(entry.first)];
    }
    EXPECT_FALSE(log.overlapped);
}

TEST_F(Dispatcher, ElementDyingOnItsOwnEventEndsCleanlyAndDropsQueuedEvents)
{
    std::promise<std::thread::id> destroyed;
    // The deleter signals after the delete, so by the time the test goes on, the destructor has
    // finished and its log lines are written.
    std::shared_ptr<ZvElement> element(new ZvElement(ZV_ELEMENT_IMAGE), [&](ZvElement *e) {
        delete e;
        destroyed.set_value(std::this_thread::get_id());
    });

    std::promise<void> go;
    std::atomic<int> laterApplied{0};
    element->postEvent(std::make_shared<HoldingEvent>(element, go.get_future().share()));
    // These queue up behind the blocked event and must be dropped with the element, not applied.
    for (int i = 0; i < 5; ++i) element->postEvent(std::make_shared<CallbackEvent>([&] { ++laterApplied; }));

    testing::internal::CaptureStdout();
    element.reset(); // the queued event now holds the last reference
    // The held event now ends and gives up the last reference, so the destructor runs on the
    // thread that was applying that element's event. It must not wait for that same event there,
    // or neither would finish.
    go.set_value();
    auto when = destroyed.get_future();
    ASSERT_EQ(when.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const std::string printed = testing::internal::GetCapturedStdout();

    // Proves that the element died on another thread than the test's, which is the case meant
    // here.
    EXPECT_NE(when.get(), std::this_thread::get_id());
    EXPECT_EQ(laterApplied, 0);
    EXPECT_EQ(printed, "") << "the terminal stays quiet";
    // Events were still queued when the element ended, and such a stop is noted in the log by
    // these two lines, not on the terminal.
    EXPECT_EQ(debugLogLines(), (std::vector<std::string>{"dispatcher stopping...", "over......"}));
    // The shared threads go on serving other elements.
    auto other = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    EXPECT_TRUE(testenv::flushElementEvents(*other));
}

TEST_F(Dispatcher, ElementDestroyedElsewhereWaitsForTheEventBeingApplied)
{
    auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    std::promise<void> inHand, go;
    std::shared_future<void> going = go.get_future().share();
    std::atomic<bool> finished{false}, laterApplied{false};
    element->postEvent(std::make_shared<CallbackEvent>([&] {
        inHand.set_value();
        going.wait();
        finished = true;
    }));
    element->postEvent(std::make_shared<CallbackEvent>([&] { laterApplied = true; }));
    // The event must have started before the element is released; otherwise it could be dropped as
    // a queued one and there would be nothing to wait for.
    inHand.get_future().wait();

    testing::internal::CaptureStdout();
    // Released on another thread, because the release blocks until the event is done and this
    // thread has to let the event go.
    auto released = std::async(std::launch::async, [&] { element.reset(); });
    // Still busy after 100 ms shows that the release is waiting.
    EXPECT_EQ(released.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the release waits for the event in hand";
    go.set_value();
    ASSERT_EQ(released.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The event sets this flag as its last step, so true means the release outlasted the whole
    // event.
    EXPECT_TRUE(finished) << "the release returned before the event in hand was done";
    EXPECT_FALSE(laterApplied);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(debugLogLines(), (std::vector<std::string>{"dispatcher stopping...", "over......"}));
}

// A show that played its whole library: every element received events. The elements
// share a few threads, and their release writes nothing per element to the terminal.
TEST_F(Dispatcher, ALibraryThatReceivedEventsHoldsAFewThreadsAndLetsGoQuietly)
{
    constexpr int kElements = 2000;
    // Taken first, because threads may already be running when this test starts; just the growth
    // is compared below.
    const int threadsBefore = threadCount();
    std::vector<std::shared_ptr<ZvElement>> library;
    for (int i = 0; i < kElements; ++i) library.push_back(std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE));
    std::atomic<int> applied{0};
    for (const auto &element : library) {
        auto volume = std::make_shared<ZvElementEvent>(EVENT_SET_VOLUME, element, 0);
        volume->volume = 70;
        element->postEvent(volume);
        // Sits behind the volume event in the same queue, so when it has counted, that element's
        // volume is set as well.
        element->postEvent(std::make_shared<CallbackEvent>([&] { ++applied; }));
    }
    ASSERT_TRUE(testenv::waitUntil([&] { return applied.load() == kElements; }, 60000));
    for (const auto &element : library) EXPECT_EQ(element->playSettings(0)->volume.load(), 70);
    const int threadsAfterEvents = threadCount();
    const SerialQueuePool::Limits limits = ElementDispatcher::pool().limits();
    EXPECT_LE(threadsAfterEvents, threadsBefore + limits.maxThreads + 1)
        << "the elements' events ran on the pool's threads, not on one thread each";

    testing::internal::CaptureStdout();
    library.clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(debugLogLines().empty()) << "elements whose events were all applied stop nothing";
    EXPECT_LE(ElementDispatcher::pool().threadCount(), limits.maxThreads + 1);
}

// Events may wait: a play for its player, a stop for a worker, one element's event for
// another's. More elements waiting than the pool keeps threads for must not stop the rest.
TEST_F(Dispatcher, ElementsWaitingOnAnotherElementsEventDoNotStopTheOthers)
{
    // Three times as many blocked elements as the pool keeps threads for. With 4 steady threads,
    // for example, 12 events would wait.
    const int waiting = ElementDispatcher::pool().limits().steadyThreads * 3;
    std::vector<std::shared_ptr<ZvElement>> elements;
    // The <= makes one element more than the number waiting; the last one is left free to post the
    // answer.
    for (int i = 0; i <= waiting; ++i) elements.push_back(std::make_shared<ZvElement>(ZV_ELEMENT_VIDEO));
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<int> started{0}, satisfied{0};
    for (int i = 0; i < waiting; ++i) {
        elements[size_t(i)]->postEvent(std::make_shared<CallbackEvent>([&] {
            ++started;
            // The limit lets a blocked event end by itself, so a pool that runs out of threads
            // fails the count below and does not hang the test.
            if (answered.wait_for(std::chrono::seconds(60)) == std::future_status::ready) ++satisfied;
        }));
    }
    // Waits until the steady number of threads is blocked before the answer is posted, so the pool
    // has to find another thread for it.
    ASSERT_TRUE(testenv::waitUntil([&] { return started.load() >= ElementDispatcher::pool().limits().steadyThreads; }));
    elements.back()->postEvent(std::make_shared<CallbackEvent>([&] { answer.set_value(); }));
    ASSERT_TRUE(testenv::waitUntil([&] { return satisfied.load() == waiting; }, 60000))
        << satisfied.load() << " of " << waiting << " waiting events were answered";
    EXPECT_LE(ElementDispatcher::pool().peakThreadCount(), ElementDispatcher::pool().limits().maxThreads + 1);
}

TEST_F(Dispatcher, AFailingEventDoesNotStopTheQueue)
{
    auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    // Two different exception types in a row; neither may end the applying thread or hold back the
    // events behind it.
    element->postEvent(std::make_shared<CallbackEvent>([] { throw std::runtime_error("broken"); }));
    element->postEvent(std::make_shared<CallbackEvent>([] { throw std::bad_function_call(); }));
    std::promise<void> after;
    element->postEvent(std::make_shared<CallbackEvent>([&] { after.set_value(); }));
    EXPECT_EQ(after.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(element->isDispatcherRunning());
}

TEST_F(Dispatcher, ElementEventsCallTheOperationOfTheirKind)
{
    auto element = std::make_shared<RecordingElement>();
    // One row is an event kind, the fields to change from their defaults, and the exact calls the
    // element must then receive.
    struct Case
    {
        int kind;
        std::function<void(ZvElementEvent &)> fill;
        std::vector<std::string> calls;
    };
    const auto none = [](ZvElementEvent &) {};
    // A child index given with play switches first and plays second, and one given with a seek
    // turns it into seekChild. Rows with an empty list must reach no operation at all; 99 stands
    // outside the named kinds and is ignored in the same way.
    const std::vector<Case> cases = {
        {EVENT_PREPARE, none, {"prepare 1"}},
        {EVENT_PLAY, none, {"play 1"}},
        {EVENT_PLAY, [](ZvElementEvent &e) { e.childIndex = 3; }, {"switchChild 1 3", "play 1"}},
        {EVENT_PAUSE, none, {"pause 1"}},
        {EVENT_STOP, none, {"stop 1 11"}},
        {EVENT_STOP, [](ZvElementEvent &e) { e.rewind = false; }, {"stop 1 01"}},
        {EVENT_SEEK, none, {}}, // position -1: nothing
        {EVENT_SEEK, [](ZvElementEvent &e) { e.position = 5000; }, {"seek 1 5000"}},
        {EVENT_SEEK, [](ZvElementEvent &e) { e.position = 5000; e.childIndex = 2; }, {"seekChild 1 2 5000"}},
        {EVENT_BEGIN_PLAY, none, {"beginPlay 1"}},
        {EVENT_CLOSE, none, {"close 1"}},
        {EVENT_SWITCH_CHILD, none, {}},
        {EVENT_SWITCH_CHILD, [](ZvElementEvent &e) { e.childIndex = 4; }, {"switchChild 1 4"}},
        {EVENT_SET_VOLUME, [](ZvElementEvent &e) { e.volume = 80; }, {"setVolume 1 80 100"}},
        {EVENT_SET_VOLUME, none, {"setVolume 1 50 100"}},
        {EVENT_RESERVED_OPTION, [](ZvElementEvent &e) { e.option = true; }, {"option 1 1"}},
        {EVENT_SET_PLAY_DURATION, [](ZvElementEvent &e) { e.playDuration = 9000; }, {"setPlayDuration 1 9000"}},
        {EVENT_SET_PLAY_TIMES, [](ZvElementEvent &e) { e.playTimes = 3; }, {"setPlayTimes 1 3"}},
        {EVENT_CLEAR_BUFFERS, none, {"clearBuffers 1"}},
        {EVENT_APPLY_SOUND_MAP, none, {"applySoundMap 1"}},
        {EVENT_APPLY_SOUND_CHANNELS, none, {"applySoundChannels 1"}},
        {EVENT_SYNC_PLAY_SETTINGS, none, {"syncPlaySettings"}},
        {EVENT_RESERVED_6, none, {}},
        {EVENT_REMOVE_ZONE, none, {}},
        {EVENT_TAKE_PROGRAM, none, {}},
        {EVENT_RESERVED_19, none, {}},
        {99, none, {}},
    };
    for (const Case &c : cases) {
        ZvElementEvent event(c.kind, element, 1);
        c.fill(event);
        // Applied directly on this thread, without the queue, so the record is complete as soon as
        // the call returns.
        event.apply();
        // take() empties the record, so no row sees the calls of the row before.
        EXPECT_EQ(element->take(), c.calls) << "kind " << c.kind;
    }

    // Posted, the events are applied on the dispatcher in order.
    auto seek = std::make_shared<ZvElementEvent>(EVENT_SEEK, element, 0);
    // Set before posting, since the event may be applied on another thread as soon as it is
    // queued.
    seek->position = 10;
    element->postEvent(std::make_shared<ZvElementEvent>(EVENT_PREPARE, element, 0));
    element->postEvent(seek);
    std::promise<void> done;
    element->postEvent(std::make_shared<CallbackEvent>([&] { done.set_value(); }));
    done.get_future().wait();
    EXPECT_EQ(element->take(), (std::vector<std::string>{"prepare 0", "seek 0 10"}));
}

TEST_F(Dispatcher, ElementEventDefaults)
{
    auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    const ZvElementEvent event(EVENT_PLAY, element, 1);
    EXPECT_EQ(event.category, 2);
    // -1 stands for "not given" in both fields: a seek without a position does nothing, and a play
    // without a child index stays on the current child.
    EXPECT_EQ(event.position, -1);
    EXPECT_EQ(event.childIndex, -1);
    EXPECT_EQ(event.volume, 50);
    EXPECT_EQ(event.playDuration, 0);
    EXPECT_FALSE(event.option);
    EXPECT_TRUE(event.rewind);
    EXPECT_TRUE(event.release);
    EXPECT_FALSE(event.zone);
    EXPECT_EQ(event.element, element);
}

// An element whose last owner is a queued event ends on the dispatcher's thread and writes
// its last debug lines below the data root; a test folder removed meanwhile kept the log
// folder such a line made. The folder goes only once that element has ended.
TEST(DispatcherTestFolder, GoesOnlyOnceTheElementsOfQueuedEventsHaveEnded)
{
    // Watches the element without keeping it alive, so the queued event can be its last owner.
    std::weak_ptr<ZvElement> held;
    QString root;
    {
        testenv::TempDir tmp;
        root = tmp.path();
        // This test does not use the fixture, so it sets the folders itself; the element's last
        // log lines go below this data root.
        InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
        auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
        held = element;
        // The event holds the element for half a second, so that the end of the scope, where tmp
        // is destroyed, comes while the element is still alive.
        element->postEvent(std::make_shared<SlowHoldingEvent>(element, std::chrono::milliseconds(500)));
        element.reset();
    }
    // Checked right after the scope, with no wait of its own: the element must have ended by the
    // time the destructor of tmp returned.
    EXPECT_TRUE(held.expired()) << "the folder went while an event still held its element";
    EXPECT_FALSE(QFileInfo::exists(root));
}
