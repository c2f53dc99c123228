// The transcoding tool's runner against the same ffmpeg command run directly, on one
// generated 60 s 1080p H.264 clip with sound, transcoded to H.264 (the default task).
// Pairs run side by side in turn (runner, then direct), so that the machine's load
// falls on both alike; the ratio runner/direct of each pair gives min, median and max
// (goal: median within 1.05). The runner's time includes its ffprobe of the input.
// VELAMOR_BENCH_TRANSCODE_SECONDS and VELAMOR_BENCH_TRANSCODE_PAIRS shorten a run.
#include "transcoder/zvtranscodingtool.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

bool makeClip(const QString &path, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", QString("testsrc2=size=1920x1080:rate=25:duration=%1").arg(seconds),
                            "-f", "lavfi", "-i", QString("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264",
                            "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-y", path});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
}

// Through the runner, as the window uses it: queue, start, wait for the batch's end.
double throughRunner(const QString &input, const QString &outputDir, QStringList *arguments)
{
    QElapsedTimer clock;
    clock.start();
    ZvTranscodingTool runner;
    runner.setOutputDir(outputDir);
    bool ok = false;
    QEventLoop loop;   // sleeps between events, as the tool's own loop does
    QObject::connect(&runner, &ZvTranscodingTool::taskCompleted, [&](const QString &, bool success) { ok = success; });
    QObject::connect(&runner, &ZvTranscodingTool::allTasksCompleted, &loop, &QEventLoop::quit);
    runner.addTask(input);
    *arguments = runner.buildFfmpegArguments(runner.queuedTasks().first());
    runner.startTasks();
    loop.exec();
    return ok ? clock.elapsed() / 1000.0 : -1;
}

// The command line the runner gives this input's default task.
QStringList commandLine(const QString &input, const QString &outputDir)
{
    ZvTranscodingTool runner;
    runner.setOutputDir(outputDir);
    runner.addTask(input);
    return runner.buildFfmpegArguments(runner.queuedTasks().first());
}

// The same command line straight from a process, its progress output drained.
double direct(const QStringList &arguments)
{
    QElapsedTimer clock;
    clock.start();
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable("ffmpeg"), arguments);
    while (!ffmpeg.waitForFinished(50)) {
        ffmpeg.readAllStandardOutput();
        ffmpeg.readAllStandardError();
    }
    return ffmpeg.exitCode() == 0 ? clock.elapsed() / 1000.0 : -1;
}

void TranscodeThroughRunnerVsFfmpeg(benchmark::State &state)
{
    const int seconds = setting("VELAMOR_BENCH_TRANSCODE_SECONDS", 60);
    const int pairs = setting("VELAMOR_BENCH_TRANSCODE_PAIRS", 3);
    QTemporaryDir dir;
    const QString input = dir.filePath("source.mp4");
    if (!makeClip(input, seconds)) {
        state.SkipWithError("could not generate the clip");
        return;
    }
    for (auto _ : state) {
        std::vector<double> ratios;
        double runnerTotal = 0;
        double directTotal = 0;
        for (int i = 0; i < pairs; ++i) {
            // The order alternates, so that a change of load between the two halves of
            // a pair does not always favour the same side.
            QStringList arguments;
            double tool = 0;
            double plain = 0;
            if (i % 2 == 0) {
                tool = throughRunner(input, dir.path(), &arguments);
                QFile::remove(dir.filePath("source_transcoded.mp4"));
                plain = direct(arguments);
            } else {
                arguments = commandLine(input, dir.path());
                plain = direct(arguments);
                QFile::remove(dir.filePath("source_transcoded.mp4"));
                tool = throughRunner(input, dir.path(), &arguments);
            }
            QFile::remove(dir.filePath("source_transcoded.mp4"));
            if (tool <= 0 || plain <= 0) {
                state.SkipWithError("a transcode failed");
                return;
            }
            runnerTotal += tool;
            directTotal += plain;
            ratios.push_back(tool / plain);
            std::fprintf(stderr, "pair %d: runner %.2f s, ffmpeg %.2f s, ratio %.3f\n", i + 1, tool, plain, tool / plain);
        }
        std::sort(ratios.begin(), ratios.end());
        state.counters["pairs"] = pairs;
        state.counters["clip_s"] = seconds;
        state.counters["runner_s_mean"] = runnerTotal / pairs;
        state.counters["ffmpeg_s_mean"] = directTotal / pairs;
        state.counters["ratio_min"] = ratios.front();
        state.counters["ratio_median"] = ratios[ratios.size() / 2];
        state.counters["ratio_max"] = ratios.back();
    }
}

} // namespace

BENCHMARK(TranscodeThroughRunnerVsFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
