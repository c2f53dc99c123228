// NDI over loopback, side by side with the physical reference, each repeated five times
// (min, median and max of every figure; the load average printed beside each run). The
// repetitions of all cases are interleaved, in a random order, so that a spell of load
// falls on every case alike rather than on one block:
//
//   PlainTcpCopy    1920 x 1080 BGRA pictures with a 36-byte header, written every 33 ms
//                   through one blocking loopback TCP connection into a buffer read again:
//                   what the machine itself allows
//   LayerToLayer    the same pictures through our layer: an ndi::Sender to an ndi::Receiver
//   ScreenToElement NdiCastTool sends its 1920 x 1080 screen and one NDI element in this
//                   process receives it (pictures to the texture thread)
//
// Each reports frames per second sent and received and the latency from the sender's
// stamp to the picture received (p50, p99); ScreenToElement also processor time per
// second of each side. ScreenGrab compares the ways to copy the screen: XShm (what
// NdiCastTool uses), the plain X image request, and Qt's QScreen::grabWindow.
//
//   xvfb-run -s "-screen 0 1920x1080x24" bench_ndi
//
// Goals: 30 frames per second sent and received; p99 latency under 50 ms, beside the
// plain copy's on the same machine.
// Measured (the AddressSanitizer build, 8 cores shared, load average 22 to 25; median of
// five runs, min to max in brackets): plain copy 30.3 frames a second received, p50 4.6
// ms, p99 35.3 ms (19.0 to 49.9); our layer 30.3 received, p50 4.9 ms, p99 29.3 ms (26.1
// to 300.0, one run in a load spike). Before the layer's buffers were used again it lost
// a third of its pictures at p99 263 to 701 ms beside the plain copy's 12 to 45 ms.
#include "benchstats.h"
#include "screencapture.h"

#include "zvrender/elements/zvndielement.h"
#include "zvrender/elements/zvndithread.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "platform/ndi/ndifinder.h"
#include "platform/ndi/ndireceiver.h"
#include "platform/ndi/ndiruntime.h"
#include "platform/ndi/ndisender.h"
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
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

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPeriodMs = 33;
constexpr int kHeaderBytes = 36;

// Latencies in milliseconds collected by one thread and read by another.
struct Latencies
{
    std::mutex mutex;
    std::vector<double> values;
    void add(int64_t stampUs)
    {
        const double ms = double(ndi::net::wallClockUs() - stampUs) / 1000.0;
        std::lock_guard<std::mutex> lock(mutex);
        values.push_back(ms);
    }
    std::vector<double> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<double> out;
        out.swap(values);
        return out;
    }
};

// Calls send(stamp) every 33 ms for a second of warm-up and then kSeconds; the latencies
// of the warm-up are left out.
template <typename Send>
void paced(Latencies &latencies, Send send, int &sentInMeasure)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    const Clock::time_point warm = due + std::chrono::seconds(1);
    const Clock::time_point end = warm + std::chrono::seconds(kSeconds);
    bool warming = true;
    sentInMeasure = 0;
    while (Clock::now() < end) {
        send(ndi::net::wallClockUs());
        if (warming && Clock::now() >= warm) {
            warming = false;
            latencies.take();
        } else if (!warming) {
            ++sentInMeasure;
        }
        due += std::chrono::milliseconds(kPeriodMs);
        std::this_thread::sleep_until(due);
    }
}

// A benchmark that is repeated must run its loop once in every repetition, also when it
// cannot measure (the library's statistics stop the program otherwise): the reason is
// printed and the figures stay 0.
void notMeasured(benchmark::State &state, const char *why)
{
    std::printf("not measured: %s\n", why);
    std::fflush(stdout);
    for (auto _ : state) state.counters["not_measured"] = 1;
}

void reportPaced(benchmark::State &state, const char *what, int sent, std::vector<double> latencies)
{
    const double p50 = percentile(latencies, 0.50);
    const double p99 = percentile(latencies, 0.99);
    state.counters["sent_fps"] = double(sent) / kSeconds;
    state.counters["received_fps"] = double(latencies.size()) / kSeconds;
    state.counters["latency_p50_ms"] = p50;
    state.counters["latency_p99_ms"] = p99;
    std::printf("%s: sent %.1f fps, received %.1f fps, latency p50 %.1f ms p99 %.1f ms, load %s\n", what,
                double(sent) / kSeconds, double(latencies.size()) / kSeconds, p50, p99, loadAverage().constData());
    std::fflush(stdout);
}

// The physical reference: the same pictures through one plain blocking TCP connection.
void PlainTcpCopy(benchmark::State &state)
{
    const size_t bytes = kHeaderBytes + size_t(kWidth) * kHeight * 4;
    for (auto _ : state) {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ::close(listener);
            std::printf("not measured: no loopback listener\n");
            state.counters["not_measured"] = 1;
            continue;
        }
        const int reader = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(reader, reinterpret_cast<sockaddr *>(&address), sizeof address);
        const int writer = ::accept(listener, nullptr, nullptr);
        std::vector<uint8_t> out(bytes, 0x80);
        std::vector<uint8_t> in(bytes);
        Latencies latencies;
        std::thread receive([&] {
            for (;;) {
                size_t got = 0;
                while (got < bytes) {
                    const ssize_t n = ::recv(reader, in.data() + got, bytes - got, 0);
                    if (n <= 0) return;
                    got += size_t(n);
                }
                int64_t stamp = 0;
                std::memcpy(&stamp, in.data() + 24, sizeof stamp);
                latencies.add(stamp);
            }
        });
        int sent = 0;
        paced(latencies, [&](int64_t stamp) {
            std::memcpy(out.data() + 24, &stamp, sizeof stamp);
            for (size_t put = 0; put < bytes;) {
                const ssize_t n = ::send(writer, out.data() + put, bytes - put, MSG_NOSIGNAL);
                if (n <= 0) return;
                put += size_t(n);
            }
        }, sent);
        ::shutdown(writer, SHUT_RDWR);
        receive.join();
        for (const int fd : {writer, reader, listener}) ::close(fd);
        reportPaced(state, "plain TCP copy", sent, latencies.take());
    }
}

// The same pictures from an ndi::Sender to an ndi::Receiver in this process.
void LayerToLayer(benchmark::State &state)
{
    ndi::Runtime::initialize();
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 4, 0x80);
    for (auto _ : state) {
        ndi::SenderSettings settings;
        settings.name = "bench";
        const std::unique_ptr<ndi::Sender> sender = ndi::Sender::create(settings);
        ndi::ReceiverSettings receiving;
        receiving.source.url = sender ? sender->url() : std::string();
        const std::unique_ptr<ndi::Receiver> receiver = sender ? ndi::Receiver::create(receiving) : nullptr;
        if (!receiver) {
            std::printf("not measured: no NDI sender or receiver\n");
            state.counters["not_measured"] = 1;
            continue;
        }
        Latencies latencies;
        std::atomic<bool> running{true};
        std::thread capture([&] {
            while (running.load()) {
                ndi::VideoFrame frame;
                if (receiver->capture(&frame, 50) != ndi::FrameVideo) continue;
                latencies.add(frame.timestamp);
                receiver->freeVideo(frame);
            }
        });
        int sent = 0;
        // As NdiCastTool sends: 60 frames a second announced, so that the layer's clock
        // never holds a picture back, and stamped by the layer as it goes out.
        paced(latencies, [&](int64_t) {
            ndi::VideoFrame frame;
            frame.xres = kWidth;
            frame.yres = kHeight;
            frame.fourCC = ndi::kFourCCBGRA;
            frame.lineStride = kWidth * 4;
            frame.frameRateN = 60000;
            frame.frameRateD = 1000;
            frame.timestamp = 0;
            frame.data = picture.data();
            sender->sendVideo(frame);
        }, sent);
        running.store(false);
        capture.join();
        reportPaced(state, "our layer", sent, latencies.take());
    }
}

void ScreenToElement(benchmark::State &state)
{
    // One discovery port for every repetition: the finder made in the first one listens
    // on it, and each repetition's sender announces there.
    if (qEnvironmentVariableIsEmpty("VELAMOR_NDI_DISCOVERY_PORT")) {
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
        qputenv("VELAMOR_NDI_DISCOVERY_PORT", QByteArray::number(probe.localPort()));
    }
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
        notMeasured(state, "NdiCastTool did not start");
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
    // The sender of an earlier repetition may still be remembered under the same name.
    static std::string lastUrl;
    while (((url = finder->urlOf(name)).empty() || url == lastUrl) && waited.elapsed() < 30000) spin(50);
    if (url.empty() || url == lastUrl) {
        sender.kill();
        sender.waitForFinished(30000);
        notMeasured(state, "Screen1 was never announced");
        return;
    }
    lastUrl = url;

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
    // The next repetition's sender takes the same name: this one must be gone first.
    if (!sender.waitForFinished(30000)) {
        sender.kill();
        sender.waitForFinished(30000);
    }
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
BENCHMARK(PlainTcpCopy)->Apply([](benchmark::internal::Benchmark *b) {
    repeatedWithSpread(b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(), 5);
});
BENCHMARK(LayerToLayer)->Apply([](benchmark::internal::Benchmark *b) {
    repeatedWithSpread(b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(), 5);
});
BENCHMARK(ScreenToElement)->Apply([](benchmark::internal::Benchmark *b) {
    repeatedWithSpread(b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(), 5);
});

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // Interleaved unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char *a) {
            return std::strstr(a, "benchmark_enable_random_interleaving") != nullptr;
        }))
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
