// Two web zones showing an animated local page (a CSS animation) for a while (10 s by
// default): per zone the browser grabs per second and the captures its element's thread
// passed on; the scene frames drawn on a render thread (paced to 60 per second); the CPU
// time per second of this process and of the browser processes it started; and the load
// average.
//
// Needs an X server with OpenGL 3.3, e.g.
//   Xvfb :9 -screen 0 1920x1080x24 & DISPLAY=:9 LIBGL_ALWAYS_SOFTWARE=1 bench/bench_webpages [seconds]
#include "offscreentarget.h"
#include "processstatus.h"
#include "app/webview/viewgrabber.h"
#include "app/webview/webview2widget.h"
#include "app/webview/webview2window.h"
#include "app/webview/webviewmanager.h"

#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/elements/zvwebthread.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dresource.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvd3dtypes.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QOpenGLFunctions_3_3_Core>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// CPU time of the processes descended from this one, in ms. WebEngine starts its page
// renderers from a zygote process, so they are grandchildren, not children.
double descendantsCpuMs()
{
    const long ticks = sysconf(_SC_CLK_TCK);
    QHash<long long, long long> parentOf;
    QHash<long long, double> cpuOf;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const long long pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) continue;
        parentOf.insert(pid, fields[1].toLongLong());
        cpuOf.insert(pid, (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / ticks);
    }
    const long long self = getpid();
    double total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        // Walk up at most a few generations: a renderer is the zygote's child.
        long long up = it.value();
        for (int depth = 0; depth < 8 && up > 1; ++depth) {
            if (up == self) {
                total += cpuOf.value(it.key());
                break;
            }
            up = parentOf.value(up, 0);
        }
    }
    return total;
}

QString loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString("?");
}

void serve(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    QTemporaryDir root;
    InitWorkspaceFolders((QCoreApplication::applicationDirPath() + "/").toStdWString(),
                         (root.path() + "/").toStdWString());
    ZvTextureManager::instance().start();
    installEngineHooks();
    signalEmitterInstance->setWebViewHost(&WebViewManager::getInstance());

    const QString pagePath = root.path() + "/animated.html";
    QFile page(pagePath);
    page.open(QIODevice::WriteOnly);
    page.write("<!DOCTYPE html><html><body style=\"margin:0;overflow:hidden\"><div class=b></div><style>"
               "body{background:#102030}.b{width:300px;height:300px;background:#e0a020;"
               "animation:m 2s linear infinite alternate}"
               "@keyframes m{from{transform:translateX(0) rotate(0)}to{transform:translateX(900px) "
               "rotate(360deg)}}</style></body></html>");
    page.close();

    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    std::vector<std::shared_ptr<ZvWebElement>> pages;
    for (int i = 0; i < 2; ++i) {
        auto element = std::make_shared<ZvWebElement>(QUrl::fromLocalFile(pagePath).toString().toStdWString());
        element->init();
        element->setWidth(1280);
        element->setHeight(720);
        pages.push_back(element);
        auto zone = scene->addZone(element, ZvAreaRect(i * kWidth / 2, 0, kWidth / 2, kHeight / 2, 1), 1, 0, false,
                                   false, L"");
        zone->setKeepProportion(false);
        element->play(0);
    }

    // The scene is drawn on a thread of its own, as the program's render loop does, so that
    // the GUI thread is as free for the browser's grabs as it is in the program.
    enum Phase { WarmingUp, Warm, Measuring, Done };
    std::atomic<int> phase{WarmingUp};
    using Clock = std::chrono::steady_clock;
    long long drawn = 0;
    double elapsed = 0;
    std::thread renderLoop([&] {
        const OffscreenTarget offscreen = makeOffscreenTarget(kWidth, kHeight);
        const auto data = offscreen.data;
        const auto device = offscreen.device();
        const auto canvas = offscreen.canvas;
        QOpenGLFunctions_3_3_Core *gl = device->context();
        const auto drawFrame = [&] {
            device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
            scene->renderFrame(canvas, data, {}, false);
            device->endFrame(0);
            gl->glFinish();
        };
        // Until both windows show the page and their first captures arrived.
        const auto warmUpEnd = Clock::now() + std::chrono::seconds(60);
        for (;;) {
            drawFrame();
            bool ready = true;
            for (const auto &p : pages) ready = ready && p->thread(0)->frontTexture();
            if (ready || Clock::now() > warmUpEnd) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        phase = Warm;
        while (phase != Measuring) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto period = std::chrono::nanoseconds(1000000000LL / 60);
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
        Clock::time_point due = start;
        while (due < end) {
            drawFrame();
            ++drawn;
            due += period;
            std::this_thread::sleep_until(due);
        }
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        phase = Done;
    });

    while (phase != Warm) serve(5);
    std::vector<int> grabsStart, capturesStart;
    for (const auto &p : pages) {
        Webview2Window *window = WebViewManager::getInstance().openWebView(p->guid(), p);
        grabsStart.push_back(window->grabber() ? window->grabber()->grabCount() : 0);
        capturesStart.push_back(p->thread(0)->captureCount());
    }
    const double cpuStart = processCpuMs();
    const double childStart = descendantsCpuMs();
    phase = Measuring;
    while (phase != Done) serve(5);
    renderLoop.join();
    const double cpu = processCpuMs() - cpuStart;
    const double childCpu = descendantsCpuMs() - childStart;

    std::printf("web pages: 2 zones of an animated 1280 x 720 page, %.1f s, load average %s\n", elapsed,
                qPrintable(loadAverage()));
    for (size_t i = 0; i < pages.size(); ++i) {
        Webview2Window *window = WebViewManager::getInstance().openWebView(pages[i]->guid(), pages[i]);
        const int grabs = (window->grabber() ? window->grabber()->grabCount() : 0) - grabsStart[i];
        const int captures = pages[i]->thread(0)->captureCount() - capturesStart[i];
        std::printf("  zone %zu: %.1f grabs/s on the GUI thread, %.1f captures/s passed to the zone\n", i + 1,
                    grabs / elapsed, captures / elapsed);
    }
    std::printf("  scene frames drawn: %.1f/s (paced to 60)\n", drawn / elapsed);
    std::printf("  CPU: %.0f ms/s in this process, %.0f ms/s in the browser processes\n", cpu / elapsed,
                childCpu / elapsed);

    for (const auto &p : pages) p->stop(0, true, true);
    serve(100);
    WebViewManager::getInstance().destroyAllWebViews();
    signalEmitterInstance->setWebViewHost(nullptr);
    pages.clear();
    scene.reset();
    ZvTextureManager::instance().stop();
    return 0;
}
