// Output windows side by side with a plain OpenGL loop doing the same work: two
// full-screen windows of 1920 x 1080, one paced to 60 fps and one to 30 fps, each showing
// a program of 9 zones. Each zone is a real image element on a 1920 x 1080 PNG file, made
// from its file and played as the program does (its picture decoded by its worker and
// uploaded by the texture thread), shown at a third of its size with adjusted colour
// values (brightness 55, saturation 55, contrast 52), so that every pixel goes through the
// colour shader, and each window shows its rate digits. The plain side: two windows of
// the same size and format, each drawn by a thread of its own with a context of its own,
// the same pictures (with their smaller levels, as the layer gives still pictures) through
// the same shader with the same values, two digit-sized quads, presented without waiting
// and paced to the same deadlines.
// The two sides run in turn, several rounds each (the order alternates), so that a change
// of machine load falls on both. Per side and window: the frames presented per second,
// the share of frame intervals on time (within half a frame of the target: a dropped
// frame is a miss), the 99th percentile interval and the frames dropped; the process's
// processor time per presented frame, and every thread's processor time and run-queue
// wait; then ours / plain. Goal: ours at most 1.2 x the plain loop's processor time per
// presented frame, and at least 1 / 1.2 of its presented rate. Then an idle output window
// (nothing to draw, paced by the vertical blank alone, the default) and its share of one
// core.
//
// Needs an X server 3840 x 1080 with OpenGL 3.3, e.g.
//   Xvfb :9 -screen 0 3840x1080x24 & DISPLAY=:9 LIBGL_ALWAYS_SOFTWARE=1 bench/bench_output [seconds per side]
#include "frameintervals.h"
#include "processstatus.h"
#include "threadtimes.h"

#include "app/canvas/d3dfinalwidget.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvshadersources.h"
#include "zvrender/gpu/zvsurfacefactory.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRates[2] = {60, 30};
constexpr int kRounds = 4; // per side
constexpr int kBrightness = 55, kSaturation = 55, kContrast = 52;

// Zone i's picture: opaque gradients that differ from zone to zone.
QImage picture(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto *row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
            row[x * 4] = uint8_t(i / 4 + size_t(seed) * 30);
            row[x * 4 + 1] = uint8_t(i / 7680 + size_t(seed) * 50);
            row[x * 4 + 2] = uint8_t(seed * 28);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The GUI thread waits in its event loop, as the program's does: a polling loop here
// would add its own wake-ups to the CPU figures.
void runFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// The presented frames' times of one window while recording.
struct Recorder
{
    std::mutex mutex;
    std::vector<Clock::time_point> times;
    std::vector<double> intervals; // of the rounds recorded so far
    bool recording = false;
    double seconds = 0;

    void frame(Clock::time_point t)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (recording) times.push_back(t);
    }
    void setRecording(bool on)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (on) times.clear();
        else
            for (size_t i = 1; i < times.size(); ++i)
                intervals.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        recording = on;
    }
    size_t frames()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times.size();
    }
};

// What one side measured over all its rounds.
struct SideFigures
{
    Recorder recorders[2];
    double cpuSeconds = 0;
    double wallSeconds = 0;
    size_t frames = 0;
    ThreadTimeTally threads;
};

struct WindowFigures
{
    double fps = 0;
    double onTime = 0;
    double p99 = 0;
    long long dropped = 0;
};

WindowFigures windowFigures(Recorder &recorder, int fps, double seconds)
{
    WindowFigures f;
    std::vector<double> sorted = recorder.intervals;
    if (sorted.empty()) return f;
    const double target = 1000.0 / fps;
    int onTime = 0;
    for (double v : sorted) {
        if (intervalOnTime(v, target)) ++onTime;
        f.dropped += framesDropped(v, target);
    }
    std::sort(sorted.begin(), sorted.end());
    f.onTime = 100.0 * onTime / double(sorted.size());
    f.p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    f.fps = seconds > 0 ? double(sorted.size() + 1) / seconds : 0;
    return f;
}

// One window of the plain side: a native OpenGL window drawn by a thread of its own with a
// context of its own: the pictures shrunk into a 3 x 3 grid through the colour shader, two
// digit-sized quads, a present without waiting, then a sleep to the next deadline.
class PlainOutputWindow
{
public:
    PlainOutputWindow(const QRect &place, int fps, const std::vector<QImage> &pictures)
        : m_fps(fps), m_pictures(pictures)
    {
        m_window.setSurfaceType(QSurface::OpenGLSurface);
        m_window.setFormat(ZvSurfaceFactory::surfaceFormat());
        m_window.setFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
        m_window.setGeometry(place);
        m_window.create();
    }
    ~PlainOutputWindow() { stop(); }

    std::function<void(Clock::time_point)> observer;

    void start()
    {
        m_window.show();
        m_running = true;
        m_presented = 0;
        m_thread = std::thread([this] { loop(); });
    }
    void stop()
    {
        m_running = false;
        if (m_thread.joinable()) m_thread.join();
        m_window.hide();
    }
    long long framesPresented() const { return m_presented.load(); }

private:
    void loop()
    {
        QOpenGLContext context;
        context.setFormat(ZvSurfaceFactory::surfaceFormat());
        if (!context.create() || !context.makeCurrent(&m_window)) {
            std::fprintf(stderr, "plain window: no OpenGL context\n");
            return;
        }
        auto *gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
        gl->initializeOpenGLFunctions();
        std::vector<GLuint> textures;
        for (const QImage &image : m_pictures) {
            GLuint t = 0;
            gl->glGenTextures(1, &t);
            gl->glBindTexture(GL_TEXTURE_2D, t);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA,
                             GL_UNSIGNED_BYTE, image.constBits());
            gl->glGenerateMipmap(GL_TEXTURE_2D);
            textures.push_back(t);
        }
        const GLuint program = gl->glCreateProgram();
        const auto attach = [&](GLenum stage, const char *source) {
            const GLuint shader = gl->glCreateShader(stage);
            gl->glShaderSource(shader, 1, &source, nullptr);
            gl->glCompileShader(shader);
            gl->glAttachShader(program, shader);
            gl->glDeleteShader(shader);
        };
        attach(GL_VERTEX_SHADER, ZvShaderSources::vsGeneral);
        attach(GL_FRAGMENT_SHADER, ZvShaderSources::psGeneral);
        gl->glLinkProgram(program);
        gl->glUseProgram(program);
        gl->glUniform1i(gl->glGetUniformLocation(program, "tex2D"), 0);
        GLuint ubos[2];
        gl->glGenBuffers(2, ubos);
        const float target[4] = {1, 0, 0, 0}; // a window: y up
        const float adjust[4] = {1.0f, kBrightness * 2 / 100.0f - 1.0f, kSaturation * 2 / 100.0f,
                                 kContrast * 2 / 100.0f};
        gl->glBindBuffer(GL_UNIFORM_BUFFER, ubos[0]);
        gl->glBufferData(GL_UNIFORM_BUFFER, 16, target, GL_STATIC_DRAW);
        gl->glBindBuffer(GL_UNIFORM_BUFFER, ubos[1]);
        gl->glBufferData(GL_UNIFORM_BUFFER, 16, adjust, GL_STATIC_DRAW);
        gl->glUniformBlockBinding(program, gl->glGetUniformBlockIndex(program, "ZvTarget"), 13);
        gl->glUniformBlockBinding(program, gl->glGetUniformBlockIndex(program, "PostProcessingParams"), 0);
        gl->glBindBufferBase(GL_UNIFORM_BUFFER, 13, ubos[0]);
        gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubos[1]);
        GLuint vao = 0, vbo = 0;
        gl->glGenVertexArrays(1, &vao);
        gl->glBindVertexArray(vao);
        gl->glGenBuffers(1, &vbo);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        gl->glBufferData(GL_ARRAY_BUFFER, 32 * 24, nullptr, GL_DYNAMIC_DRAW);
        gl->glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 24, nullptr);
        gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void *>(16));
        gl->glEnableVertexAttribArray(0);
        gl->glEnableVertexAttribArray(1);
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glViewport(0, 0, kWidth, kHeight);
        gl->glActiveTexture(GL_TEXTURE0);

        // A quad in pixels of the window, y from the top.
        const auto drawQuad = [&](float x, float y, float w, float h, GLuint texture) {
            const float l = x / kWidth * 2 - 1, r = (x + w) / kWidth * 2 - 1;
            const float t = 1 - y / kHeight * 2, b = 1 - (y + h) / kHeight * 2;
            const float quad[4][6] = {{l, t, 0, 1, 0, 0}, {r, t, 0, 1, 1, 0}, {l, b, 0, 1, 0, 1}, {r, b, 0, 1, 1, 1}};
            gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
            gl->glBindTexture(GL_TEXTURE_2D, texture);
            gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        };
        const Clock::duration period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_fps));
        Clock::time_point deadline = Clock::now();
        while (m_running) {
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            for (int i = 0; i < 9; ++i)
                drawQuad(float((i % 3) * (kWidth / 3)), float((i / 3) * (kHeight / 3)), kWidth / 3.0f,
                         kHeight / 3.0f, textures[size_t(i)]);
            gl->glEnable(GL_BLEND);
            for (int i = 0; i < 2; ++i) drawQuad(20.0f * i, kHeight - 32.0f, 20, 32, textures[0]);
            gl->glDisable(GL_BLEND);
            context.swapBuffers(&m_window);
            ++m_presented;
            if (observer) observer(Clock::now());
            deadline += period;
            const Clock::time_point now = Clock::now();
            if (now - deadline >= period) deadline = now; // late: the frames in between are dropped
            std::this_thread::sleep_until(deadline);
        }
        gl->glDeleteTextures(GLsizei(textures.size()), textures.data());
        gl->glDeleteBuffers(2, ubos);
        gl->glDeleteBuffers(1, &vbo);
        gl->glDeleteVertexArrays(1, &vao);
        gl->glDeleteProgram(program);
        context.doneCurrent();
    }

    QWindow m_window;
    int m_fps;
    std::vector<QImage> m_pictures;
    std::atomic<bool> m_running{false};
    std::atomic<long long> m_presented{0};
    std::thread m_thread;
};

// One side: starts its two windows, waits until both present and settles, records for
// the given time, stops them.
struct Side
{
    std::function<void()> start;
    std::function<long long(int)> framesPresented;
    std::function<void()> stop;
};

void runRound(Side &side, SideFigures &figures, double seconds)
{
    side.start();
    for (int waited = 0; waited < 1200 && (side.framesPresented(0) == 0 || side.framesPresented(1) == 0); ++waited)
        runFor(0.05);
    runFor(1.0); // settle
    for (Recorder &r : figures.recorders) r.setRecording(true);
    const ThreadTimes threadsBefore = readThreadTimes();
    const double cpuStart = cpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    runFor(seconds);
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    figures.threads.add(threadsBefore, readThreadTimes());
    for (Recorder &r : figures.recorders) {
        figures.frames += r.frames();
        r.setRecording(false);
    }
    side.stop();
    figures.cpuSeconds += cpu;
    figures.wallSeconds += wall;
}

void report(const char *name, SideFigures &f)
{
    for (int d = 0; d < 2; ++d) {
        const WindowFigures w = windowFigures(f.recorders[d], kRates[d], f.wallSeconds);
        std::printf("  %s, window %d fps: %.1f frames/s presented, on time %.2f %%, p99 %.2f ms, %lld dropped\n", name,
                    kRates[d], w.fps, w.onTime, w.p99, w.dropped);
    }
    std::printf("  %s: CPU %.2f ms per presented frame, %.0f %% of one core\n", name,
                f.frames ? 1000.0 * f.cpuSeconds / double(f.frames) : 0.0, 100.0 * f.cpuSeconds / f.wallSeconds);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(4.0, std::atof(argv[1])) : 20.0;

    // The elements' previews and thumbnails go to a data root of the run's own.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("program"));
    // The windows load their rate digits from the shipped files beside the program folder,
    // as the installed program does; the build tree keeps them one level above bench/.
    QFile::link(QDir(QCoreApplication::applicationDirPath() + "/../resource").absolutePath(), dir.filePath("resource"));
    InitWorkspaceFolders((dir.path() + "/program/").toStdWString(), (dir.path() + "/data/").toStdWString());
    installEngineHooks();
    ZvTextureManager::instance().start();
    std::vector<QString> files;
    std::vector<QImage> pictures;
    for (int i = 0; i < 9; ++i) {
        const QString file = dir.filePath(QString("picture%1.png").arg(i));
        pictures.push_back(picture(i));
        if (!pictures.back().save(file, "PNG", 100)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        files.push_back(file);
    }

    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    std::vector<std::shared_ptr<ZvDisplay>> displays;
    for (int d = 0; d < 2; ++d) {
        const int x = d * kWidth;
        auto display = std::make_shared<ZvDisplay>(x, 0, kWidth, kHeight, x, 0, uint32_t(kWidth), uint32_t(kHeight),
                                                   L"D", 1, true);
        scheme->displays.push_back(display);
        auto screen = std::make_shared<ZvScreenStencil>(x, 0, uint32_t(kWidth), uint32_t(kHeight), 1, 1);
        screen->setOutputLinked(false);
        screen->setOutputX(x);
        screen->setOutputY(0);
        screen->setOutputWidth(uint32_t(kWidth));
        screen->setOutputHeight(uint32_t(kHeight));
        scheme->screens.push_back(screen);
        displays.push_back(display);
    }
    scheme->publishDisplays();
    scheme->publishScreens();
    scheme->mapScreensToDisplays();
    const auto scene = scheme->getRealScence();
    std::vector<std::shared_ptr<ZvElement>> elements;
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < 9; ++i) {
            const std::shared_ptr<ZvElement> element = GetImageInfomation(files[size_t(i)].toStdWString());
            if (!element) {
                std::fprintf(stderr, "no image element for %s\n", qPrintable(files[size_t(i)]));
                return 1;
            }
            elements.push_back(element);
            const int x = d * kWidth + (i % 3) * (kWidth / 3), y = (i / 3) * (kHeight / 3);
            auto zone = scene->addZone(element, ZvAreaRect(x, y, uint32_t(kWidth / 3), uint32_t(kHeight / 3), 1), 1,
                                       0, false, false, L"");
            if (!zone) continue;
            zone->setKeepProportion(false);
            zone->brightness = kBrightness;
            zone->saturability = kSaturation;
            zone->contrast = kContrast;
        }
    }
    scene->prepare();
    scene->play();

    SettingsStore &settings = settingsInstance();
    settings.setOutputType(1);
    settings.setEnableOutpFps(true);
    SideFigures ours, plain;
    std::unique_ptr<D3DFinalWidget> windows[2];
    for (int d = 0; d < 2; ++d) {
        windows[d] = std::make_unique<D3DFinalWidget>();
        windows[d]->display = displays[size_t(d)];
        Recorder *recorder = &ours.recorders[d];
        windows[d]->setFrameObserver([recorder](Clock::time_point t) { recorder->frame(t); });
    }
    bool shown = false;
    Side ourSide;
    ourSide.start = [&] {
        for (int d = 0; d < 2; ++d) {
            // The loop reads the rate once, after its warm-up.
            settings.setFps(kRates[d]);
            const long long before = windows[d]->framesPresented();
            if (!shown) windows[d]->showOnDisplay();
            else windows[d]->StartDraw();
            while (windows[d]->framesPresented() == before) runFor(0.05);
        }
        shown = true;
    };
    ourSide.framesPresented = [&](int d) { return windows[d]->framesPresented(); };
    ourSide.stop = [&] {
        for (auto &w : windows) w->StopDraw();
    };

    std::unique_ptr<PlainOutputWindow> plainWindows[2];
    for (int d = 0; d < 2; ++d) {
        plainWindows[d] = std::make_unique<PlainOutputWindow>(QRect(d * kWidth, 0, kWidth, kHeight), kRates[d], pictures);
        Recorder *recorder = &plain.recorders[d];
        plainWindows[d]->observer = [recorder](Clock::time_point t) { recorder->frame(t); };
    }
    Side plainSide;
    plainSide.start = [&] {
        for (auto &w : plainWindows) w->start();
    };
    plainSide.framesPresented = [&](int d) { return plainWindows[d]->framesPresented(); };
    plainSide.stop = [&] {
        for (auto &w : plainWindows) w->stop();
    };

    // Every zone shows its picture before the timed runs.
    ourSide.start();
    for (int waited = 0; waited < 600; ++waited) {
        if (std::all_of(elements.begin(), elements.end(),
                        [](const std::shared_ptr<ZvElement> &e) { return e->hasFrame(0); }))
            break;
        runFor(0.1);
    }
    ourSide.stop();

    const double loadStart = machineLoadAverage();
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            runRound(ourSide, ours, seconds / kRounds);
            runRound(plainSide, plain, seconds / kRounds);
        } else {
            runRound(plainSide, plain, seconds / kRounds);
            runRound(ourSide, ours, seconds / kRounds);
        }
    }
    const double loadEnd = machineLoadAverage();
    std::printf("two output windows 1920 x 1080 (60 and 30 fps), 9 colour-adjusted image zones each, %d rounds of "
                "%.1f s a side, load %.2f to %.2f, %d processors\n",
                kRounds, seconds / kRounds, loadStart, loadEnd, QThread::idealThreadCount());
    report("ours", ours);
    report("plain", plain);
    const double ourPerFrame = ours.frames ? ours.cpuSeconds / double(ours.frames) : 0;
    const double plainPerFrame = plain.frames ? plain.cpuSeconds / double(plain.frames) : 0;
    const WindowFigures our60 = windowFigures(ours.recorders[0], kRates[0], ours.wallSeconds);
    const WindowFigures plain60 = windowFigures(plain.recorders[0], kRates[0], plain.wallSeconds);
    std::printf("ours / plain: CPU per presented frame %.3f (goal <= 1.2), 60 fps window's presented rate %.3f "
                "(goal >= %.3f)\n",
                plainPerFrame > 0 ? ourPerFrame / plainPerFrame : 0.0, plain60.fps > 0 ? our60.fps / plain60.fps : 0.0,
                1 / 1.2);
    std::printf("every thread, per presented frame of its side:\n%s",
                threadTimeTable("ours", ours.threads, double(ours.frames), "plain", plain.threads,
                                double(plain.frames))
                    .c_str());
    for (auto &w : windows) w.reset();
    for (auto &w : plainWindows) w.reset();
    scene->stop(true, true);
    elements.clear();

    // Idle: one window with nothing to draw, in the default presentation (vertical blank
    // only) and paced to 60 fps.
    for (int outputType : {0, 1}) {
        settings.setOutputType(outputType);
        settings.setFps(60);
        D3DFinalWidget idle;
        idle.setGeometry(0, 0, 1920, 1080);
        idle.show();
        idle.onFirstShow();
        while (idle.framesPresented() == 0) runFor(0.05);
        runFor(1.0);
        const double idleCpuStart = cpuSeconds();
        const Clock::time_point idleStart = Clock::now();
        const long long framesBefore = idle.framesPresented();
        runFor(std::min(seconds, 10.0));
        const double idleWall = std::chrono::duration<double>(Clock::now() - idleStart).count();
        std::printf("idle output window (%s): %.1f frames/s, %.1f %% of one core, load %.2f\n",
                    outputType ? "paced to 60 fps" : "vertical blank only",
                    double(idle.framesPresented() - framesBefore) / idleWall,
                    100.0 * (cpuSeconds() - idleCpuStart) / idleWall, machineLoadAverage());
        idle.StopDraw();
    }
    setCurScheme(nullptr);
    ZvTextureManager::instance().stop();
    return 0;
}
