// A show left running: 8 video zones and 4 caption and clock zones over two output
// windows paced to 60 fps, for a given time (10 minutes by default). Every 10 s it prints
// the resident memory, the thread count and the share of frame intervals on time (within
// half a frame of the target: an interval of two frames, a dropped frame, is a miss); at
// the end the memory growth after the warm-up (the first sample at or past the first
// minute, or the first tenth of a shorter run), the frame interval figures and dropped frames per window and the thread
// counts.
//
// Goals: memory flat after the warm-up (growth under 1 %), at least 99 % of the frame
// intervals on time, no more threads at the end than after the warm-up. The machine's
// one-minute load average is printed beside each sample: frame pacing on a shared, loaded
// machine says little without it.
//
// Needs an X server of 3840 x 1080 or more with OpenGL 3.3 and ffmpeg on PATH, e.g.
//   Xvfb :9 -screen 0 3840x1080x24 & DISPLAY=:9 LIBGL_ALWAYS_SOFTWARE=1 bench/bench_soak [seconds]
#include "frameintervals.h"
#include "processstatus.h"

#include "app/canvas/d3dfinalwidget.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/graphicsdriverpin.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFps = 60;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// A grid of 2 x 3 cells per output: four videos over the top two rows, a caption and a
// clock in the bottom one.
constexpr int kCellWidth = kWidth / 2;
constexpr int kCellHeight = kHeight / 3;
constexpr int kSampleSeconds = 10;

// Intervals on time (within half a frame of the target; a dropped frame is a miss) and
// the frames dropped, counted as the frames come.
struct FrameCounter
{
    std::mutex mutex;
    Clock::time_point last;
    long long intervals = 0;
    long long withinFrame = 0;
    long long dropped = 0;
    double longestMs = 0;

    void frame(Clock::time_point t)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (last != Clock::time_point()) {
            const double ms = std::chrono::duration<double, std::milli>(t - last).count();
            ++intervals;
            if (intervalOnTime(ms, 1000.0 / kFps)) ++withinFrame;
            dropped += framesDropped(ms, 1000.0 / kFps);
            longestMs = std::max(longestMs, ms);
        }
        last = t;
    }
    double share()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return intervals ? 100.0 * double(withinFrame) / double(intervals) : 0;
    }
};

bool makeClip(const QString &path)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) return false;
    QProcess process;
    process.start(ffmpeg, {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc=size=640x360:rate=30:duration=20", "-f", "lavfi", "-i",
                           "sine=frequency=440:duration=20", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                           "-shortest", path});
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

std::shared_ptr<ZvElement> elementFromXml(const std::string &xml)
{
    std::wistringstream in(QString::fromStdString(xml).toStdWString());
    boost::property_tree::wptree tree;
    boost::property_tree::read_xml(in, tree);
    return createElementFromXml(tree.get_child(L"element"));
}

std::shared_ptr<ZvElement> caption(int n)
{
    return elementFromXml("<element type=\"6\" name=\"c\" Text=\"Soak caption " + std::to_string(n) +
                          "\" effect=\"1\" Speed=\"2\" FontSize=\"40\" BgColor=\"#203040\" m_nBgColorAlpha=\"255\" "
                          "width=\"640\" height=\"120\"/>");
}

std::shared_ptr<ZvElement> clockElement()
{
    return elementFromXml("<element type=\"11\" name=\"t\" width=\"640\" height=\"120\" isdrawBK=\"true\" "
                          "m_nBackGroundColor=\"4280295456\" m_IsDisplay_2=\"true\" m_IsDisplay_5=\"true\"/>");
}

void runFor(double seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(seconds * 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(30.0, std::atof(argv[1])) : 600.0;
    // Applied at the first sample at or past it, which is the figure printed.
    const double warmUpAsked = std::min(60.0, seconds / 10);
    double warmUp = 0;

    QTemporaryDir root;
    QDir().mkpath(root.filePath("bin"));
    // The output windows load their rate digits from the shipped files beside bin/, as the
    // installed program does; the build tree keeps them one level above bench/.
    QFile::link(QDir(QCoreApplication::applicationDirPath() + "/../resource").absolutePath(), root.filePath("resource"));
    InitWorkspaceFolders((root.filePath("bin") + "/").toStdWString(), (root.filePath("data") + "/").toStdWString());
    installEngineHooks();
    const QString clip = root.filePath("clip.mp4");
    if (!makeClip(clip)) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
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

    // Per output: four videos in a 2 x 2 grid over the top, a caption and a clock below.
    const auto scene = scheme->getRealScence();
    auto place = [&](const std::shared_ptr<ZvElement> &element, int x, int y, int w, int h) {
        if (!element) return false;
        auto zone = scene->addZone(element, ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 1), 1, 0, false, false, L"");
        if (zone) zone->setKeepProportion(false);
        return zone != nullptr;
    };
    int placed = 0;
    for (int d = 0; d < 2; ++d) {
        const int x = d * kWidth;
        for (int i = 0; i < 4; ++i) {
            // Eight files: the library takes each file once.
            const QString copy = root.filePath(QStringLiteral("clip%1.mp4").arg(d * 4 + i));
            std::shared_ptr<ZvElement> video;
            if (QFile::copy(clip, copy) &&
                ZvElementManager::GetInstance().addLibraryMediaFile(copy.toStdWString(), video, nullptr) == 0)
                placed += place(video, x + (i % 2) * kCellWidth, (i / 2) * kCellHeight, kCellWidth, kCellHeight);
        }
        placed += place(caption(d), x, 2 * kCellHeight, kCellWidth, kCellHeight);
        placed += place(clockElement(), x + kCellWidth, 2 * kCellHeight, kCellWidth, kCellHeight);
    }
    if (placed != 12) {
        std::fprintf(stderr, "only %d of 12 zones could be placed\n", placed);
        return 1;
    }
    scene->play();

    SettingsStore &settings = settingsInstance();
    settings.setOutputType(1);
    settings.setFps(kFps);
    FrameCounter counters[2];
    std::unique_ptr<D3DFinalWidget> windows[2];
    for (int d = 0; d < 2; ++d) {
        windows[d] = std::make_unique<D3DFinalWidget>();
        windows[d]->display = displays[size_t(d)];
        FrameCounter *counter = &counters[d];
        windows[d]->setFrameObserver([counter](Clock::time_point t) { counter->frame(t); });
        windows[d]->showOnDisplay();
    }

    std::printf("soak: %.0f s, 2 outputs of %dx%d at %d fps, 8 video zones, 2 captions, 2 clocks\n", seconds, kWidth,
                kHeight, kFps);
    double rssAfterWarmUp = 0, threadsAfterWarmUp = 0, rssMax = 0;
    double loadSum = 0, loadMax = 0;
    int loadSamples = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int t = kSampleSeconds; t <= int(seconds); t += kSampleSeconds) {
        runFor(t - elapsed.elapsed() / 1000.0);
        // The windows have made their contexts by now: their drivers stay loaded to the
        // end, as the program keeps them, so that a sanitizer build's leak check at exit
        // can name what they hold instead of meeting a module already gone.
        if (t == kSampleSeconds) keepGraphicsDriversLoaded();
        const double rss = processStatusField("VmRSS") / 1024.0;
        const double threads = processStatusField("Threads");
        if (t >= warmUpAsked && rssAfterWarmUp == 0) {
            warmUp = t;
            rssAfterWarmUp = rss;
            threadsAfterWarmUp = threads;
            for (FrameCounter &c : counters) {
                std::lock_guard<std::mutex> lock(c.mutex);
                c.intervals = c.withinFrame = c.dropped = 0;
                c.longestMs = 0;
            }
        }
        if (rssAfterWarmUp > 0) rssMax = std::max(rssMax, rss);
        const double load = machineLoadAverage();
        if (load >= 0) {
            loadSum += load;
            loadMax = std::max(loadMax, load);
            ++loadSamples;
        }
        std::printf("t=%5d s  rss %8.1f MB  threads %3.0f  on time: %6.2f %% / %6.2f %%  frames %lld / %lld"
                    "  load %.2f\n",
                    t, rss, threads, counters[0].share(), counters[1].share(), windows[0]->framesPresented(),
                    windows[1]->framesPresented(), load);
        std::fflush(stdout);
    }
    const double rssEnd = processStatusField("VmRSS") / 1024.0;
    const double threadsEnd = processStatusField("Threads");
    std::printf("memory: %.1f MB after the warm-up (%.0f s), %.1f MB at the end (%+.2f %%), peak after warm-up %.1f MB\n",
                rssAfterWarmUp, warmUp, rssEnd, 100.0 * (rssEnd - rssAfterWarmUp) / rssAfterWarmUp, rssMax);
    for (int d = 0; d < 2; ++d) {
        FrameCounter &c = counters[d];
        std::lock_guard<std::mutex> lock(c.mutex);
        std::printf("output %d: %lld intervals after the warm-up, %.2f %% on time (within half a frame of %.2f ms), "
                    "%lld frames dropped, longest %.1f ms\n",
                    d + 1, c.intervals, c.intervals ? 100.0 * double(c.withinFrame) / double(c.intervals) : 0.0,
                    1000.0 / kFps, c.dropped, c.longestMs);
    }
    std::printf("threads: %.0f after the warm-up, %.0f at the end\n", threadsAfterWarmUp, threadsEnd);
    if (loadSamples > 0)
        std::printf("machine load (1 min average, %d processors): mean %.2f, highest %.2f\n", QThread::idealThreadCount(),
                    loadSum / loadSamples, loadMax);

    for (auto &window : windows) window->StopDraw();
    scene->stop(true, true);
    keepGraphicsDriversLoaded();
    return 0;
}
