// Twelve animated pictures of 1280 x 720 drawn into twelve zones of one 1920 x 1080
// target at 60 passes a second for 10 s, five times: frames decoded (each decode is handed
// to the texture thread) and frames whose index advanced in a pass, both against the
// frames due, the frame changes due up to the frame clock's last reading (goal: decodes
// per due frame 1.00 within 2 %, with no frame decoded twice and none passed over: a
// duplicate and a skipped frame would cancel out in the ratio, so both are counted on
// their own, as the workers saw them); decodes per advance (above 1: a frame decoded and
// uploaded again while its index stayed), passes that started late, and the process's
// processor time per second; min/median/max over the repetitions.
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvimagethread.h"
#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include "benchstats.h"
#include "processstatus.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

constexpr int kZones = 12;
constexpr int kFps = 10; // of the pictures
constexpr int kFrames = 20;
constexpr int kSeconds = 10;
constexpr int kPassesPerSecond = 60;

QString g_gif;

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Until every worker has made what its clock asked for (at most 5 s).
void waitForWorkers(const std::vector<std::shared_ptr<ZvImageElement>> &elements)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (const auto &e : elements) {
        const auto thread = e->thread(0);
        while (thread->producedCount() <= thread->requestedCount() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BM_TwelveAnimatedZones(benchmark::State &state)
{
    auto data = std::make_shared<ZvD3DData>();
    data->initOffscreen();
    const auto device = data->m_D3DResource;
    auto target = std::make_shared<ZvD3DTexture>(0);
    target->init(device, nullptr, 1920, 1080, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    device->setRenderTargetTexture(target);
    device->createDepthStencil(1920, 1080);
    device->createStates();
    device->setViewport(0, 0, 1920, 1080);
    ZvTextureManager::instance().start();

    for (auto _ : state) {
        std::vector<std::shared_ptr<ZvImageElement>> elements;
        std::vector<std::shared_ptr<ZvD3DBuffer>> quads;
        for (int i = 0; i < kZones; ++i) {
            auto element = std::make_shared<ZvImageElement>(g_gif.toStdWString(), 1280, 720, kFrames);
            element->init();
            element->play(0);
            elements.push_back(element);
            // A 4 x 3 grid of zones.
            const float left = -1 + (i % 4) * 0.5f, top = 1 - (i / 4) * (2.0f / 3);
            const float right = left + 0.5f, bottom = top - 2.0f / 3;
            const float v[] = {left, top, 0, 1, 0, 0, right, top, 0, 1, 1, 0,
                               left, bottom, 0, 1, 0, 1, right, bottom, 0, 1, 1, 1};
            auto quad = std::make_shared<ZvD3DBuffer>();
            quad->create(device, v, 24, 4);
            quads.push_back(quad);
        }
        // Let every picture be read before the clock counts.
        const auto readStart = std::chrono::steady_clock::now();
        while (true) {
            int ready = 0;
            for (const auto &e : elements) ready += e->hasFrame(0) ? 1 : 0;
            if (ready == kZones) break;
            if (std::chrono::steady_clock::now() - readStart > std::chrono::minutes(2)) {
                state.SkipWithError("the pictures were not read within 2 minutes");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (state.error_occurred()) break;
        for (const auto &e : elements) e->seek(0, 0);
        const auto clockZero = std::chrono::steady_clock::now();
        waitForWorkers(elements);
        std::vector<int> lastIndex(kZones, -1);
        std::vector<int> postedBefore(kZones), repeatedBefore(kZones), skippedBefore(kZones);
        for (int i = 0; i < kZones; ++i) {
            const auto thread = elements[i]->thread(0);
            postedBefore[i] = thread->postedCount();
            repeatedBefore[i] = thread->repeatedFrameCount();
            skippedBefore[i] = thread->skippedFrameCount();
        }
        long long advanced = -kZones; // the first pass of each zone only learns its index
        int latePasses = 0;
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds(1000000 / kPassesPerSecond);
        auto lastTick = start;
        for (int pass = 0; pass < kSeconds * kPassesPerSecond; ++pass) {
            // A pass that starts a whole period after its time has missed one.
            if (std::chrono::steady_clock::now() > start + period * (pass + 1)) ++latePasses;
            device->beginFrame(0, ZV_ADDRESS_CLAMP);
            lastTick = std::chrono::steady_clock::now();
            for (int i = 0; i < kZones; ++i) {
                elements[i]->setStarted(false, 0);
                elements[i]->beginPlay(0);
                elements[i]->render(quads[i], data, 0, 100, 50, 50, 50);
                const auto thread = elements[i]->thread(0);
                // A pass that moved the zone's frame index shows a new frame.
                const int frame = thread->frameIndex();
                if (frame != lastIndex[i]) {
                    ++advanced;
                    lastIndex[i] = frame;
                }
            }
            device->flush();
            std::this_thread::sleep_until(start + period * (pass + 1));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = processCpuSeconds() - cpuStart;
        waitForWorkers(elements); // what the last passes asked for is decoded too
        long long posted = 0, repeated = 0, skipped = 0;
        for (int i = 0; i < kZones; ++i) {
            const auto thread = elements[i]->thread(0);
            posted += thread->postedCount() - postedBefore[i];
            repeated += thread->repeatedFrameCount() - repeatedBefore[i];
            skipped += thread->skippedFrameCount() - skippedBefore[i];
        }
        // Frame i + 1 is due once the clock has passed the end of frame i (the end itself
        // still shows frame i): the frame changes due up to the clock's last reading.
        const double clockMs = std::chrono::duration<double, std::milli>(lastTick - clockZero).count();
        const double due = kZones * std::max(0.0, std::ceil(clockMs * kFps / 1000.0) - 1);
        state.counters["frames_due"] = due;
        state.counters["decodes"] = double(posted);
        state.counters["advances"] = double(advanced);
        state.counters["decodes_per_due"] = posted / due;
        state.counters["duplicate_decodes"] = double(repeated);
        state.counters["skipped_frames"] = double(skipped);
        state.counters["advances_per_due"] = advanced / due;
        state.counters["decodes_per_advance"] = advanced > 0 ? posted / double(advanced) : 0;
        state.counters["late_passes"] = latePasses;
        state.counters["cpu_s_per_s"] = cpu / seconds;
        state.counters["machine_load"] = machineLoadAverage();
        for (const auto &e : elements) e->stop(0, true, false);
    }
    ZvTextureManager::instance().stop();
}
BENCHMARK(BM_TwelveAnimatedZones)->Apply([](benchmark::internal::Benchmark *b) {
    repeatedWithSpread(b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(), 5);
});

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quiet); // one debug line per frame handed over
    QTemporaryDir dir;
    g_gif = dir.filePath("zone.gif");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-v", "error", "-f", "lavfi", "-i",
                            QStringLiteral("testsrc=s=1280x720:r=%1").arg(kFps), "-frames:v",
                            QString::number(kFrames), g_gif});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make the test picture\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
