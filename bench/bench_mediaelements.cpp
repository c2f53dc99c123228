// Four zones of 1080p30 H.264 video playing at once through video elements on our player,
// for 20 s: frames presented (handed out on time by the player's present loop; a frame
// decoded but dropped as late is not shown) against frames due per zone, the frames
// dropped, the picture/sound offset p99, and
// processor time per second; next to the same four files decoded side by side by
// "ffmpeg -threads 2 -i FILE -f null -". Goals: no zone below 95 % of its frames due; the
// offset p99 within 20 ms.
#include "benchclip.h"
#include "processstatus.h"

#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/media/zvavplayer.h"
#include "zvrender/playback/mdkplayercontrol.h"
#include "zvrender/playback/zvmdkplayer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Sizes the source list in clips() and bounds the loops that index players, zones and seconds, so
// raising it needs another pattern in that list.
constexpr int kZones = 4;
constexpr double kSeconds = 20;
constexpr double kFps = 30;

QTemporaryDir &folder()
{
    // Static, so both benchmarks use one directory; QTemporaryDir deletes it with the clips when
    // it is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

// Four different clips (different patterns), each a little longer than the run.
const std::vector<QString> &clips()
{
    static const std::vector<QString> files = [] {
        std::vector<QString> out;
        const char *sources[kZones] = {"testsrc2", "testsrc", "smptehdbars", "rgbtestsrc"};
        for (int i = 0; i < kZones; ++i) {
            const QString path = folder().path() + QString("/zone%1.mp4").arg(i);
            writeBenchClip(path, sources[i], kSeconds + 2, 300 + 100 * i);
            out.push_back(path);
        }
        return out;
    }();
    return files;
}

// User plus system time. RUSAGE_SELF covers all threads of this process; RUSAGE_CHILDREN counts
// only children that have ended and been waited for.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank: with 10 values and p = 0.99, 0.99 * 9 + 0.5 = 9.41 gives index 9, the largest.
    // Sorting works on a copy, so the caller's order stays.
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void FourZones1080p30(benchmark::State &state)
{
    // Set before any element is made: the cast further down needs each zone's player to be a
    // ZvMDKPlayer.
    setVideoPlayerType(2);
    const std::vector<QString> &files = clips();
    for (auto _ : state) {
        std::vector<std::shared_ptr<ZvVideoElement>> zones;
        for (const QString &file : files) {
            auto element = std::make_shared<ZvVideoElement>(file.toStdWString(), 1920, 1080, 5);
            element->setTotalTime(int((kSeconds + 2) * 1000));
            element->setFrameRate(kFps);
            element->init();
            // Counted by loops, so that the position runs on across a loop.
            element->playSettings(0)->playMode = 2;
            // The wait for first pictures may take 30 s and the run takes 20 s, so a zone can pass
            // the end of its 22 s clip. A thousand rounds cannot run out in that time.
            element->playSettings(0)->playTimes = 1000;
            element->prepare(0);
            zones.push_back(element);
        }
        // Started only after every zone is prepared, so that the preparation of one does not eat
        // into the playing time of another.
        for (auto &e : zones) e->play(0);
        // From the first picture of every zone on.
        QElapsedTimer wait;
        wait.start();
        // Gives up after 30 s and measures anyway; a zone that has not started by then shows up as
        // a low share.
        while (wait.elapsed() < 30000 &&
               std::any_of(zones.begin(), zones.end(), [](const auto &e) { return e->player(0)->decodedFrames() < 2; }))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        // The players' counters already include the start-up, so their values here are subtracted
        // at the end.
        std::vector<std::shared_ptr<ZvAVPlayer>> players;
        std::vector<int64_t> presented0, dropped0;
        std::vector<int> position0;
        for (auto &e : zones) {
            players.push_back(std::dynamic_pointer_cast<ZvMDKPlayer>(e->player(0))->control()->player());
            presented0.push_back(players.back()->presentedFrames());
            dropped0.push_back(players.back()->droppedFrames());
            position0.push_back(e->getPosition(0));
        }
        std::vector<double> offsets;
        // No real count is -1, so the first poll takes an offset from every zone.
        std::vector<int64_t> lastPresented(kZones, -1);
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < kSeconds * 1000) {
            for (int i = 0; i < kZones; ++i) {
                const int64_t presented = players[i]->presentedFrames();
                // One sample per newly presented frame. A frame lasts about 33 ms and the poll
                // sleeps 3 ms, so a frame is normally seen about ten times and must count once.
                // The samples of all zones go into one list.
                if (presented == lastPresented[i]) continue;
                lastPresented[i] = presented;
                offsets.push_back(std::abs(double(players[i]->lastPresentOffsetUs())) / 1000.0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        // The loop ends slightly after 20 s, so the frames due come from the time measured: 20 s
        // make 600 due, and 585 presented give a share of 0.975.
        const double wall = double(run.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        double worst = 1e9;
        for (int i = 0; i < kZones; ++i) {
            const double presented = double(players[i]->presentedFrames() - presented0[i]);
            const double due = wall * kFps;
            const double share = presented / due;
            worst = std::min(worst, share);
            state.counters["zone" + std::to_string(i) + "_presented"] = presented;
            state.counters["zone" + std::to_string(i) + "_share"] = share;
            state.counters["zone" + std::to_string(i) + "_media_s"] = (zones[i]->getPosition(0) - position0[i]) / 1000.0;
            state.counters["zone" + std::to_string(i) + "_dropped"] = double(players[i]->droppedFrames() - dropped0[i]);
        }
        state.counters["frames_due_per_zone"] = wall * kFps;
        state.counters["worst_share"] = worst;
        state.counters["offset_p50_ms"] = percentile(offsets, 0.5);
        state.counters["offset_p99_ms"] = percentile(offsets, 0.99);
        state.counters["cpu_s_per_s"] = cpu / wall;
        state.counters["threads"] = processStatusField("Threads");
        for (auto &e : zones) e->close(0);
    }
}

// The same four files decoded at once by ffmpeg, as fast as it can.
void FourFFmpegSideBySide(benchmark::State &state)
{
    // Fetched before the clock and the processor time are read, so that making the clips is not
    // measured.
    const std::vector<QString> &files = clips();
    for (auto _ : state) {
        const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QProcess>> runs;
        // All four are started before the first wait, so they compete for the processor as the
        // zones do.
        for (const QString &file : files) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start("/usr/bin/ffmpeg", {"-nostdin", "-v", "error", "-threads", "2", "-i", file, "-f",
                                                   "null", "-"});
        }
        std::vector<double> seconds;
        // Waited for in file order, so each time is that of the slowest process so far: ends at 3
        // s and 2 s are both noted as 3 s.
        for (auto &p : runs) {
            p->waitForFinished(600000);
            seconds.push_back(double(t.nsecsElapsed()) / 1e9);
        }
        const double wall = double(t.nsecsElapsed()) / 1e9;
        const double frames = (kSeconds + 2) * kFps;
        for (int i = 0; i < kZones; ++i)
            state.counters["ffmpeg" + std::to_string(i) + "_fps"] = frames / seconds[size_t(i)];
        state.counters["ffmpeg_wall_s"] = wall;
        // Read after the waits, since only reaped children count. The sum covers all four files,
        // per second of one clip's length, as the zones' figure covers four zones per second.
        state.counters["ffmpeg_cpu_s_per_media_s"] = (cpuSeconds(RUSAGE_CHILDREN) - cpu0) / (kSeconds + 2);
    }
}

BENCHMARK(FourZones1080p30)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FourFFmpegSideBySide)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt requires this attribute before the application object exists.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The platform plugin is chosen when QApplication is constructed, so the fallback is set
    // first; a display or platform already given is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
