// Element creation (time, memory and threads of a library of 2,000 elements) and the
// dispatcher's event throughput.
#include "processstatus.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvevent.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// Function-local statics are initialised once even when several benchmark threads call this
// together, and the later ones wait until the folders are set. The directory is declared first
// because the initialiser below it uses its path.
void workspace()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        InitWorkspaceFolders((dir.path() + "/bin/").toStdWString(), (dir.path() + "/root/").toStdWString());
        settingsInstance(); // the first record reads the sound maps; not part of the measurement
        return true;
    }();
    (void)ready;
}

// Counts its own application. Relaxed order is enough, since only the total matters and a poster
// waits on a promise before the total is read. The counter is held by reference and must outlive
// every posted event.
class CountingEvent : public ZvEvent
{
public:
    explicit CountingEvent(std::atomic<long> &count) : ZvEvent(kElementCategory, EVENT_PLAY), m_count(count) {}
    void apply() override { m_count.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<long> &m_count;
};

// Marks the end of a batch: applying it wakes the poster waiting on the promise. A promise can be
// fulfilled only once, so each batch needs a new one.
class LastEvent : public ZvEvent
{
public:
    explicit LastEvent(std::promise<void> &done) : ZvEvent(kElementCategory, EVENT_PLAY), m_done(done) {}
    void apply() override { m_done.set_value(); }

private:
    std::promise<void> &m_done;
};

// Times construction and init() of a mixed library: odd indices become images and even ones
// videos, so 2,000 elements are 1,000 of each.
void CreateElements(benchmark::State &state)
{
    workspace();
    const int count = static_cast<int>(state.range(0));
    const double threadsBefore = processStatusField("Threads");
    double threadsAtPeak = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<ZvElement>> library;
        library.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::wstring path = L"/media/item" + std::to_wstring(i);
            std::shared_ptr<ZvElement> element;
            if (i % 2) element = std::make_shared<ZvImageElement>(path + L".png", 1920, 1080, 1);
            else element = std::make_shared<ZvVideoElement>(path + L".mp4", 1920, 1080, 5);
            element->init();
            library.push_back(std::move(element));
        }
        // Read while the library is still alive, as clearing it ends the threads being counted.
        threadsAtPeak = processStatusField("Threads");
        benchmark::DoNotOptimize(library.data());
        state.PauseTiming(); // destruction joins the dispatchers; measured apart below
        library.clear();
        state.ResumeTiming();
    }
    // The rate divides the total by the elapsed time: three rounds of 2,000 in 1.5 s give 4,000
    // elements per second.
    state.counters["elements/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    state.counters["threads_per_library"] = threadsAtPeak - threadsBefore;
    // VmHWM is the process's highest resident size so far, in KiB. It never falls between rounds,
    // so it also covers whatever ran earlier in the process.
    state.counters["peak_rss_MiB"] = processStatusField("VmHWM") / 1024.0;
}
BENCHMARK(CreateElements)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only clear() is timed. It drops the last reference to each element, so the destructors run
// inside the measured part, while building the library stays outside it. These are plain elements
// without init(), unlike those of the creation benchmark.
void DestroyElements(benchmark::State &state)
{
    workspace();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<ZvElement>> library;
        for (int i = 0; i < count; ++i) library.push_back(std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE));
        state.ResumeTiming();
        library.clear();
    }
    state.counters["elements/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(DestroyElements)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One thread posts a batch and then a marker, and the round ends when the marker has been applied.
// The time therefore covers both posting and dispatching, provided events are applied in the order
// they were posted.
void DispatchEvents(benchmark::State &state)
{
    workspace();
    const long count = state.range(0);
    auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    std::atomic<long> applied{0};
    for (auto _ : state) {
        std::promise<void> done;
        for (long i = 0; i < count; ++i) element->postEvent(std::make_shared<CountingEvent>(applied));
        element->postEvent(std::make_shared<LastEvent>(done));
        done.get_future().wait();
    }
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    // The counter runs on across rounds, so it is compared with the sum of them: two rounds of
    // 1,000,000 must give 2,000,000.
    if (applied.load() != static_cast<long>(state.iterations()) * count) state.SkipWithError("events were lost");
}
BENCHMARK(DispatchEvents)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Several posters to one element, as render loops and the GUI thread post together.
void DispatchEventsFromThreads(benchmark::State &state)
{
    workspace();
    // Static, so that all benchmark threads post to the same element. Thread 0 makes it before the
    // timing loop, whose start is a barrier for all threads, so the others use it only once it
    // exists.
    static std::shared_ptr<ZvElement> element;
    static std::atomic<long> applied{0};
    if (state.thread_index() == 0) element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    // Whole division: 1,000,000 over three threads is 333,333 each, 999,999 a round. The markers
    // are not counted.
    const long count = state.range(0) / state.threads();
    for (auto _ : state) {
        for (long i = 0; i < count; ++i) element->postEvent(std::make_shared<CountingEvent>(applied));
        // Each thread waits for its own marker, which says nothing about how far the other
        // threads' events have come.
        std::promise<void> done;
        element->postEvent(std::make_shared<LastEvent>(done));
        done.get_future().wait();
    }
    // The library adds up the counters of all threads, so each one reports only its own share.
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    // The loop's end is a barrier too, so no thread is still posting when the element is released.
    if (state.thread_index() == 0) element.reset();
}
BENCHMARK(DispatchEventsFromThreads)->Arg(1000000)->Threads(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
