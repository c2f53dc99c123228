// Sixteen scrolling caption zones drawn by a scene at 60 frames per second for 10 s on an
// off-screen 1920 x 1080 target: frames drawn against frames due (goal: none missed) and
// the process's processor time per second. The captions render their pictures once;
// every frame only moves them.
#include "offscreentarget.h"
#include "processstatus.h"
#include "zvrender/elements/subtitleelementattri.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/elements/zvsubtitlethread.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <QGuiApplication>
#include <QOpenGLFunctions_3_3_Core>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kZones = 16;

std::shared_ptr<ZvSubtitleElement> scrollingCaption(int i)
{
    auto caption = std::make_shared<ZvSubtitleElement>(std::wstring(), kWidth / 4, kHeight / 4, 1);
    caption->init();
    SubtitleElementAttri record;
    record.copyFrom(caption->currentAttri());
    record.setText(L"Caption " + std::to_wstring(i) + L": the show starts at eight in the main hall");
    record.FontFamily = L"DejaVu Sans";
    record.FontSize = 48;
    record.effect = (i % 2) ? 7 : 3;
    record.Interval = 120;
    record.Speed = 8 + i;
    record.BgColor = L"#202040";
    record.m_nBgColorAlpha = 255;
    record.measureText();
    record.DisplayMode = 1;
    record.width = kWidth / 4;
    record.height = kHeight / 4;
    caption->pushAttri(record);
    caption->applyAttri(0);
    return caption;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    ZvTextureManager::instance().start();

    const OffscreenTarget offscreen = makeOffscreenTarget(kWidth, kHeight);
    const auto data = offscreen.data;
    const auto device = offscreen.device();
    const auto canvas = offscreen.canvas;

    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    std::vector<std::shared_ptr<ZvSubtitleElement>> captions;
    for (int i = 0; i < kZones; ++i) {
        captions.push_back(scrollingCaption(i));
        const ZvAreaRect rect((i % 4) * kWidth / 4, (i / 4) * kHeight / 4, kWidth / 4, kHeight / 4, 1);
        auto zone = scene->addZone(captions.back(), rect, 1, 0, false, false, L"");
        zone->setKeepProportion(false);
        captions.back()->play(0);
    }
    QOpenGLFunctions_3_3_Core *gl = device->context();
    // Until every caption has its first picture.
    const auto warmUpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        bool ready = true;
        for (const auto &caption : captions) ready = ready && caption->thread(0)->frontTexture();
        if (ready || std::chrono::steady_clock::now() > warmUpEnd) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // One untimed frame: the first draw of each state makes the software rasteriser compile
    // its shader variants, which a program's canvas has long done before a caption plays.
    device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
    scene->renderFrame(canvas, data, {}, false);
    device->endFrame(0);
    gl->glFinish();

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(1000000000LL / 60);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
    const double cpuStart = processCpuMs();
    long long drawn = 0, late = 0;
    std::vector<long long> lateFrames; // which frames overran, to tell a start-up cost from steady misses
    Clock::time_point due = start;
    while (due < end) {
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        scene->renderFrame(canvas, data, {}, false);
        device->endFrame(0);
        gl->glFinish();
        ++drawn;
        due += period;
        const Clock::time_point now = Clock::now();
        if (now > due) {
            // This frame overran its slot: the slots it took are missed.
            const long long over = (now - due) / period + 1;
            late += over;
            if (lateFrames.size() < 20) lateFrames.push_back(drawn - 1);
            due += over * period;
        } else {
            std::this_thread::sleep_until(due);
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = processCpuMs() - cpuStart;
    const long long framesDue = static_cast<long long>(seconds * 60);
    std::printf("captions: %d zones, %.1f s at 60 fps\n", kZones, seconds);
    std::printf("frames due: %lld, drawn: %lld, missed: %lld (goal: 0)\n", framesDue, drawn, late);
    if (!lateFrames.empty()) {
        std::printf("late frames:");
        for (long long frame : lateFrames) std::printf(" %lld", frame);
        std::printf("\n");
    }
    std::printf("processor time: %.1f ms per second (%.1f %% of one core)\n", cpu / wall, cpu / wall / 10.0);
    int pictures = 0;
    for (const auto &caption : captions) pictures += caption->thread(0)->renderedCount();
    std::printf("caption pictures rendered: %d (one per caption expected)\n", pictures);
    scene.reset();
    captions.clear();
    ZvTextureManager::instance().stop();
    return 0;
}
