// Picture feedback under load: both canvases of a project (a playing clip and pictures)
// rendered into thumbnails and relayed to five remote readers on loopback for 20 s.
// Reports pictures per second delivered to each reader, processor time per second of
// the feedback (readers' own time taken out) and resident memory over the run.
//
//   bench_sidechannels [--benchmark_...]
//
// Goals: every reader gets the rendered rate (about 30 per second on a free machine);
// resident memory flat after the first seconds.
#include "net/zvpicturefeedbackclient.h"
#include "net/zvpicturefeedbackserver.h"
#include "processstatus.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Builds one project, renders it in this process, and sends its pictures through a local relay to
// plain-socket readers, one thread each. The main thread keeps Qt's events running through spin()
// and samples the figures. Readers and main thread share only atomics: frame counts, a stop flag
// and processor times. Frame counts are taken after a warm-up and again before the readers are
// told to stop, so only their difference is reported.
constexpr int kReaders = 5;
constexpr int kSeconds = 20;

// RUSAGE_THREAD covers the calling thread alone, so this has to run on the thread being measured.
// User and system time are added: 1 s plus 250000 µs gives 1.25.
double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Covers all threads of this process, the readers included, but not the ffmpeg child.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// recv may hand over fewer bytes than asked for, so it is repeated until count is used up. False
// means the connection closed, failed or timed out first.
bool readExactly(int fd, char *into, size_t count)
{
    while (count > 0) {
        const ssize_t got = recv(fd, into, count, 0);
        if (got <= 0) return false;
        into += got;
        count -= size_t(got);
    }
    return true;
}

// A remote reader: counts whole frames until told to stop.
struct Reader
{
    std::atomic<int> frames{0};
    std::atomic<bool> stop{false};
    // Stays 0 until the thread is about to end, so read it after the join.
    std::atomic<double> cpu{0};
    std::thread thread;

    void start(quint16 port)
    {
        // The thread keeps a pointer to this Reader, which must neither move nor be destroyed
        // before the join.
        thread = std::thread([this, port] {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            timeval timeout{1, 0};
            // Wakes a blocked recv after one second so that the loop sees stop; without it a join
            // could hang when no pictures come.
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
                std::vector<char> frame;
                while (!stop) {
                    char prefix[4];
                    if (!readExactly(fd, prefix, 4)) {
                        // A timeout between pictures is no failure: go round and look at stop
                        // again.
                        if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
                        break;
                    }
                    const uint32_t length = ntohl(*reinterpret_cast<uint32_t *>(prefix));
                    // The length counts its own four bytes, so 1028 means 1024 more to read. The
                    // lower bound keeps length - 4 from wrapping round, the upper one caps the
                    // buffer at 64 MiB.
                    if (length < 28 || length > (64u << 20)) break;
                    frame.resize(length - 4);
                    if (!readExactly(fd, frame.data(), frame.size())) break;
                    ++frames;
                }
            }
            close(fd);
            cpu = threadCpuSeconds();
        });
    }
};

bool makeClip(const QString &path)
{
    QProcess ffmpeg;
    // The 40 s clip outlasts the roughly 24 s of connecting, warm-up and measuring, so it need not
    // loop.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-y", "-v", "error", "-f", "lavfi", "-i",
                                            "testsrc=size=1280x720:rate=30:duration=40", "-c:v", "libx264",
                                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitCode() == 0;
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The pause keeps this loop from using up a processor, which would be counted in the
        // reported figure.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void FeedbackToFiveReaders(benchmark::State &state)
{
    // Declared first and so destroyed last: the media files outlive the local pointers to the
    // elements and the project.
    QTemporaryDir dir;
    InitWorkspaceFolders((dir.path() + "/bin/").toStdWString(), (dir.path() + "/data/").toStdWString());
    installEngineHooks();
    setVideoPlayerType(2);
    setCurrentCanvasType(0);
    const QString clip = dir.filePath("clip.mp4");
    const QString picture = dir.filePath("picture.png");
    if (!makeClip(clip)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(0xff3366cc);
    image.save(picture);

    ZvElementManager &library = ZvElementManager::GetInstance();
    std::shared_ptr<ZvElement> video, still;
    library.addLibraryMediaFile(clip.toStdWString(), video, nullptr);
    library.addLibraryMediaFile(picture.toStdWString(), still, nullptr);
    auto project = std::make_shared<ZvScheme>();
    setCurScheme(project);
    auto real = project->getRealScence();
    auto pre = project->getPreScence();
    ZvZonePtr videoZone = real->addZone(video, ZvAreaRect(0, 0, 1280, 720, 1), 1, 0, false, false, L"");
    real->addZone(still, ZvAreaRect(1300, 0, 320, 240, 1), 1, 0, false, false, L"");
    pre->addZone(still, ZvAreaRect(0, 0, 320, 240, 1), 1, 1, false, false, L"");
    pre->addZone(still, ZvAreaRect(400, 0, 320, 240, 1), 1, 1, false, false, L"");
    if (videoZone) videoZone->setSoundOff(true);
    if (videoZone) videoZone->postPlayEvent();

    ZvPictureFeedbackServer *relay = ZvPictureFeedbackServer::getInstance();
    ZvPictureFeedbackClient *client = ZvPictureFeedbackClient::getInstance();
    relay->start(0);
    client->connectToServer("127.0.0.1", relay->port());
    spin(1000);

    for (auto _ : state) {
        // Created at full size and never grown, so the addresses the threads hold stay valid.
        std::vector<Reader> readers(kReaders);
        for (Reader &reader : readers) reader.start(relay->port());
        spin(3000); // first pictures, caches warm
        int frames0[kReaders];
        for (int i = 0; i < kReaders; ++i) frames0[i] = readers[i].frames;
        const quint64 rendered0 = client->renderedCount();
        const double rssStart = processStatusField("VmRSS") / 1024.0;
        double rssPeak = rssStart;
        const double cpu0 = processCpuSeconds();
        QElapsedTimer run;
        run.start();
        // The last spin may overrun the 20 s, so the rates divide by the measured wall time.
        // Memory is sampled about once a second, and a shorter peak can be missed.
        while (run.elapsed() < kSeconds * 1000) {
            spin(1000);
            rssPeak = std::max(rssPeak, processStatusField("VmRSS") / 1024.0);
        }
        const double wall = double(run.nsecsElapsed()) / 1e9;
        const double cpu = processCpuSeconds() - cpu0;
        const double rssEnd = processStatusField("VmRSS") / 1024.0;
        int delivered = 0, fewest = 1 << 30;
        for (int i = 0; i < kReaders; ++i) {
            const int got = readers[i].frames - frames0[i];
            delivered += got;
            // Shows a starved reader that the mean hides: with 600 frames for four readers and
            // none for the fifth in 20 s, the mean is still 24 per second while the fewest is 0.
            fewest = std::min(fewest, got);
        }
        // All are told to stop before the first join, so their timeouts of up to a second overlap
        // instead of adding up.
        for (Reader &reader : readers) reader.stop = true;
        for (Reader &reader : readers) reader.thread.join();
        double readerCpu = 0;
        for (Reader &reader : readers) readerCpu += reader.cpu;

        state.counters["rendered_per_s"] = double(client->renderedCount() - rendered0) / wall;
        state.counters["delivered_per_s_per_reader"] = delivered / wall / kReaders;
        state.counters["fewest_per_s"] = fewest / wall;
        state.counters["cpu_s_per_s"] = (cpu - readerCpu) / wall;
        state.counters["rss_start_MiB"] = rssStart;
        state.counters["rss_end_MiB"] = rssEnd;
        state.counters["rss_peak_MiB"] = rssPeak;
        std::printf("rendered %.1f/s, delivered %.1f/s per reader (fewest %.1f/s), cpu %.2f s/s, "
                    "RSS %.0f -> %.0f MiB (peak %.0f)\n",
                    double(client->renderedCount() - rendered0) / wall, delivered / wall / kReaders, fewest / wall,
                    (cpu - readerCpu) / wall, rssStart, rssEnd, rssPeak);
    }
    client->disconnectFromServer();
    relay->stop();
    if (video) {
        video->close(0);
        video->close(1);
    }
    // Drops the global references; the local pointers still hold the project and elements until
    // the function returns.
    setCurScheme(nullptr);
    library.m_Collections.clear();
    CollectionRegistry::instance().clear();
}

// One iteration, since the body times its own window. Real time is used because the main thread
// mostly sleeps.
BENCHMARK(FeedbackToFiveReaders)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the application object is created.
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
