// Output windows under load: two full-screen windows of 1920 x 1080, one paced to 60 fps
// and one to 30 fps, each showing a program of 9 zones (1920 x 1080 pictures), for a
// while (20 s by default). Per window: the share of frame intervals within +-2 % of the
// target and within one frame of it, the 99th percentile interval, dropped frames; and
// the process's CPU time per second. Then an idle output window (nothing to draw, paced
// by the vertical blank alone, the default) and its CPU share of one core.
//
// Needs an X server 3840 x 1080 with OpenGL 3.3, e.g.
//   Xvfb :9 -screen 0 3840x1080x24 & DISPLAY=:9 LIBGL_ALWAYS_SOFTWARE=1 bench/bench_output [seconds]
#include "app/canvas/d3dfinalwidget.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A zone's picture: a 1920 x 1080 texture per device, drawn scaled into the zone.
class PictureElement : public ZvElement
{
public:
    explicit PictureElement(int seed) : ZvElement(ZV_ELEMENT_IMAGE, L""), m_seed(seed) {}
    int getWidth() const override { return 1920; }
    int getHeight() const override { return 1080; }
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data, int, int,
                int, int, int) override
    {
        std::shared_ptr<ZvD3DTexture> texture;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto &slot = m_textures[data->m_D3DResource.get()];
            if (!slot) {
                std::vector<uint8_t> pixels(size_t(1920) * 1080 * 4);
                for (size_t i = 0; i < pixels.size(); i += 4) {
                    pixels[i] = uint8_t(i / 4 + m_seed * 30);
                    pixels[i + 1] = uint8_t(i / 7680 + m_seed * 50);
                    pixels[i + 2] = uint8_t(m_seed * 28);
                    pixels[i + 3] = 255;
                }
                slot = std::make_shared<ZvD3DTexture>(0);
                slot->init(data->m_D3DResource, pixels.data(), 1920, 1080, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
            }
            texture = slot;
        }
        const float constants[4] = {1, 0.1f, 1.1f, 1.05f};
        data->m_PS_General->setConstants(0, constants);
        vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
        vertexBuffer->bind(0, 0);
        data->m_VS_General->bind();
        data->m_PS_General->bind();
        texture->bind(data->m_D3DResource->device(), data->m_D3DResource->context(), 0);
        vertexBuffer->draw(4, 0);
        return true;
    }

private:
    const int m_seed;
    std::mutex m_mutex;
    std::map<const ZvD3DResource *, std::shared_ptr<ZvD3DTexture>> m_textures;
};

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

void report(const char *name, int fps, Recorder &recorder)
{
    std::vector<double> intervals;
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        for (size_t i = 1; i < recorder.times.size(); ++i)
            intervals.push_back(std::chrono::duration<double, std::milli>(recorder.times[i] - recorder.times[i - 1]).count());
    }
    if (intervals.empty()) {
        std::printf("%s: no frames\n", name);
        return;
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
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;

    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    std::vector<std::shared_ptr<ZvDisplay>> displays;
    for (int d = 0; d < 2; ++d) {
        const int x = d * 1920;
        auto display = std::make_shared<ZvDisplay>(x, 0, 1920, 1080, x, 0, 1920u, 1080u, L"D", 1, true);
        scheme->displays.push_back(display);
        auto screen = std::make_shared<ZvScreenStencil>(x, 0, 1920u, 1080u, 1, 1);
        screen->setOutputLinked(false);
        screen->setOutputX(x);
        screen->setOutputY(0);
        screen->setOutputWidth(1920u);
        screen->setOutputHeight(1080u);
        scheme->screens.push_back(screen);
        displays.push_back(display);
    }
    scheme->publishDisplays();
    scheme->publishScreens();
    scheme->mapScreensToDisplays();
    const auto scene = scheme->getRealScence();
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < 9; ++i) {
            const int x = d * 1920 + (i % 3) * 640, y = (i / 3) * 360;
            auto zone = scene->addZone(std::make_shared<PictureElement>(i), ZvAreaRect(x, y, 640u, 360u, 1), 1, 0,
                                       false, false, L"");
            if (zone) zone->setKeepProportion(false);
        }
    }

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
    std::printf("two output windows 1920 x 1080, 9 zones each, %.1f s\n", wall);
    report("window 60 fps", 60, recorders[0]);
    report("window 30 fps", 30, recorders[1]);
    std::printf("CPU: %.2f s per second (%.0f %% of one core)\n", cpu / wall, 100.0 * cpu / wall);
    for (auto &w : windows) w.reset();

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
        std::printf("idle output window (%s): %.1f frames/s, %.1f %% of one core\n",
                    outputType ? "paced to 60 fps" : "vertical blank only",
                    double(idle.framesPresented() - framesBefore) / idleWall,
                    100.0 * (cpuSeconds() - idleCpuStart) / idleWall);
        idle.StopDraw();
    }
    setCurScheme(nullptr);
    return 0;
}
