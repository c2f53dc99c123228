// Our media player against FFmpeg itself, on one generated 1080p H.264 clip with sound:
// (a) decoding into textures as fast as possible against "ffmpeg -f null" with the same
//     decoder thread count (goal: at least 0.85 of its frame rate);
// (b) real-time playback on the null sound sink: picture/sound offset p50 and p99 (goal:
//     within 20 ms) and processor time per second of video;
// (c) the loop seam: the extra gap at a loop boundary (goal: under one frame).
#include "benchclip.h"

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
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 2;
constexpr double kClipSeconds = 10;
constexpr double kFps = 30;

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

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

void DecodeToTextureVsFFmpeg(benchmark::State &state)
{
    const std::string &file = clip();
    for (auto _ : state) {
        // FFmpeg's own decoding, same decoder threads.
        QElapsedTimer t;
        t.start();
        QProcess ffmpeg;
        ffmpeg.start("/usr/bin/ffmpeg", {"-nostdin", "-v", "error", "-threads", QString::number(kThreads), "-i",
                                         QString::fromStdString(file), "-f", "null", "-"});
        ffmpeg.waitForFinished(600000);
        const double ffmpegSeconds = double(t.nsecsElapsed()) / 1e9;

        // Ours: every picture into a planar YUV texture on a device of its own.
        auto device = std::make_shared<ZvD3DResource>();
        device->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN);
        device->doneCurrent();
        std::shared_ptr<ZvD3DTexture> texture;
        std::atomic<int> frames{0};
        ZvAVPlayer player;
        EndWaiter end;
        end.attach(player);
        player.setProperty("decoder.ffmpeg.threads", std::to_string(kThreads));
        player.setProperty("video.sync", "none");
        player.onVideoFrame([&](const ZvVideoFrame &f) {
            device->makeCurrent();
            if (!texture || texture->width() != f.width()) {
                texture = std::make_shared<ZvD3DTexture>(0);
                texture->initYUV420p(device, f.plane(0), f.lineSize(0), f.plane(1), f.lineSize(1), f.plane(2),
                                     f.lineSize(2), f.width(), f.height(), true, false);
            } else {
                texture->updateYUV420p(f.plane(0), f.lineSize(0), f.plane(1), f.lineSize(1), f.plane(2),
                                       f.lineSize(2));
            }
            device->doneCurrent();
            ++frames;
        });
        t.restart();
        player.setMedia(file.c_str());
        player.set(ZvAVPlayer::Playing);
        end.wait(600);
        const double oursSeconds = double(t.nsecsElapsed()) / 1e9;
        player.set(ZvAVPlayer::Stopped);
        device->makeCurrent();
        texture.reset();
        device->doneCurrent();

        const double total = kClipSeconds * kFps;
        state.counters["ffmpeg_fps"] = total / ffmpegSeconds;
        state.counters["ours_fps"] = frames.load() / oursSeconds;
        state.counters["ratio"] = (frames.load() / oursSeconds) / (total / ffmpegSeconds);
        state.counters["frames"] = frames.load();
    }
}

void RealTimeOffsetAndCpu(benchmark::State &state)
{
    const std::string &file = clip();
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<double> offsets;
        ZvAVPlayer player;
        player.setProperty("decoder.ffmpeg.threads", std::to_string(kThreads));
        player.onVideoFrame([&](const ZvVideoFrame &) {
            const double ms = std::abs(double(player.lastPresentOffsetUs())) / 1000.0;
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
    }
}

BENCHMARK(DecodeToTextureVsFFmpeg)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(RealTimeOffsetAndCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LoopSeam)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
