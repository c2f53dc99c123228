// Output windows under load: two full-screen windows of 1920 x 1080, one paced to 60 fps
// and one to 30 fps, each showing a program of 9 zones, for a while (20 s by default).
// Each zone is a real image element on a 1920 x 1080 PNG file, made from its file and
// played as the program does (its picture decoded by its worker and uploaded by the
// texture thread), shown at a third of its size with adjusted colour values (brightness
// 55, saturation 55, contrast 52), so that every pixel goes through the colour shader.
// Per window: the share of frame intervals within +-2 % of the target and within one
// frame of it, the 99th percentile interval, dropped frames; the process's CPU time per
// second and per frame presented, and the machine's load. Then an idle output window
// (nothing to draw, paced by the vertical blank alone, the default) and its CPU share of
// one core.
//
// Needs an X server 3840 x 1080 with OpenGL 3.3, e.g.
//   Xvfb :9 -screen 0 3840x1080x24 & DISPLAY=:9 LIBGL_ALWAYS_SOFTWARE=1 bench/bench_output [seconds]
#include "processstatus.h"

#include "app/canvas/d3dfinalwidget.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Zone i's picture: opaque gradients that differ from zone to zone.
QImage picture(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto *row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
            row[x * 4] = uint8_t(i / 4 + size_t(seed) * 30);
            row[x * 4 + 1] = uint8_t(i / 7680 + size_t(seed) * 50);
            row[x * 4 + 2] = uint8_t(seed * 28);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The GUI thread waits in its event loop, as the program's does: a polling loop here
// would add its own wake-ups to the CPU figures.
void runFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

struct Recorder
{
    std::mutex mutex;
    std::vector<Clock::time_point> times;
    bool recording = false;
};

// The number of intervals reported.
size_t report(const char *name, int fps, Recorder &recorder)
{
    std::vector<double> intervals;
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        for (size_t i = 1; i < recorder.times.size(); ++i)
            intervals.push_back(std::chrono::duration<double, std::milli>(recorder.times[i] - recorder.times[i - 1]).count());
    }
    if (intervals.empty()) {
        std::printf("%s: no frames\n", name);
        return 0;
    }
    const double target = 1000.0 / fps;
    int within2 = 0, withinFrame = 0;
    long long dropped = 0;
    for (double v : intervals) {
        if (std::abs(v - target) <= 0.02 * target) ++within2;
        if (std::abs(v - target) <= target) ++withinFrame;
        if (v > 1.5 * target) dropped += (long long)(v / target + 0.5) - 1;
    }
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    const double p50 = sorted[sorted.size() / 2];
    const double p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    std::printf("%s: target %.2f ms, %zu intervals, median %.2f ms, p99 %.2f ms, max %.2f ms\n", name, target,
                intervals.size(), p50, p99, sorted.back());
    std::printf("%s: within +-2 %%: %.2f %%, within one frame: %.2f %%, dropped frames: %lld\n", name,
                100.0 * within2 / double(intervals.size()), 100.0 * withinFrame / double(intervals.size()), dropped);
    return intervals.size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;

    // The elements' previews and thumbnails go to a data root of the run's own.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("program"));
    // The windows load their rate digits from the shipped files beside the program folder,
    // as the installed program does; the build tree keeps them one level above bench/.
    QFile::link(QDir(QCoreApplication::applicationDirPath() + "/../resource").absolutePath(), dir.filePath("resource"));
    InitWorkspaceFolders((dir.path() + "/program/").toStdWString(), (dir.path() + "/data/").toStdWString());
    installEngineHooks();
    ZvTextureManager::instance().start();
    std::vector<QString> files;
    for (int i = 0; i < 9; ++i) {
        const QString file = dir.filePath(QString("picture%1.png").arg(i));
        if (!picture(i).save(file, "PNG", 100)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        files.push_back(file);
    }

    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    std::vector<std::shared_ptr<ZvDisplay>> displays;
    for (int d = 0; d < 2; ++d) {
        const int x = d * kWidth;
        auto display = std::make_shared<ZvDisplay>(x, 0, kWidth, kHeight, x, 0, uint32_t(kWidth), uint32_t(kHeight),
                                                   L"D", 1, true);
        scheme->displays.push_back(display);
        auto screen = std::make_shared<ZvScreenStencil>(x, 0, uint32_t(kWidth), uint32_t(kHeight), 1, 1);
        screen->setOutputLinked(false);
        screen->setOutputX(x);
        screen->setOutputY(0);
        screen->setOutputWidth(uint32_t(kWidth));
        screen->setOutputHeight(uint32_t(kHeight));
        scheme->screens.push_back(screen);
        displays.push_back(display);
    }
    scheme->publishDisplays();
    scheme->publishScreens();
    scheme->mapScreensToDisplays();
    const auto scene = scheme->getRealScence();
    std::vector<std::shared_ptr<ZvElement>> elements;
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < 9; ++i) {
            const std::shared_ptr<ZvElement> element = GetImageInfomation(files[size_t(i)].toStdWString());
            if (!element) {
                std::fprintf(stderr, "no image element for %s\n", qPrintable(files[size_t(i)]));
                return 1;
            }
            elements.push_back(element);
            const int x = d * kWidth + (i % 3) * (kWidth / 3), y = (i / 3) * (kHeight / 3);
            auto zone = scene->addZone(element, ZvAreaRect(x, y, uint32_t(kWidth / 3), uint32_t(kHeight / 3), 1), 1,
                                       0, false, false, L"");
            if (!zone) continue;
            zone->setKeepProportion(false);
            zone->brightness = 55;
            zone->saturability = 55;
            zone->contrast = 52;
        }
    }
    scene->prepare();
    scene->play();

    SettingsStore &settings = settingsInstance();
    settings.setOutputType(1);
    settings.setEnableOutpFps(true);
    const int rates[2] = {60, 30};
    Recorder recorders[2];
    std::unique_ptr<D3DFinalWidget> windows[2];
    for (int d = 0; d < 2; ++d) {
        settings.setFps(rates[d]);
        windows[d] = std::make_unique<D3DFinalWidget>();
        windows[d]->display = displays[size_t(d)];
        Recorder *recorder = &recorders[d];
        windows[d]->setFrameObserver([recorder](Clock::time_point t) {
            std::lock_guard<std::mutex> lock(recorder->mutex);
            if (recorder->recording) recorder->times.push_back(t);
        });
        windows[d]->showOnDisplay();
        // The loop reads the rate once, after its warm-up.
        while (windows[d]->framesPresented() == 0) runFor(0.05);
    }
    // Every zone shows its picture before the timed run.
    for (int waited = 0; waited < 600; ++waited) {
        if (std::all_of(elements.begin(), elements.end(),
                        [](const std::shared_ptr<ZvElement> &e) { return e->hasFrame(0); }))
            break;
        runFor(0.1);
    }
    runFor(2.0); // settle
    for (Recorder &r : recorders) {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.recording = true;
    }
    const double cpuStart = cpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    runFor(seconds);
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    for (Recorder &r : recorders) {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.recording = false;
    }
    std::printf("two output windows 1920 x 1080, 9 image zones each, %.1f s, load %.2f\n", wall,
                machineLoadAverage());
    const size_t frames = report("window 60 fps", 60, recorders[0]) + report("window 30 fps", 30, recorders[1]);
    std::printf("CPU: %.2f s per second (%.0f %% of one core), %.2f ms per frame presented\n", cpu / wall,
                100.0 * cpu / wall, frames ? 1000.0 * cpu / double(frames) : 0.0);
    for (auto &w : windows) w.reset();
    scene->stop(true, true);
    elements.clear();

    // Idle: one window with nothing to draw, in the default presentation (vertical blank
    // only) and paced to 60 fps.
    for (int outputType : {0, 1}) {
        settings.setOutputType(outputType);
        settings.setFps(60);
        D3DFinalWidget idle;
        idle.setGeometry(0, 0, 1920, 1080);
        idle.show();
        idle.onFirstShow();
        while (idle.framesPresented() == 0) runFor(0.05);
        runFor(1.0);
        const double idleCpuStart = cpuSeconds();
        const Clock::time_point idleStart = Clock::now();
        const long long framesBefore = idle.framesPresented();
        runFor(std::min(seconds, 10.0));
        const double idleWall = std::chrono::duration<double>(Clock::now() - idleStart).count();
        std::printf("idle output window (%s): %.1f frames/s, %.1f %% of one core, load %.2f\n",
                    outputType ? "paced to 60 fps" : "vertical blank only",
                    double(idle.framesPresented() - framesBefore) / idleWall,
                    100.0 * (cpuSeconds() - idleCpuStart) / idleWall, machineLoadAverage());
        idle.StopDraw();
    }
    setCurScheme(nullptr);
    ZvTextureManager::instance().stop();
    return 0;
}
