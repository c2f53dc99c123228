// Loading and saving a large project (2,000 library elements, 100 programs of 20 zones),
// each against the bare property-tree read or write of the same file: the ratio is the
// figure to watch. Peak memory is reported with the load.
#include "processstatus.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/zvscheme.h"

#include <benchmark/benchmark.h>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <sstream>
#include <string>

namespace pt = boost::property_tree;

namespace {

constexpr int kElements = 2000;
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

pt::wptree zoneNode(int index, int canvasType)
{
    pt::wptree zone;
    zone.put(L"<xmlattr>.canvasType", canvasType);
    zone.put(L"<xmlattr>.guid", guidOf(3, index));
    zone.put(L"<xmlattr>.sourceGuid", guidOf(1, (index * 7) % kElements));
    pt::wptree &rect = zone.add_child(L"rect", pt::wptree());
    rect.put(L"<xmlattr>.x", (index % 10) * 192);
    rect.put(L"<xmlattr>.y", (index % 5) * 216);
    rect.put(L"<xmlattr>.width", 192);
    rect.put(L"<xmlattr>.height", 216);
    return zone;
}

// The project file, written once: the loader under test makes every node its own way.
const std::wstring &projectFile()
{
    static QTemporaryDir dir;
    static const std::wstring file = [] {
        const QString folder = dir.path();
        InitWorkspaceFolders((folder + "/bin/").toStdWString(), (folder + "/root/").toStdWString());
        installEngineHooks();
        settingsInstance();
        QDir().mkpath(folder + "/shows");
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
            for (int z = 0; z < kZonesPerProgram; ++z) scene.add_child(L"zone", zoneNode(900000 + z, 0));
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
                    program.add_child(L"zone", zoneNode(p * kZonesPerProgram + z, 2));
            }
        }
        const std::wstring path = (folder + "/shows/bench.vlprj").toStdWString();
        // Written in the program's own form, so that both sides read the same bytes.
        const auto scheme = std::make_shared<ZvScheme>(tree);
        pt::wptree normalised;
        scheme->toPtree(normalised);
        writeXmlUtf8(path, normalised);
        ZvElementManager::GetInstance().m_Collections.clear();
        return path;
    }();
    return file;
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

void LoadProject(benchmark::State &state)
{
    const std::wstring &path = projectFile();
    double bare = 0;
    double load = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        pt::wptree tree;
        bareRead(path, tree);
        bare += secondsSince(start);
        start = Clock::now();
        std::shared_ptr<ZvScheme> scheme = ZvScheme::LoadProject(path);
        load += secondsSince(start);
        if (!scheme) state.SkipWithError("the project did not load");
        state.PauseTiming(); // releasing 2,000 elements joins their dispatchers
        scheme.reset();
        ZvElementManager::GetInstance().m_Collections.clear();
        state.ResumeTiming();
    }
    state.counters["bare_read_ms"] = bare * 1000 / state.iterations();
    state.counters["load_ms"] = load * 1000 / state.iterations();
    state.counters["load_to_bare"] = bare > 0 ? load / bare : 0;
    state.counters["peak_rss_MiB"] = processStatusField("VmHWM") / 1024.0;
}
BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void SaveProject(benchmark::State &state)
{
    const std::wstring &path = projectFile();
    const std::shared_ptr<ZvScheme> scheme = ZvScheme::LoadProject(path);
    if (!scheme) {
        state.SkipWithError("the project did not load");
        return;
    }
    pt::wptree tree;
    bareRead(path, tree);
    const std::wstring barePath = path + L".bare";
    double bare = 0;
    double save = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        bareWrite(barePath, tree);
        bare += secondsSince(start);
        start = Clock::now();
        if (!scheme->SaveProject()) state.SkipWithError("the project was not saved");
        save += secondsSince(start);
    }
    state.counters["bare_write_ms"] = bare * 1000 / state.iterations();
    state.counters["save_ms"] = save * 1000 / state.iterations();
    state.counters["save_to_bare"] = bare > 0 ? save / bare : 0;
    state.counters["file_MiB"] = QFile(QString::fromStdWString(path)).size() / 1048576.0;
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the image hooks paint the project thumbnail
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
