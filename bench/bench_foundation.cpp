// Debug log under contention and settings load/save.
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Points the workspace folders at a temporary directory, once per process, so that the log and
// settings benchmarks do not write to the user's own folders. The directory is removed when the
// program ends.
QTemporaryDir &workspace()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        InitWorkspaceFolders((dir.path() + "/bin/").toStdWString(), (dir.path() + "/root/").toStdWString());
        return true;
    }();
    (void)ready;
    return dir;
}

// Each thread writes the same 80-character line as fast as it can. Comparing the runs with one and
// eight threads shows what contention costs.
void DebugLogContended(benchmark::State &state)
{
    workspace();
    const std::string line(80, 'x');
    for (auto _ : state) WriteDebugLog(line);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DebugLogContended)->Threads(1)->Threads(8)->UseRealTime();

// The store is filled once, outside the timing; each round saves the same four added sound maps
// again.
void SettingsSave(benchmark::State &state)
{
    workspace();
    SettingsStore store;
    for (int i = 0; i < 4; ++i) store.addSoundMap();
    for (auto _ : state) store.saveSettings();
}
BENCHMARK(SettingsSave)->Unit(benchmark::kMicrosecond);

void SettingsLoad(benchmark::State &state)
{
    workspace();
    {
        // The inner scope writes the settings and destroys the writing store before timing starts.
        SettingsStore store;
        for (int i = 0; i < 4; ++i) store.addSoundMap();
        store.saveSettings();
    }
    for (auto _ : state) {
        // A new store each round keeps loads from piling up in one object; its construction and
        // destruction are part of the measured time.
        SettingsStore store;
        benchmark::DoNotOptimize(store.loadSettings());
    }
}
BENCHMARK(SettingsLoad)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
