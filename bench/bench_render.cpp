// The render layer against plain OpenGL doing the same work, side by side in one run:
// - a 1920 x 1080 frame of 1, 16 and 64 zones in a square grid, each zone a real image
//   element on a 1920 x 1080 PNG file (made from its file and prepared as the program
//   does, its picture uploaded by the texture thread), the frame drawn by the scene as the
//   real-time canvas draws it and finished (glFinish); against the same pictures drawn
//   by a plain OpenGL loop with the pictures' smaller levels and no blending (they are
//   opaque), batched as well as the driver allows: where it can number the draws of a
//   multi-draw, 16 pictures a draw call through the shaders the layer batches with (as
//   the layer does), otherwise one draw a zone with the shader of a lone picture;
// - 1080p BGRA texture uploads, with and without a keyed mutex, against glTexSubImage2D.
// Runs are paired and interleaved (the order alternates pair by pair, at least 7 pairs),
// so that a change of machine load falls on both sides; each line prints min/median/max
// of the ratio (layer / plain) over the pairs, the machine's load, the drawing thread's
// and all threads' processor time per frame, how often the drawing thread slept per frame
// (a wait for the rasteriser), then every thread's processor time and run-queue wait per
// frame on each side.
// Goals: 16 zones at most 1.2, 64 zones at most 1.3.
// Needs an X server with OpenGL 3.3 (for example xvfb-run with Mesa).
//
// Options: --pairs=N (7, at least), --frames=N per run (20), --zones=1,16,64.
#include "benchstats.h"
#include "offscreentarget.h"
#include "processstatus.h"
#include "threadtimes.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/elements/zvpreviewproducer.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvshadersources.h"
#include "zvrender/gpu/zvsurfacefactory.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPictures = 16; // distinct pictures; zone i shows picture i % 16

struct Options
{
    int pairs = 7;
    int frames = 20;
    std::vector<int> zones{1, 16, 64};
};

std::vector<uint8_t> picture(int seed)
{
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(i / 4 + seed);
        pixels[i + 1] = uint8_t(i / 4096 + seed * 3);
        pixels[i + 2] = uint8_t(seed * 40);
        pixels[i + 3] = 255;
    }
    return pixels;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall and drawing-thread processor time of one run, per frame, in ms; every thread's
// processor and run-queue time go to the tally.
struct RunTime
{
    double wallMs = 0;
    double cpuMs = 0;
    double sleeps = 0;
};

// How often the drawing thread went to sleep of its own accord: a wait for the rasteriser
// inside a frame shows here though it costs the thread no processor time.
long threadSleeps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

RunTime timeRun(int frames, const std::function<void()> &frame, ThreadTimeTally &threads)
{
    frame(); // the first frame of a run after the other side's is not counted
    QElapsedTimer wall;
    const ThreadTimes before = readThreadTimes();
    const double cpu0 = threadCpuMs();
    const long sleeps0 = threadSleeps();
    wall.start();
    for (int i = 0; i < frames; ++i) frame();
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = threadCpuMs() - cpu0;
    const long sleeps = threadSleeps() - sleeps0;
    threads.add(before, readThreadTimes());
    return RunTime{wallMs / frames, cpuMs / frames, double(sleeps) / frames};
}

// Runs the two sides pair by pair, alternating which goes first, and prints one line with
// the spread of the ratio, then every thread's processor time and run-queue wait per
// frame on each side: on a loaded machine the wall ratio alone says more about the load
// than about the engine.
void comparePairs(const char *name, const Options &options, double goal, const std::function<void()> &layer,
                  const std::function<void()> &plain)
{
    std::vector<double> ratios, layerMs, plainMs, layerCpu, plainCpu, layerSleeps, plainSleeps, loads;
    ThreadTimeTally layerThreads, plainThreads;
    for (int p = 0; p < options.pairs; ++p) {
        RunTime a, b;
        loads.push_back(machineLoadAverage());
        if (p % 2 == 0) {
            a = timeRun(options.frames, layer, layerThreads);
            b = timeRun(options.frames, plain, plainThreads);
        } else {
            b = timeRun(options.frames, plain, plainThreads);
            a = timeRun(options.frames, layer, layerThreads);
        }
        ratios.push_back(b.wallMs > 0 ? a.wallMs / b.wallMs : 0);
        layerMs.push_back(a.wallMs);
        plainMs.push_back(b.wallMs);
        layerCpu.push_back(a.cpuMs);
        plainCpu.push_back(b.cpuMs);
        layerSleeps.push_back(a.sleeps);
        plainSleeps.push_back(b.sleeps);
    }
    loads.push_back(machineLoadAverage());
    const Spread ratio = spreadOf(ratios);
    const Spread load = spreadOf(loads);
    const double frames = double(options.pairs) * options.frames;
    std::printf("%-24s layer/plain min %.3f median %.3f max %.3f (goal <= %.1f) | ms per frame: layer %.2f, "
                "plain %.2f | drawing thread CPU ms per frame: layer %.2f, plain %.2f | all threads CPU ms per "
                "frame: layer %.2f, plain %.2f | drawing thread sleeps per frame: layer %.1f, plain %.1f | %d pairs of %d frames, load %.2f to %.2f, %d processors\n",
                name, ratio.min, ratio.median, ratio.max, goal, spreadOf(layerMs).median, spreadOf(plainMs).median,
                spreadOf(layerCpu).median, spreadOf(plainCpu).median, double(layerThreads.totalCpuNs()) / 1e6 / frames,
                double(plainThreads.totalCpuNs()) / 1e6 / frames, spreadOf(layerSleeps).median,
                spreadOf(plainSleeps).median, options.pairs, options.frames, load.min, load.max,
                QThread::idealThreadCount());
    std::printf("%s", threadTimeTable("layer", layerThreads, frames, "plain", plainThreads, frames).c_str());
    std::fflush(stdout);
}

int gridSide(int zones)
{
    return std::max(1, int(std::lround(std::sqrt(double(zones)))));
}

// The layer's side: a scene whose zones each place an image element made from a PNG file.
class ImageScene
{
public:
    ImageScene(const std::vector<QString> &files, int zones) : m_target(makeOffscreenTarget(kWidth, kHeight))
    {
        m_scene = std::make_shared<ZvScence>();
        m_scene->setCanvasType(0);
        const int side = gridSide(zones);
        for (int i = 0; i < zones; ++i) {
            const std::shared_ptr<ZvElement> element = GetImageInfomation(files[size_t(i % kPictures)].toStdWString());
            if (!element) {
                std::fprintf(stderr, "no image element for %s\n", qPrintable(files[size_t(i % kPictures)]));
                std::exit(1);
            }
            m_elements.push_back(element);
            const ZvAreaRect rect((i % side) * kWidth / side, (i / side) * kHeight / side, uint32_t(kWidth / side),
                                  uint32_t(kHeight / side), 1);
            auto zone = m_scene->addZone(element, rect, 1, 0, false, false, L"");
            zone->setKeepProportion(false);
        }
        m_scene->prepare();
        m_scene->play();
    }

    // Draws until every zone shows its picture (the texture thread uploads them), then
    // waits for the previews that zones without a picture asked for, so that no
    // background work falls into the timed runs.
    bool waitForPictures(int limitMs)
    {
        QElapsedTimer timer;
        timer.start();
        bool all = false;
        while (!all && timer.elapsed() < limitMs) {
            frame();
            all = std::all_of(m_elements.begin(), m_elements.end(),
                              [](const std::shared_ptr<ZvElement> &e) { return e->hasFrame(0); });
            QCoreApplication::processEvents();
            if (!all) QThread::msleep(5);
        }
        const auto previewsDone = std::make_shared<std::atomic<bool>>(false);
        ZvPreviewProducer::instance().enqueueJob([previewsDone] { previewsDone->store(true); });
        while (all && !previewsDone->load() && timer.elapsed() < limitMs) QThread::msleep(5);
        return all && previewsDone->load() && waitForQuietThreads(int(std::max<qint64>(0, limitMs - timer.elapsed())));
    }

    void frame()
    {
        const auto device = m_target.device();
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        m_scene->renderFrame(m_target.canvas, m_target.data, {}, false);
        device->endFrame(0);
        device->context()->glFinish();
    }

    ~ImageScene()
    {
        m_scene->stop(true, true);
        m_scene.reset();
        m_elements.clear();
    }

private:
    OffscreenTarget m_target;
    std::shared_ptr<ZvScence> m_scene;
    std::vector<std::shared_ptr<ZvElement>> m_elements;
};

// The same frame with nothing but OpenGL calls and the shader the layer picks, on a context
// of its own.
class PlainScene
{
public:
    PlainScene(const std::vector<std::vector<uint8_t>> &pictures, int zones) : m_zones(zones)
    {
        m_surface = ZvSurfaceFactory::instance().createOffscreenSurface();
        m_context = std::make_unique<QOpenGLContext>();
        m_context->setFormat(ZvSurfaceFactory::surfaceFormat());
        m_context->setShareContext(ZvSurfaceFactory::instance().shareContext());
        m_context->create();
        makeCurrent();
        QOpenGLFunctions_3_3_Core *gl = m_gl;
        m_target = texture(nullptr);
        gl->glGenFramebuffers(1, &m_fbo);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
        for (int i = 0; i < zones; ++i) m_textures.push_back(texture(pictures[size_t(i % kPictures)].data()));
        const auto version = m_context->format().version();
        if (version >= qMakePair(4, 0) &&
            (version >= qMakePair(4, 6) || m_context->hasExtension("GL_ARB_shader_draw_parameters"))) {
            GLint units = 0;
            gl->glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
            if (units >= kBatch) m_program = program(ZvShaderSources::vsPictures, ZvShaderSources::psPictures);
        }
        m_batched = m_program != 0;
        // Neutral colour values: the shader without post-processing, as the layer picks then.
        if (!m_batched) m_program = program(ZvShaderSources::vsGeneral, ZvShaderSources::psPlain);
        gl->glUseProgram(m_program);
        if (m_batched) {
            for (int unit = 0; unit < kBatch; ++unit) {
                const std::string name = "pictures[" + std::to_string(unit) + "]";
                gl->glUniform1i(gl->glGetUniformLocation(m_program, name.c_str()), unit);
            }
        } else {
            gl->glUniform1i(gl->glGetUniformLocation(m_program, "tex2D"), 0);
        }
        gl->glGenBuffers(1, &m_ubo);
        const float flip[4] = {-1, 0, 0, 0};
        gl->glBindBuffer(GL_UNIFORM_BUFFER, m_ubo);
        gl->glBufferData(GL_UNIFORM_BUFFER, 16, flip, GL_DYNAMIC_DRAW);
        gl->glUniformBlockBinding(m_program, gl->glGetUniformBlockIndex(m_program, "ZvTarget"), 13);
        gl->glBindBufferBase(GL_UNIFORM_BUFFER, 13, m_ubo);
        gl->glGenVertexArrays(1, &m_vao);
        gl->glBindVertexArray(m_vao);
        gl->glGenBuffers(1, &m_vbo);
        gl->glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max(zones, 1)) * sizeof(Quad), nullptr, GL_DYNAMIC_DRAW);
        gl->glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 24, nullptr);
        gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void *>(16));
        gl->glEnableVertexAttribArray(0);
        gl->glEnableVertexAttribArray(1);
        gl->glViewport(0, 0, kWidth, kHeight);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glFinish();
    }

    ~PlainScene()
    {
        makeCurrent();
        QOpenGLFunctions_3_3_Core *gl = m_gl;
        gl->glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
        gl->glDeleteTextures(1, &m_target);
        gl->glDeleteFramebuffers(1, &m_fbo);
        gl->glDeleteBuffers(1, &m_ubo);
        gl->glDeleteBuffers(1, &m_vbo);
        gl->glDeleteVertexArrays(1, &m_vao);
        gl->glDeleteProgram(m_program);
        m_context->doneCurrent();
    }

    void makeCurrent()
    {
        m_context->makeCurrent(m_surface.get());
        m_gl = m_context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    }

    void frame()
    {
        makeCurrent();
        QOpenGLFunctions_3_3_Core *gl = m_gl;
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        // The pictures are opaque: the layer draws them without blending too.
        const int side = gridSide(m_zones);
        const float size = 2.0f / float(side);
        std::vector<Quad> quads(static_cast<size_t>(m_zones));
        for (int i = 0; i < m_zones; ++i) {
            const float left = -1 + float(i % side) * size, top = 1 - float(i / side) * size;
            quads[size_t(i)] = Quad{{
                {left, top, 0, 1, 0, 0},
                {left + size, top, 0, 1, 1, 0},
                {left, top - size, 0, 1, 0, 1},
                {left + size, top - size, 0, 1, 1, 1},
            }};
        }
        if (m_batched) {
            gl->glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads.size() * sizeof(Quad)), quads.data());
            for (int first = 0; first < m_zones; first += kBatch) {
                const int count = std::min(kBatch, m_zones - first);
                GLint firsts[kBatch];
                GLsizei counts[kBatch];
                for (int j = 0; j < count; ++j) {
                    gl->glActiveTexture(GL_TEXTURE0 + GLenum(j));
                    gl->glBindTexture(GL_TEXTURE_2D, m_textures[size_t(first + j)]);
                    firsts[j] = 4 * (first + j);
                    counts[j] = 4;
                }
                gl->glMultiDrawArrays(GL_TRIANGLE_STRIP, firsts, counts, count);
            }
            gl->glActiveTexture(GL_TEXTURE0);
        } else {
            for (int i = 0; i < m_zones; ++i) {
                gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Quad), &quads[size_t(i)]);
                gl->glBindTexture(GL_TEXTURE_2D, m_textures[size_t(i)]);
                gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        }
        gl->glFinish();
    }

    GLuint texture(const void *pixels)
    {
        QOpenGLFunctions_3_3_Core *gl = m_gl;
        GLuint t = 0;
        gl->glGenTextures(1, &t);
        gl->glBindTexture(GL_TEXTURE_2D, t);
        // The render target takes one level; still pictures get their smaller levels, as
        // the layer gives them.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, pixels ? 10 : 0);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pixels ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, pixels ? -0.5f : 0.0f);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        if (pixels) gl->glGenerateMipmap(GL_TEXTURE_2D);
        return t;
    }

    QOpenGLFunctions_3_3_Core *gl() const { return m_gl; }
    bool batched() const { return m_batched; }

private:
    static constexpr int kBatch = 16; // pictures a draw call, as the layer batches
    struct Quad
    {
        float vertices[4][6];
    };

    // 0 when it does not link.
    GLuint program(const char *vertex, const char *fragment)
    {
        QOpenGLFunctions_3_3_Core *gl = m_gl;
        GLuint p = gl->glCreateProgram();
        gl->glAttachShader(p, shader(GL_VERTEX_SHADER, vertex));
        gl->glAttachShader(p, shader(GL_FRAGMENT_SHADER, fragment));
        gl->glLinkProgram(p);
        GLint linked = GL_FALSE;
        gl->glGetProgramiv(p, GL_LINK_STATUS, &linked);
        if (linked == GL_TRUE) return p;
        gl->glDeleteProgram(p);
        return 0;
    }

    GLuint shader(GLenum stage, const char *source)
    {
        GLuint s = m_gl->glCreateShader(stage);
        m_gl->glShaderSource(s, 1, &source, nullptr);
        m_gl->glCompileShader(s);
        return s;
    }

    int m_zones;
    std::shared_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    QOpenGLFunctions_3_3_Core *m_gl = nullptr;
    GLuint m_target = 0, m_fbo = 0, m_program = 0, m_vao = 0, m_vbo = 0;
    GLuint m_ubo = 0;
    bool m_batched = false;
    std::vector<GLuint> m_textures;
};

void compareScenes(const Options &options, const std::vector<QString> &files,
                   const std::vector<std::vector<uint8_t>> &pictures)
{
    for (int zones : options.zones) {
        ImageScene layer(files, zones);
        if (!layer.waitForPictures(120000)) {
            std::fprintf(stderr, "%d zones: the pictures did not arrive\n", zones);
            std::exit(1);
        }
        PlainScene plain(pictures, zones);
        const std::string name = std::to_string(zones) + (plain.batched() ? " image zones" : " image zones (1 a draw)");
        comparePairs(name.c_str(), options, zones <= 16 ? 1.2 : 1.3, [&] { layer.frame(); },
                     [&] { plain.frame(); });
    }
}

void compareUploads(const Options &options, bool keyed)
{
    ZvD3DData data;
    data.initOffscreen();
    const auto pixels = picture(5);
    ZvD3DTexture texture(0);
    texture.init(data.m_D3DResource, pixels.data(), kWidth, kHeight, keyed, false, ZV_FORMAT_B8G8R8A8_UNORM);
    const std::vector<std::vector<uint8_t>> one{pixels};
    PlainScene plain(one, 0);
    const GLuint plainTexture = plain.texture(pixels.data());
    comparePairs(keyed ? "1080p upload, keyed" : "1080p upload", options, 1.2,
                 [&] {
                     data.m_D3DResource->makeCurrent();
                     texture.updatePixels(pixels.data());
                     data.m_D3DResource->context()->glFinish();
                 },
                 [&] {
                     plain.makeCurrent();
                     QOpenGLFunctions_3_3_Core *gl = plain.gl();
                     gl->glBindTexture(GL_TEXTURE_2D, plainTexture);
                     gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE,
                                         pixels.data());
                     gl->glFinish();
                 });
    plain.makeCurrent();
    plain.gl()->glDeleteTextures(1, &plainTexture);
}

Options parseOptions(const QStringList &args)
{
    Options options;
    for (const QString &arg : args) {
        // Fewer pairs than the default would let one lucky pair decide.
        if (arg.startsWith("--pairs=")) options.pairs = std::max(Options().pairs, arg.mid(8).toInt());
        else if (arg.startsWith("--frames=")) options.frames = std::max(1, arg.mid(9).toInt());
        else if (arg.startsWith("--zones=")) {
            options.zones.clear();
            for (const QString &n : arg.mid(8).split(',', Qt::SkipEmptyParts))
                options.zones.push_back(std::clamp(n.toInt(), 1, 256));
        }
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    const Options options = parseOptions(app.arguments());
    // The elements' previews and thumbnails go to a data root of the run's own.
    QTemporaryDir dir;
    InitWorkspaceFolders((dir.path() + "/program/").toStdWString(), (dir.path() + "/data/").toStdWString());
    installEngineHooks();
    ZvTextureManager::instance().start();

    // The pictures as PNG files for the elements, and as the same pixels for the plain loop.
    std::vector<QString> files;
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        const std::vector<uint8_t> pixels = picture(i);
        const QImage image(pixels.data(), kWidth, kHeight, kWidth * 4, QImage::Format_ARGB32);
        const QString file = dir.filePath(QString("picture%1.png").arg(i));
        if (!image.save(file, "PNG", 100)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        files.push_back(file);
        pictures.push_back(pixels);
    }

    compareScenes(options, files, pictures);
    compareUploads(options, false);
    compareUploads(options, true);
    ZvTextureManager::instance().stop();
    return 0;
}
