// Loading, releasing and saving a large project (2,000 or 10,000 library elements, 100
// programs of 20 zones), each against the bare property-tree read or write of the same
// file, pair by pair: the ratios (min/median/max over the repetitions) are the figures to
// watch. Release is what every project switch pays: the project and its library let go,
// after every element received an event, as a show that played its whole library.
// Peak memory, the thread count after a load and after the events, and the machine's load
// are reported too.
#include "benchstats.h"
#include "processstatus.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvevent.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvelementevent.h"

#include <benchmark/benchmark.h>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pt = boost::property_tree;

namespace {

constexpr int kPrograms = 100;
constexpr int kZonesPerProgram = 20;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::wstring guidOf(int kind, int n)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"%08x-0000-4000-8000-%012x", kind, n);
    return text;
}

pt::wptree zoneNode(int index, int canvasType, int elements)
{
    pt::wptree zone;
    zone.put(L"<xmlattr>.canvasType", canvasType);
    zone.put(L"<xmlattr>.guid", guidOf(3, index));
    zone.put(L"<xmlattr>.sourceGuid", guidOf(1, (index * 7) % elements));
    pt::wptree &rect = zone.add_child(L"rect", pt::wptree());
    rect.put(L"<xmlattr>.x", (index % 10) * 192);
    rect.put(L"<xmlattr>.y", (index % 5) * 216);
    rect.put(L"<xmlattr>.width", 192);
    rect.put(L"<xmlattr>.height", 216);
    return zone;
}

QTemporaryDir &workFolder()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        const QString folder = dir.path();
        InitWorkspaceFolders((folder + "/bin/").toStdWString(), (folder + "/root/").toStdWString());
        installEngineHooks();
        settingsInstance();
        QDir().mkpath(folder + "/shows");
        return true;
    }();
    (void)ready;
    return dir;
}

// The project file of that many library elements, written once: the loader under test
// makes every node its own way.
std::wstring projectFile(int kElements)
{
    static std::map<int, std::wstring> files;
    auto &known = files[kElements];
    if (!known.empty()) return known;
    known = [kElements] {
        const QString folder = workFolder().path();
        pt::wptree tree;
        tree.put(L"project.<xmlattr>.name", L"Bench");
        tree.put(L"project.<xmlattr>.guid", guidOf(9, 1));
        pt::wptree &elements = tree.add_child(L"project.elements", pt::wptree());
        for (int i = 0; i < kElements; ++i) {
            pt::wptree &element = elements.add_child(L"element", pt::wptree());
            element.put(L"<xmlattr>.type", 2);
            element.put(L"<xmlattr>.name", L"picture " + std::to_wstring(i));
            element.put(L"<xmlattr>.path", L"/media/bench/picture" + std::to_wstring(i) + L".png");
            element.put(L"<xmlattr>.guid", guidOf(1, i));
            element.put(L"<xmlattr>.width", 1920);
            element.put(L"<xmlattr>.height", 1080);
            element.put(L"<xmlattr>.frames", 1);
        }
        tree.add_child(L"project.collections", pt::wptree());
        pt::wptree &current = tree.add_child(L"project.current", pt::wptree());
        for (const wchar_t *canvas : {L"real", L"pre"}) {
            pt::wptree &scene = current.add_child(std::wstring(canvas) + L".scence", pt::wptree());
            scene.put(L"<xmlattr>.guid", guidOf(2, canvas[0] == L'r' ? 100000 : 100001));
            for (int z = 0; z < kZonesPerProgram; ++z) scene.add_child(L"zone", zoneNode(900000 + z, 0, kElements));
        }
        pt::wptree &groups = tree.add_child(L"project.ScenceGroups", pt::wptree());
        for (int g = 0; g < 4; ++g) {
            pt::wptree &group = groups.add_child(L"ScenceGroup", pt::wptree());
            group.put(L"<xmlattr>.name", L"Group " + std::to_wstring(g));
            for (int p = g; p < kPrograms; p += 4) {
                pt::wptree &program = group.add_child(L"scence", pt::wptree());
                program.put(L"<xmlattr>.name", L"Program " + std::to_wstring(p));
                program.put(L"<xmlattr>.guid", guidOf(2, p));
                program.put(L"<xmlattr>.canvasType", 2);
                for (int z = 0; z < kZonesPerProgram; ++z)
                    program.add_child(L"zone", zoneNode(p * kZonesPerProgram + z, 2, kElements));
            }
        }
        const std::wstring path =
            (folder + "/shows/bench" + QString::number(kElements) + ".vlprj").toStdWString();
        // Written in the program's own form, so that both sides read the same bytes.
        const auto scheme = std::make_shared<ZvScheme>(tree);
        pt::wptree normalised;
        scheme->toPtree(normalised);
        writeXmlUtf8(path, normalised);
        ZvElementManager::GetInstance().m_Collections.clear();
        return path;
    }();
    return known;
}

// Counts the elements whose events have all been applied.
class CountingEvent : public ZvEvent
{
public:
    explicit CountingEvent(std::atomic<int> &count) : ZvEvent(kElementCategory, -1), m_count(count) {}
    void apply() override { m_count.fetch_add(1); }

private:
    std::atomic<int> &m_count;
};

// Every library element receives a volume event, as zones playing the library post them;
// returns once each has applied it, false when they do not within a minute.
bool postToEveryElement()
{
    std::atomic<int> applied{0};
    int posted = 0;
    for (const std::shared_ptr<ZvElement> &element : ZvElementManager::GetInstance().m_Collections) {
        auto volume = std::make_shared<ZvElementEvent>(EVENT_SET_VOLUME, element, 0);
        volume->volume = 80;
        element->postEvent(volume);
        element->postEvent(std::make_shared<CountingEvent>(applied));
        ++posted;
    }
    const auto limit = Clock::now() + std::chrono::minutes(1);
    while (applied.load() < posted && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return applied.load() == posted;
}

// min, median and max of a figure, also kept for the summary printed at the end.
std::vector<std::string> g_summary;
void report(benchmark::State &state, const std::string &label, const std::string &name, const std::vector<double> &v)
{
    if (v.empty()) return;
    const Spread spread = spreadOf(v);
    const double lo = spread.min, mid = spread.median, hi = spread.max;
    state.counters[name + "_min"] = lo;
    state.counters[name + "_med"] = mid;
    state.counters[name + "_max"] = hi;
    char line[240];
    std::snprintf(line, sizeof line, "%s %s: min %.3f median %.3f max %.3f (machine load %.2f)", label.c_str(),
                  name.c_str(), lo, mid, hi, machineLoadAverage());
    g_summary.push_back(line);
}

// The plain property-tree read of the file: bytes, UTF-8 to wide, parse.
void bareRead(const std::wstring &path, pt::wptree &tree)
{
    QFile file(QString::fromStdWString(path));
    file.open(QIODevice::ReadOnly);
    std::wistringstream in(QString::fromUtf8(file.readAll()).toStdWString());
    pt::read_xml(in, tree);
}

// The plain property-tree write of a tree: format, wide to UTF-8, write.
void bareWrite(const std::wstring &path, const pt::wptree &tree)
{
    std::wostringstream out;
    pt::write_xml(out, tree, pt::xml_writer_make_settings<std::wstring>(L'\t', 1, L"utf-8"));
    QFile file(QString::fromStdWString(path));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QString::fromStdWString(out.str()).toUtf8());
}

// Each repetition: the bare read and the project's load followed by its release (the project and
// the library it filled let go, as a project switch does), each timed on its own.
void LoadProject(benchmark::State &state)
{
    const std::wstring path = projectFile(int(state.range(0)));
    const std::string label = "LoadProject/" + std::to_string(state.range(0));
    std::vector<double> bare, load, release, loadRatio, releaseRatio, releaseToLoad;
    double threads = 0, threadsAfterEvents = 0;
    bool loadFirst = false;
    for (auto _ : state) {
        // Which side goes first alternates, and each frees what it made before the other
        // runs: the allocator's state after a large free otherwise favours one side.
        const auto timeBare = [&] {
            const auto start = Clock::now();
            {
                pt::wptree tree;
                bareRead(path, tree);
            }
            bare.push_back(secondsSince(start));
        };
        if (!loadFirst) timeBare();
        auto start = Clock::now();
        std::shared_ptr<ZvScheme> scheme = ZvScheme::LoadProject(path);
        load.push_back(secondsSince(start));
        if (!scheme) state.SkipWithError("the project did not load");
        threads = std::max(threads, processStatusField("Threads"));
        if (!postToEveryElement()) state.SkipWithError("the elements did not apply their events");
        threadsAfterEvents = std::max(threadsAfterEvents, processStatusField("Threads"));
        start = Clock::now();
        scheme.reset();
        ZvElementManager::GetInstance().m_Collections.clear();
        release.push_back(secondsSince(start));
        if (loadFirst) timeBare();
        loadFirst = !loadFirst;
        loadRatio.push_back(load.back() / bare.back());
        releaseRatio.push_back(release.back() / bare.back());
        releaseToLoad.push_back(release.back() / load.back());
    }
    for (auto &v : {&bare, &load, &release})
        for (double &x : *v) x *= 1000;
    report(state, label, "bare_read_ms", bare);
    report(state, label, "load_ms", load);
    report(state, label, "release_ms", release);
    report(state, label, "load_to_bare", loadRatio);
    report(state, label, "release_to_bare", releaseRatio);
    report(state, label, "release_to_load", releaseToLoad);
    state.counters["threads_after_load"] = threads;
    state.counters["threads_after_events"] = threadsAfterEvents;
    state.counters["peak_rss_MiB"] = processStatusField("VmHWM") / 1024.0;
    state.counters["machine_load"] = machineLoadAverage();
}
BENCHMARK(LoadProject)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void SaveProject(benchmark::State &state)
{
    const std::wstring path = projectFile(2000);
    const std::string label = "SaveProject/2000";
    const std::shared_ptr<ZvScheme> scheme = ZvScheme::LoadProject(path);
    if (!scheme) {
        state.SkipWithError("the project did not load");
        return;
    }
    pt::wptree tree;
    bareRead(path, tree);
    const std::wstring barePath = path + L".bare";
    std::vector<double> ratio;
    for (auto _ : state) {
        auto start = Clock::now();
        bareWrite(barePath, tree);
        const double bare = secondsSince(start);
        start = Clock::now();
        if (!scheme->SaveProject()) state.SkipWithError("the project was not saved");
        ratio.push_back(secondsSince(start) / bare);
    }
    report(state, label, "save_to_bare", ratio);
    state.counters["file_MiB"] = QFile(QString::fromStdWString(path)).size() / 1048576.0;
    state.counters["machine_load"] = machineLoadAverage();
    ZvElementManager::GetInstance().m_Collections.clear();
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Warnings counted, not printed: an empty file name opened somewhere shows here.
int g_emptyFileNames = 0;
void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.contains("No file name specified")) ++g_emptyFileNames;
    else if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the image hooks paint the project thumbnail
    qInstallMessageHandler(countWarnings);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const std::string &line : g_summary) std::printf("%s\n", line.c_str());
    std::printf("opens of an empty file name: %d\n", g_emptyFileNames);
    std::printf("goals: load_to_bare <= 1.5, release_to_bare <= 0.5, release_to_load <= 0.5; machine load %.2f\n",
                machineLoadAverage());
    benchmark::Shutdown();
    return 0;
}
