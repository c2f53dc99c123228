// The render layer against plain OpenGL doing the same work:
// - one 1920 x 1080 frame of 16 zones, each a 1920 x 1080 texture with colour adjustment,
//   drawn and finished (glFinish); once with the layer's calls alone, once through a
//   scene's zones (quads mapped by the canvas, each element drawing its texture);
// - 1080p BGRA texture uploads.
// The ratios (layer / plain, medians of interleaved repetitions) are printed at the end;
// the goal is at most 1.2.
// Needs an X server with OpenGL 3.3 (for example xvfb-run with Mesa).
#include "element/zvelement.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvshadersources.h"
#include "gpu/zvsurfacefactory.h"
#include "scene/zvcanvas.h"
#include "scene/zvscence.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kZones = 16;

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

// Zone i of a 4 x 4 grid, corners top-left, top-right, bottom-right, bottom-left.
ZVRectangle zoneRect(int i)
{
    const double left = -1 + (i % 4) * 0.5, top = 1 - (i / 4) * 0.5;
    ZVRectangle r;
    r[0] = {left, top};
    r[1] = {left + 0.5, top};
    r[2] = {left + 0.5, top - 0.5};
    r[3] = {left, top - 0.5};
    return r;
}

void zoneParams(int i, float out[4])
{
    out[0] = 1.0f;                  // alpha
    out[1] = 0.1f * (i % 3) - 0.1f; // brightness
    out[2] = 0.8f + 0.05f * i;      // saturation
    out[3] = 1.1f;                  // contrast
}

// An offscreen device drawing into a 1920 x 1080 target texture with depth-stencil.
std::shared_ptr<ZvD3DData> offscreenFrame(std::shared_ptr<ZvD3DTexture> &target)
{
    auto data = std::make_shared<ZvD3DData>();
    data->initOffscreen();
    const auto device = data->m_D3DResource;
    target = std::make_shared<ZvD3DTexture>(0);
    target->init(device, nullptr, kWidth, kHeight, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    device->setRenderTargetTexture(target);
    device->createDepthStencil(kWidth, kHeight);
    device->createStates();
    device->setViewport(0, 0, kWidth, kHeight);
    return data;
}

void BM_SceneFrame_Layer(benchmark::State &state)
{
    std::shared_ptr<ZvD3DTexture> target;
    const auto data = offscreenFrame(target);
    const auto device = data->m_D3DResource;
    std::vector<std::shared_ptr<ZvD3DTexture>> zones;
    for (int i = 0; i < kZones; ++i) {
        const auto pixels = picture(i);
        auto texture = std::make_shared<ZvD3DTexture>(0);
        texture->init(device, pixels.data(), kWidth, kHeight, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
        zones.push_back(texture);
    }
    QOpenGLFunctions_3_3_Core *gl = device->context();
    gl->glFinish();
    for (auto _ : state) {
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        for (int i = 0; i < kZones; ++i) {
            float params[4];
            zoneParams(i, params);
            data->m_PS_General->setConstants(0, params);
            data->m_VB_Texture->setTexturedQuad(zoneRect(i));
            data->m_VB_Texture->bind(0, 0);
            data->m_VS_General->bind();
            data->m_PS_General->bind();
            zones[size_t(i)]->bind(device->device(), device->context(), 0);
            data->m_VB_Texture->draw(4, 0);
        }
        device->endFrame(0);
        gl->glFinish();
    }
}

// An element that shows one texture with the colour values of its grid cell.
class TextureElement : public ZvElement
{
public:
    TextureElement(std::shared_ptr<ZvD3DTexture> texture, int cell)
        : ZvElement(ZV_ELEMENT_IMAGE), m_texture(std::move(texture)), m_cell(cell)
    {
    }
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data, int, int,
                int, int, int) override
    {
        float params[4];
        zoneParams(m_cell, params);
        data->m_PS_General->setConstants(0, params);
        vertexBuffer->bind(0, 0);
        data->m_VS_General->bind();
        data->m_PS_General->bind();
        m_texture->bind(data->m_D3DResource->device(), data->m_D3DResource->context(), 0);
        vertexBuffer->draw(4, 0);
        return true;
    }
    int getWidth() const override { return kWidth; }
    int getHeight() const override { return kHeight; }

private:
    std::shared_ptr<ZvD3DTexture> m_texture;
    int m_cell;
};

// The same frame drawn by a scene: zone i covers grid cell i of a canvas that shows
// 1920 x 1080 units pixel for pixel.
void BM_SceneFrame_Scene(benchmark::State &state)
{
    std::shared_ptr<ZvD3DTexture> target;
    const auto data = offscreenFrame(target);
    const auto device = data->m_D3DResource;
    auto canvas = std::make_shared<ZvCanvas>();
    canvas->setViewPosition(0, 0);
    canvas->setCanvasSize(kWidth, kHeight);
    canvas->setViewportHeight(kHeight);
    auto scene = std::make_shared<ZvScence>();
    for (int i = 0; i < kZones; ++i) {
        const auto pixels = picture(i);
        auto texture = std::make_shared<ZvD3DTexture>(0);
        texture->init(device, pixels.data(), kWidth, kHeight, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
        const ZvAreaRect rect((i % 4) * kWidth / 4, (i / 4) * kHeight / 4, kWidth / 4, kHeight / 4, 1);
        scene->addZone(std::make_shared<TextureElement>(texture, i), rect, 1, 2, false, false, L"");
    }
    QOpenGLFunctions_3_3_Core *gl = device->context();
    gl->glFinish();
    for (auto _ : state) {
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        scene->drawZones(canvas, data);
        device->endFrame(0);
        gl->glFinish();
    }
}

// The same frame with nothing but OpenGL calls and the same shaders.
struct PlainContext
{
    std::shared_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    QOpenGLFunctions_3_3_Core *gl = nullptr;

    PlainContext()
    {
        surface = ZvSurfaceFactory::instance().createOffscreenSurface();
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(ZvSurfaceFactory::surfaceFormat());
        context->setShareContext(ZvSurfaceFactory::instance().shareContext());
        context->create();
        context->makeCurrent(surface.get());
        gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    }
    ~PlainContext() { context->doneCurrent(); }

    GLuint texture(const void *pixels)
    {
        GLuint t = 0;
        gl->glGenTextures(1, &t);
        gl->glBindTexture(GL_TEXTURE_2D, t);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        return t;
    }

    GLuint shader(GLenum stage, const char *source)
    {
        GLuint s = gl->glCreateShader(stage);
        gl->glShaderSource(s, 1, &source, nullptr);
        gl->glCompileShader(s);
        return s;
    }
};

void BM_SceneFrame_PlainGL(benchmark::State &state)
{
    PlainContext c;
    QOpenGLFunctions_3_3_Core *gl = c.gl;
    const GLuint target = c.texture(nullptr);
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    std::vector<GLuint> zones;
    for (int i = 0; i < kZones; ++i) {
        const auto pixels = picture(i);
        zones.push_back(c.texture(pixels.data()));
    }
    const GLuint program = gl->glCreateProgram();
    gl->glAttachShader(program, c.shader(GL_VERTEX_SHADER, ZvShaderSources::vsGeneral));
    gl->glAttachShader(program, c.shader(GL_FRAGMENT_SHADER, ZvShaderSources::psGeneral));
    gl->glLinkProgram(program);
    gl->glUseProgram(program);
    gl->glUniform1i(gl->glGetUniformLocation(program, "tex2D"), 0);
    GLuint ubo[2];
    gl->glGenBuffers(2, ubo);
    const float flip[4] = {-1, 0, 0, 0};
    gl->glBindBuffer(GL_UNIFORM_BUFFER, ubo[0]);
    gl->glBufferData(GL_UNIFORM_BUFFER, 16, flip, GL_DYNAMIC_DRAW);
    gl->glUniformBlockBinding(program, gl->glGetUniformBlockIndex(program, "ZvTarget"), 13);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 13, ubo[0]);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, ubo[1]);
    gl->glBufferData(GL_UNIFORM_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
    gl->glUniformBlockBinding(program, gl->glGetUniformBlockIndex(program, "PostProcessingParams"), 0);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo[1]);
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
    gl->glViewport(0, 0, kWidth, kHeight);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glFinish();
    for (auto _ : state) {
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glEnable(GL_BLEND);
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (int i = 0; i < kZones; ++i) {
            float params[4];
            zoneParams(i, params);
            gl->glBindBuffer(GL_UNIFORM_BUFFER, ubo[1]);
            gl->glBufferSubData(GL_UNIFORM_BUFFER, 0, 16, params);
            const ZVRectangle r = zoneRect(i);
            const float quad[4][6] = {
                {float(r[0].x), float(r[0].y), 0, 1, 0, 0},
                {float(r[1].x), float(r[1].y), 0, 1, 1, 0},
                {float(r[3].x), float(r[3].y), 0, 1, 0, 1},
                {float(r[2].x), float(r[2].y), 0, 1, 1, 1},
            };
            gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
            gl->glBindTexture(GL_TEXTURE_2D, zones[size_t(i)]);
            gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        gl->glDisable(GL_BLEND);
        gl->glFinish();
    }
    gl->glDeleteTextures(GLsizei(zones.size()), zones.data());
    gl->glDeleteTextures(1, &target);
    gl->glDeleteFramebuffers(1, &fbo);
    gl->glDeleteBuffers(2, ubo);
    gl->glDeleteBuffers(1, &vbo);
    gl->glDeleteVertexArrays(1, &vao);
    gl->glDeleteProgram(program);
}

void uploadLayer(benchmark::State &state, bool keyed)
{
    ZvD3DData data;
    data.initOffscreen();
    const auto pixels = picture(5);
    ZvD3DTexture texture(0);
    texture.init(data.m_D3DResource, pixels.data(), kWidth, kHeight, keyed, false, ZV_FORMAT_B8G8R8A8_UNORM);
    QOpenGLFunctions_3_3_Core *gl = data.m_D3DResource->context();
    gl->glFinish();
    for (auto _ : state) {
        texture.updatePixels(pixels.data());
        gl->glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

void BM_Upload1080p_Layer(benchmark::State &state)
{
    uploadLayer(state, false);
}

void BM_Upload1080p_LayerKeyed(benchmark::State &state)
{
    uploadLayer(state, true);
}

void BM_Upload1080p_PlainGL(benchmark::State &state)
{
    PlainContext c;
    const auto pixels = picture(5);
    GLuint texture = c.texture(pixels.data());
    QOpenGLFunctions_3_3_Core *gl = c.gl;
    gl->glFinish();
    for (auto _ : state) {
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        gl->glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
    gl->glDeleteTextures(1, &texture);
}

BENCHMARK(BM_SceneFrame_Layer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneFrame_Scene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneFrame_PlainGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Upload1080p_Layer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Upload1080p_LayerKeyed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Upload1080p_PlainGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the benchmarks as usual and keeps the time per iteration of each: the median
// when repetitions were asked for, else the one run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();
                medians[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians[name]) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
    std::map<std::string, bool> medians;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // Layer and plain runs interleaved and repeated, so that a change of machine load
    // between them does not decide the ratio; flags given on the command line win.
    std::vector<char *> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *layer, const char *plain) {
        const auto a = reporter.times.find(layer), b = reporter.times.find(plain);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) return;
        std::printf("%s / %s = %.3f (goal <= 1.2)\n", layer, plain, a->second / b->second);
    };
    ratio("BM_SceneFrame_Layer/real_time", "BM_SceneFrame_PlainGL/real_time");
    ratio("BM_SceneFrame_Scene/real_time", "BM_SceneFrame_PlainGL/real_time");
    ratio("BM_Upload1080p_Layer/real_time", "BM_Upload1080p_PlainGL/real_time");
    ratio("BM_Upload1080p_LayerKeyed/real_time", "BM_Upload1080p_PlainGL/real_time");
    benchmark::Shutdown();
    return 0;
}
