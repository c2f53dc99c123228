// NDI over loopback: NdiCastTool sends its 1920 x 1080 screen, one NDI element in this
// process receives it (pictures to the texture thread) for 10 s. Reports frames per
// second sent and received, the latency from the sender's stamp to the picture handed to
// the texture thread (p50, p99), processor time per second of each side, and the load.
//
//   xvfb-run -s "-screen 0 1920x1080x24" bench_ndi
//
// Goals: 30 frames per second sent and received; p99 latency under 50 ms.
// Measured (Release, Xvfb 1920 x 1080, 8 cores shared, load average 19 to 24): sent 28.3,
// received 27.7 frames per second; latency p50 6.6 ms, p99 103.5 ms; processor time
// 0.10 s/s sending, 0.66 s/s receiving (with the texture upload on llvmpipe). Grabs:
// XShm 0.9 ms, the plain image request 208 ms, QScreen::grabWindow 14.6 ms.
//
// ScreenGrab compares the ways to copy the screen: XShm (what NdiCastTool uses), the plain
// X image request, and Qt's QScreen::grabWindow (GUI thread only).
#include "screencapture.h"

#include "zvrender/elements/zvndielement.h"
#include "zvrender/elements/zvndithread.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "platform/ndi/ndifinder.h"
#include "platform/ndi/ndiruntime.h"
#include "platform/ndi/ndisocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr int kSeconds = 10;

double selfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of another process, from /proc/PID/stat.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QByteArray loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

void ScreenToElement(benchmark::State &state)
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    qputenv("VELAMOR_NDI_DISCOVERY_PORT", QByteArray::number(probe.localPort()));
    probe.close();
    ndi::Runtime::initialize();
    ZvTextureManager::instance().start();

    QProcess sender;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELAMOR_NDICAST_START", "1");
    sender.setProcessEnvironment(environment);
    sender.setProcessChannelMode(QProcess::SeparateChannels);
    sender.setStandardErrorFile(QProcess::nullDevice());
    sender.start(VELAMOR_NDICAST_PROGRAM, {"0"});
    if (!sender.waitForStarted()) {
        state.SkipWithError("NdiCastTool did not start");
        return;
    }
    std::vector<double> sentRates;
    QObject::connect(&sender, &QProcess::readyReadStandardOutput, [&] {
        while (sender.canReadLine()) {
            const QByteArray line = sender.readLine().trimmed();
            if (line.startsWith("NdiCastTool: fps ")) sentRates.push_back(line.mid(17).toDouble());
        }
    });

    const std::string name = ndi::Runtime::hostName() + " (Screen1)";
    const std::shared_ptr<ndi::Finder> finder = ndi::Runtime::directory();
    std::string url;
    QElapsedTimer waited;
    waited.start();
    while ((url = finder->urlOf(name)).empty() && waited.elapsed() < 30000) spin(50);
    if (url.empty()) {
        state.SkipWithError("Screen1 was never announced");
        return;
    }

    auto element = std::make_shared<ZvNDIElement>(std::wstring(L"screen"), 1920, 1080, 1);
    element->init();
    element->setSource(name, url);
    std::mutex latencyMutex;
    std::vector<double> latencies;
    bool measuring = false;
    element->play(0);
    element->thread(0)->setFrameObserver([&](int64_t stamp) {
        const double ms = double(ndi::net::wallClockUs() - stamp) / 1000.0;
        std::lock_guard<std::mutex> lock(latencyMutex);
        if (measuring) latencies.push_back(ms);
    });
    spin(2000);

    for (auto _ : state) {
        const int received0 = element->thread(0)->receivedCount();
        const double senderCpu0 = processCpuSeconds(sender.processId());
        const double selfCpu0 = selfCpuSeconds();
        const size_t rates0 = sentRates.size();
        {
            std::lock_guard<std::mutex> lock(latencyMutex);
            measuring = true;
        }
        QElapsedTimer run;
        run.start();
        spin(kSeconds * 1000);
        const double wall = double(run.nsecsElapsed()) / 1e9;
        {
            std::lock_guard<std::mutex> lock(latencyMutex);
            measuring = false;
        }
        const double received = (element->thread(0)->receivedCount() - received0) / wall;
        const double senderCpu = (processCpuSeconds(sender.processId()) - senderCpu0) / wall;
        const double receiverCpu = (selfCpuSeconds() - selfCpu0) / wall;
        double sent = 0;
        for (size_t i = rates0; i < sentRates.size(); ++i) sent += sentRates[i];
        if (sentRates.size() > rates0) sent /= double(sentRates.size() - rates0);
        std::vector<double> copy;
        {
            std::lock_guard<std::mutex> lock(latencyMutex);
            copy = latencies;
        }
        state.counters["sent_fps"] = sent;
        state.counters["received_fps"] = received;
        state.counters["latency_p50_ms"] = percentile(copy, 0.50);
        state.counters["latency_p99_ms"] = percentile(copy, 0.99);
        state.counters["sender_cpu_s_per_s"] = senderCpu;
        state.counters["receiver_cpu_s_per_s"] = receiverCpu;
        std::printf("sent %.1f fps, received %.1f fps, latency p50 %.1f ms p99 %.1f ms, cpu sender %.2f s/s "
                    "receiver %.2f s/s, load %s\n",
                    sent, received, percentile(copy, 0.50), percentile(copy, 0.99), senderCpu, receiverCpu,
                    loadAverage().constData());
    }
    element->stop(0, true, false);
    element.reset();
    sender.terminate();
    if (!sender.waitForFinished(10000)) sender.kill();
    ZvTextureManager::instance().stop();
}

void ScreenGrab(benchmark::State &state)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    if (state.range(0) == 1) qputenv("VELAMOR_NO_XSHM", "1");
    ScreenCapture capture;
    capture.setScreens({{0, area}});
    for (auto _ : state) {
        if (state.range(0) == 2) {
            QImage picture = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
            benchmark::DoNotOptimize(picture.constBits());
        } else {
            QImage picture = capture.captureScreen(0, 1.0);
            benchmark::DoNotOptimize(picture.constBits());
        }
    }
    qunsetenv("VELAMOR_NO_XSHM");
    state.SetLabel(state.range(0) == 0 ? "XShm" : state.range(0) == 1 ? "X image request" : "QScreen::grabWindow");
    state.counters["width"] = area.width();
    state.counters["height"] = area.height();
}

BENCHMARK(ScreenGrab)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ScreenToElement)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
