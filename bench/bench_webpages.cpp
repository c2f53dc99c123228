// Two web zones showing an animated local page (a CSS animation) for a while (10 s by
// default): per zone the browser grabs per second and the captures its element's thread
// passed on; the scene frames drawn (paced to 60 per second); the CPU time per second of
// this process and of its page renderer processes; and the load average.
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
#include <QOpenGLFunctions_3_3_Core>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// CPU time of the processes whose parent is this one (the page renderers), in ms.
double childrenCpuMs()
{
    const long ticks = sysconf(_SC_CLK_TCK);
    double total = 0;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toInt(&number);
        if (!number) continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13 || fields[1].toLongLong() != getpid()) continue;
        total += (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / ticks;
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

    const OffscreenTarget offscreen = makeOffscreenTarget(kWidth, kHeight);
    const auto data = offscreen.data;
    const auto device = offscreen.device();
    const auto canvas = offscreen.canvas;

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
    // Until both windows show the page and their first captures arrived.
    const auto warmUpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        serve(20);
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        scene->renderFrame(canvas, data, {}, false);
        device->endFrame(0);
        bool ready = true;
        for (const auto &p : pages) ready = ready && p->thread(0)->frontTexture();
        if (ready || std::chrono::steady_clock::now() > warmUpEnd) break;
    }

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(1000000000LL / 60);
    std::vector<int> grabsStart, capturesStart;
    for (const auto &p : pages) {
        Webview2Window *window = WebViewManager::getInstance().openWebView(p->guid(), p);
        grabsStart.push_back(window->grabber() ? window->grabber()->grabCount() : 0);
        capturesStart.push_back(p->thread(0)->captureCount());
    }
    const double cpuStart = processCpuMs();
    const double childStart = childrenCpuMs();
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
    QOpenGLFunctions_3_3_Core *gl = device->context();
    long long drawn = 0;
    Clock::time_point due = start;
    while (due < end) {
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        scene->renderFrame(canvas, data, {}, false);
        device->endFrame(0);
        gl->glFinish();
        ++drawn;
        due += period;
        while (Clock::now() < due) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = processCpuMs() - cpuStart;
    const double childCpu = childrenCpuMs() - childStart;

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
    std::printf("  CPU: %.0f ms/s in this process, %.0f ms/s in the page renderers\n", cpu / elapsed,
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
