// Our media player against FFmpeg itself, on one generated 1080p H.264 clip with sound.
// Every figure is measured VELAMOR_BENCH_MEDIA_PAIRS times (at least 5) and printed as
// min/median/max.
// (a) Decoding into textures as fast as possible against the ffmpeg program decoding the
//     same clip to its null muxer (`-f null`: every picture decoded, none written) with the
//     same decoder thread count. Both are timed the same way: each as a
//     whole process, from its start to its end (ours is this program run again with
//     --decode-to-texture, which opens the clip, uploads every picture into a planar YUV
//     texture as the video element does and exits). The two run pair by pair, the order
//     alternating. The processor time of each process is its own, user and system, with
//     all its threads: ours includes the texture uploads and the rasteriser's threads.
//     Goal: our frame rate at least 0.9 of ffmpeg's (median of the pair ratios).
// (b) Real-time playback on the null sound sink, each picture uploaded into a texture as
//     the video element does: picture/sound offset p50 and p99 (goal: within 20 ms) and
//     processor time per second of video, uploads included.
// (c) The loop seam: the extra gap at a loop boundary (goal: under one frame).
#include "benchclip.h"
#include "benchstats.h"
#include "processstatus.h"

#include "zvrender/gpu/zvd3dresource.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/media/zvavplayer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 2;
constexpr double kClipSeconds = 10;
constexpr double kFps = 30;
constexpr const char *kChildFlag = "--decode-to-texture";

int pairs()
{
    return std::max(5, qEnvironmentVariableIntValue("VELAMOR_BENCH_MEDIA_PAIRS"));
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The clip, made once per run.
const std::string &clip()
{
    static const std::string path = [] {
        const QString out = folder().path() + "/bench1080.mp4";
        writeBenchClip(out, "testsrc2", kClipSeconds, 440);
        return out.toStdString();
    }();
    return path;
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Waits for the medium's end.
struct EndWaiter
{
    std::mutex mutex;
    std::condition_variable cv;
    bool ended = false;
    void attach(ZvAVPlayer &player)
    {
        player.onMediaStatus([this](uint32_t s) {
            if (s & ZvAVPlayer::End) {
                std::lock_guard<std::mutex> lock(mutex);
                ended = true;
                cv.notify_all();
            }
            return true;
        });
    }
    bool wait(int seconds)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return ended; });
    }
};

// Every picture into one planar YUV texture with a keyed mutex on a device of its own, as
// the video element's player control uploads pictures decoded on the processor.
class TextureSink
{
public:
    TextureSink() : m_device(std::make_shared<ZvD3DResource>())
    {
        m_ok = m_device->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN);
        m_device->doneCurrent();
    }
    ~TextureSink()
    {
        m_device->makeCurrent();
        m_texture.reset();
        m_device->doneCurrent();
    }
    bool ok() const { return m_ok; }
    void upload(const ZvVideoFrame &f)
    {
        if (f.planeCount() != 3 || !m_device->makeCurrent()) return;
        if (!m_texture || m_texture->width() != f.width() || m_texture->height() != f.height()) {
            m_texture = std::make_shared<ZvD3DTexture>(0);
            m_texture->initYUV420p(m_device, f.plane(0), f.lineSize(0), f.plane(1), f.lineSize(1), f.plane(2),
                                   f.lineSize(2), f.width(), f.height(), true, false);
        } else {
            m_texture->updateYUV420p(f.plane(0), f.lineSize(0), f.plane(1), f.lineSize(1), f.plane(2),
                                     f.lineSize(2));
        }
        m_device->doneCurrent();
    }

private:
    std::shared_ptr<ZvD3DResource> m_device;
    std::shared_ptr<ZvD3DTexture> m_texture;
    bool m_ok = false;
};

// Hands the texture sink to the player's frame callback once the device exists: nullptr
// when it could not be made.
class SinkGate
{
public:
    void open(TextureSink *sink)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sink = sink;
        m_open = true;
        m_cv.notify_all();
    }
    TextureSink *wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_open; });
        return m_sink;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    TextureSink *m_sink = nullptr;
    bool m_open = false;
};

// Ours, as a process of its own: the clip decoded as fast as it goes, each picture into the
// texture; prints the pictures uploaded. Exit code 0 when the clip played to its end.
// The player opens the clip and decodes its first pictures while the GL driver loads (in
// the program the device exists long before a medium opens); no picture is counted before
// it is in the texture.
int decodeToTextureProcess(int &argc, char **argv)
{
    SinkGate gate;
    std::atomic<int> frames{0};
    EndWaiter end;
    auto player = std::make_unique<ZvAVPlayer>();
    end.attach(*player);
    player->setProperty("decoder.ffmpeg.threads", std::to_string(kThreads));
    player->setProperty("video.sync", "none");
    player->onVideoFrame([&](const ZvVideoFrame &f) {
        if (TextureSink *sink = gate.wait()) {
            sink->upload(f);
            ++frames;
        }
    });
    player->setMedia(argv[2]);
    player->set(ZvAVPlayer::Playing);

    QGuiApplication app(argc, argv);
    int code = 0;
    {
        TextureSink sink;
        gate.open(sink.ok() ? &sink : nullptr);
        if (!sink.ok()) code = 2;
        else if (!end.wait(600)) code = 3;
        player->set(ZvAVPlayer::Stopped);
        player.reset(); // its callbacks use the sink
    }
    if (code == 0) std::printf("%d\n", frames.load());
    return code;
}

// One whole process: wall time from its start to its end and its own processor time.
struct ProcessRun
{
    double wallSeconds = -1;
    double cpuSeconds = 0;
    QByteArray output;
};

ProcessRun runProcess(const QString &program, const QStringList &arguments)
{
    ProcessRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double childCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return run;
    run.wallSeconds = double(clock.nsecsElapsed()) / 1e9;
    // The child was reaped by now, so its time (all of its threads) is in the children's.
    run.cpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - childCpuBefore;
    run.output = process.readAllStandardOutput();
    return run;
}

ProcessRun runFFmpeg(const std::string &file)
{
    return runProcess("/usr/bin/ffmpeg", {"-nostdin", "-v", "error", "-threads", QString::number(kThreads), "-i",
                                          QString::fromStdString(file), "-map", "0:v:0", "-an", "-sn", "-f",
                                          "null", "-"});
}

ProcessRun runOurs(const std::string &file)
{
    return runProcess(QCoreApplication::applicationFilePath(), {kChildFlag, QString::fromStdString(file)});
}

void DecodeToTextureVsFFmpeg(benchmark::State &state)
{
    const std::string &file = clip();
    const double total = kClipSeconds * kFps;
    for (auto _ : state) {
        std::vector<double> ratios, ffmpegWall, oursWall, ffmpegCpu, oursCpu, cpuRatios;
        for (int i = 0; i < pairs(); ++i) {
            ProcessRun ffmpeg, ours;
            if (i % 2 == 0) {
                ffmpeg = runFFmpeg(file);
                ours = runOurs(file);
            } else {
                ours = runOurs(file);
                ffmpeg = runFFmpeg(file);
            }
            const int frames = ours.output.trimmed().toInt();
            if (ffmpeg.wallSeconds <= 0 || ours.wallSeconds <= 0 || frames <= 0) {
                state.SkipWithError("a decode failed");
                return;
            }
            if (frames != int(total)) {
                state.SkipWithError("ours did not upload every picture");
                return;
            }
            const double ratio = (frames / ours.wallSeconds) / (total / ffmpeg.wallSeconds);
            std::fprintf(stderr,
                         "pair %d (%s first): ffmpeg %.3f s, %.3f CPU s; ours %.3f s, %.3f CPU s; ratio %.3f\n",
                         i + 1, i % 2 == 0 ? "ffmpeg" : "ours", ffmpeg.wallSeconds, ffmpeg.cpuSeconds,
                         ours.wallSeconds, ours.cpuSeconds, ratio);
            ratios.push_back(ratio);
            ffmpegWall.push_back(ffmpeg.wallSeconds);
            oursWall.push_back(ours.wallSeconds);
            ffmpegCpu.push_back(ffmpeg.cpuSeconds);
            oursCpu.push_back(ours.cpuSeconds);
            cpuRatios.push_back(ours.cpuSeconds / std::max(ffmpeg.cpuSeconds, 1e-6));
        }
        state.counters["pairs"] = pairs();
        state.counters["ffmpeg_fps_median"] = total / spreadOf(ffmpegWall).median;
        state.counters["ours_fps_median"] = total / spreadOf(oursWall).median;
        state.counters["ffmpeg_cpu_s_median"] = spreadOf(ffmpegCpu).median;
        state.counters["ours_cpu_s_median"] = spreadOf(oursCpu).median;
        setSpread(state, "ratio", ratios);
        setSpread(state, "cpu_ratio", cpuRatios);
        state.counters["machine_load"] = machineLoadAverage();
    }
}

void RealTimeOffsetAndCpu(benchmark::State &state)
{
    const std::string &file = clip();
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<double> offsets;
        TextureSink sink;
        ZvAVPlayer player;
        player.setProperty("decoder.ffmpeg.threads", std::to_string(kThreads));
        player.onVideoFrame([&](const ZvVideoFrame &f) {
            const double ms = std::abs(double(player.lastPresentOffsetUs())) / 1000.0;
            sink.upload(f);
            std::lock_guard<std::mutex> lock(mutex);
            offsets.push_back(ms);
        });
        player.setMedia(file.c_str());
        player.prepare(0);
        player.set(ZvAVPlayer::Playing);
        player.waitFor(ZvAVPlayer::Playing, 5000);
        const double cpu0 = cpuSeconds();
        const int64_t p0 = player.position();
        std::this_thread::sleep_for(std::chrono::seconds(6));
        const double played = double(player.position() - p0) / 1000.0;
        const double cpu = cpuSeconds() - cpu0;
        player.set(ZvAVPlayer::Stopped);
        std::lock_guard<std::mutex> lock(mutex);
        state.counters["offset_p50_ms"] = percentile(offsets, 0.5);
        state.counters["offset_p99_ms"] = percentile(offsets, 0.99);
        state.counters["cpu_s_per_video_s"] = played > 0 ? cpu / played : 0;
        state.counters["dropped"] = double(player.droppedFrames());
        state.counters["machine_load"] = machineLoadAverage();
    }
}

void LoopSeam(benchmark::State &state)
{
    const std::string &file = clip();
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<std::pair<double, double>> shown; // (wall s, media timestamp s)
        ZvAVPlayer player;
        player.setProperty("decoder.ffmpeg.threads", std::to_string(kThreads));
        player.setLoop(-1);
        const auto start = std::chrono::steady_clock::now();
        player.onVideoFrame([&](const ZvVideoFrame &f) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::lock_guard<std::mutex> lock(mutex);
            shown.emplace_back(wall, f.timestamp());
        });
        player.setMedia(file.c_str());
        player.prepare(0);
        player.set(ZvAVPlayer::Playing);
        player.waitFor(ZvAVPlayer::Playing, 5000);
        for (int seam = 0; seam < 3; ++seam) {
            player.seek(int64_t((kClipSeconds - 1.0) * 1000));
            std::this_thread::sleep_for(std::chrono::milliseconds(1600)); // one second to the end, then the loop
        }
        player.set(ZvAVPlayer::Stopped);
        std::vector<double> gaps;
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 1; i < shown.size(); ++i) {
            // A loop boundary: the medium's time starts again near 0 after its end.
            if (shown[i].second < 0.1 && shown[i - 1].second > kClipSeconds - 0.5)
                gaps.push_back((shown[i].first - shown[i - 1].first) * 1000.0 - 1000.0 / kFps);
        }
        state.counters["seams"] = double(gaps.size());
        state.counters["seam_gap_max_ms"] = gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end());
        state.counters["frame_ms"] = 1000.0 / kFps;
        state.counters["machine_load"] = machineLoadAverage();
    }
}

// The pairs are measured inside the one iteration; the others repeat as a whole.
BENCHMARK(DecodeToTextureVsFFmpeg)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(RealTimeOffsetAndCpu)->Apply([](benchmark::internal::Benchmark *b) {
    repeatedWithSpread(b->Iterations(1)->Unit(benchmark::kSecond), pairs());
});
BENCHMARK(LoopSeam)->Apply([](benchmark::internal::Benchmark *b) {
    repeatedWithSpread(b->Iterations(1)->Unit(benchmark::kSecond), pairs());
});

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return decodeToTextureProcess(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
