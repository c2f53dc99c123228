// Cost of one output-screen name label: 16 px, bold, white.
#include "zvrender/imaging/textrender.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

// Times a whole label render, freeing its pixels included, through one function run for a Latin
// and a Chinese text. main() settles the Qt platform before any case runs.
static void BM_RenderLabel16(benchmark::State &state, const wchar_t *text, const wchar_t *family)
{
    for (auto _ : state) {
        unsigned char *pixels = nullptr;
        int width = 0, height = 0;
        renderTextGdiPlus(text, family, 16, true, false, 0xffffff, pixels, width, height);
        benchmark::DoNotOptimize(pixels);
        if (!pixels) {
            // A null buffer ends the case as an error instead of timing a failed render.
            state.SkipWithError("no pixels");
            break;
        }
        // Each call's buffer is ours to free; otherwise memory would grow with every iteration.
        delete[] pixels;
    }
}
BENCHMARK_CAPTURE(BM_RenderLabel16, latin, L"Screen 1", L"Arial");
BENCHMARK_CAPTURE(BM_RenderLabel16, chinese, L"映射1", L"宋体");

int main(int argc, char **argv)
{
    // Fonts need the GUI application; drawing into images needs no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reads the platform variable while being constructed, so it must come after the lines above.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
