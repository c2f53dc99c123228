/*
 * Wraps one OpenGL 3.3 context as a drawing device that renders to a window or, through its own
 * framebuffer, to a shared texture. Many setters only record what the next draw needs;
 * prepareDraw() finds or links the program and applies what changed, so the cached values must
 * match the context's real state. A frame runs from beginFrame() through the draws to endFrame(),
 * with bindRenderTarget() in between when the stencil is needed. One thread holds the context at a
 * time: makeCurrent() claims it and doneCurrent() frees it for another.
 */
#include "gpu/zvd3dresource.h"

#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "gpu/zvcontextfence.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvglgarbage.h"
#include "gpu/zvsurfacefactory.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QThread>
#include <QWindow>

#include <cfloat>
#include <cstring>

namespace {

// Failure codes printed with the device messages.
constexpr unsigned kFail = 0x80004005u;       // unspecified failure
constexpr unsigned kInvalidArg = 0x80070057u; // bad window

// Binding points of the uniform blocks (the constant-buffer registers of the shaders).
constexpr GLuint kTargetBinding = 13;

// Ties a uniform block's name to its binding point; programFor() applies the table after linking,
// and names a program lacks are skipped.
struct BlockBinding
{
    const char *name;
    GLuint binding;
};
const BlockBinding kBlockBindings[] = {
    {"wvpMatrix", 10},  {"PostProcessingParams", 0}, {"TransitionBlendParams", 1},
    {"ColorParams", 1}, {"YUVInfo", 2},              {"ConstantBuffer", 0},
    {"ZvTarget", kTargetBinding},
};

struct SamplerUnit
{
    const char *name;
    GLint unit;
};
// Several names share unit 0 because they belong to alternative shaders; pairs read together, such
// as texY and texUV, have units of their own.
const SamplerUnit kSamplerNames[] = {
    {"tex2D", 0}, {"texPrev", 0}, {"texCur", 1}, {"texY", 0}, {"texUV", 1}, {"yuvTexture", 0},
};

GLenum glTopology(int topology)
{
    switch (topology) {
    case ZV_TOPOLOGY_POINTLIST: return GL_POINTS;
    case ZV_TOPOLOGY_LINELIST: return GL_LINES;
    case ZV_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case ZV_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    default: return GL_TRIANGLE_STRIP;
    }
}

// The numbers must match the attribute locations in the vertex shaders; -1 makes
// applyVertexInput() skip the element.
int attributeLocation(const char *semantic)
{
    if (std::strcmp(semantic, "POSITION") == 0) return 0;
    if (std::strcmp(semantic, "TEXCOORD") == 0) return 1;
    return -1;
}

} // namespace

ZvD3DResource::ZvD3DResource() = default;

// Objects private to the context are deleted directly, which needs it current; shared ones go to
// the garbage list, from which any context of the share group can delete them.
ZvD3DResource::~ZvD3DResource()
{
    m_targetTexture.reset();
    if (!m_device) return;
    const bool current = makeCurrent();
    ZvGLGarbage &garbage = ZvGLGarbage::instance();
    if (current) {
        // Vertex arrays and framebuffers belong to this context alone.
        if (m_vao) m_context->glDeleteVertexArrays(1, &m_vao);
        if (m_fbo) m_context->glDeleteFramebuffers(1, &m_fbo);
    }
    for (const auto &entry : m_programs) garbage.release(ZvGLGarbage::Program, entry.second);
    garbage.release(ZvGLGarbage::Buffer, m_targetUbo);
    garbage.release(ZvGLGarbage::Renderbuffer, m_depthStencil);
    for (GLuint sampler : {m_wrapSampler, m_clampSampler, m_wrapMipSampler, m_clampMipSampler})
        garbage.release(ZvGLGarbage::Sampler, sampler);
    if (current) {
        // Frees what was just queued while this context is still there to do it.
        garbage.collect(m_context);
        m_context->glFlush();
        m_device->doneCurrent();
    }
    delete m_device;
    m_device = nullptr;
    // Destroyed after the context that was drawing to it.
    m_offscreen.reset();
}

QSurface *ZvD3DResource::surface() const
{
    if (m_window) return m_window;
    return m_offscreen.get();
}

// Returns true at once when already created. For a mode other than window or offscreen it only
// marks the device created: no context exists, so makeCurrent() stays false and drawing calls do
// nothing.
bool ZvD3DResource::createDevice(QWindow *window, uint32_t width, uint32_t height, int mode, const GpuAdapter *)
{
    if (m_created) return true;
    m_width = width;
    m_height = height;
    m_mode = mode;
    if (mode != ZV_DEVICE_WINDOW && mode != ZV_DEVICE_OFFSCREEN) {
        m_created = true;
        return true;
    }
    const char *failure =
        mode == ZV_DEVICE_WINDOW ? "Failed to D3D11CreateDeviceAndSwapChain" : "Failed to D3D11CreateDevice";
    ZvSurfaceFactory &factory = ZvSurfaceFactory::instance();
    const QSurfaceFormat format = ZvSurfaceFactory::surfaceFormat();

    if (mode == ZV_DEVICE_WINDOW) {
        if (!window) {
            logStdout("%s, hr=0x%08x\n", failure, kInvalidArg);
            return false;
        }
        // Qt takes the surface type and format into account when the native window is made, so
        // they are set before create(); a window that already has a handle is taken as it is and
        // checked below.
        if (!window->handle()) {
            window->setSurfaceType(QSurface::OpenGLSurface);
            window->setFormat(format);
            window->create();
        }
        if (window->surfaceType() != QSurface::OpenGLSurface || !window->handle()) {
            qCWarning(logGpu, "ZvD3DResource: the window is not an OpenGL surface");
            logStdout("%s, hr=0x%08x\n", failure, kInvalidArg);
            return false;
        }
        m_window = window;
    } else {
        m_offscreen = factory.createOffscreenSurface();
        if (!m_offscreen) {
            logStdout("%s, hr=0x%08x\n", failure, kFail);
            return false;
        }
    }

    auto *device = new QOpenGLContext;
    device->setFormat(format);
    // Sharing must be set before create(); it is what lets this context use textures, buffers and
    // fences made by the others.
    device->setShareContext(factory.shareContext());
    // create() can succeed with a lower version or without sharing, so both are checked before the
    // context is accepted.
    if (!device->create() || device->format().version() < qMakePair(3, 3) ||
        !factory.inShareGroup(device)) {
        delete device;
        m_window = nullptr;
        m_offscreen.reset();
        logStdout("%s, hr=0x%08x\n", failure, kFail);
        return false;
    }
    m_device = device;
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        m_ownerThread = QThread::currentThread();
    }
    // The order matters: function pointers can be fetched only with the context current, and
    // initPipeline() calls through them.
    if (!m_device->makeCurrent(surface()) ||
        !(m_context = m_device->versionFunctions<QOpenGLFunctions_3_3_Core>()) || !initPipeline()) {
        logStdout("%s, hr=0x%08x\n", failure, kFail);
        return false; // the destructor releases what was made
    }

    if (mode == ZV_DEVICE_WINDOW) {
        m_swapChain.attach(m_device, m_context, m_window);
        {
            std::lock_guard<std::mutex> lock(m_resizeMutex);
            m_backBufferHeight = height;
        }
        m_renderTargetView = true;
        setViewport(0, 0, width, height);
        // Window drawing uses the stencil bits of the window's own framebuffer; the renderbuffer
        // made below is attached only to the framebuffer for texture targets.
        m_windowHasStencil = m_device->format().stencilBufferSize() >= 8;
        if (!m_windowHasStencil || !createDepthStencil(width, height)) {
            logStdout("CreateDepthStencilView fail\n");
            return false;
        }
        m_rasterizerState = true;
        if (!createStates()) {
            logStdout("CreatRenderState fail\n");
            return false;
        }
    }
    m_created = true;
    return true;
}

// Sets the context state that later code takes for granted and does not set again for each draw,
// so code that changes it on this context must put it back.
bool ZvD3DResource::initPipeline()
{
    QOpenGLFunctions_3_3_Core *gl = m_context;
    while (gl->glGetError() != GL_NO_ERROR) {}
    gl->glGenVertexArrays(1, &m_vao);
    // The core profile draws nothing without a vertex array. This one stays bound for good and
    // also holds the index buffer binding.
    gl->glBindVertexArray(m_vao);
    gl->glGenBuffers(1, &m_targetUbo);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, m_targetUbo);
    // A uniform block of one four-float vector; only the first float, the vertical scale, is
    // changed later. It starts at 1 for a window, and m_targetUboValue mirrors it.
    const float target[4] = {1.0f, 0, 0, 0};
    gl->glBufferData(GL_UNIFORM_BUFFER, sizeof(target), target, GL_DYNAMIC_DRAW);
    m_targetUboValue = 1.0f;
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, kTargetBinding, m_targetUbo);
    m_uniformBound[kTargetBinding] = m_targetUbo;
    // No culling (either winding is drawn), no depth test, fixed point size, filled polygons.
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_PROGRAM_POINT_SIZE);
    gl->glPointSize(1.0f);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Rows are packed without padding: a row of 5 one-byte pixels takes 5 bytes, where GL's
    // default alignment of 4 would expect 8.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint maxTexture = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    limitPictureSide(maxTexture);
    return gl->glGetError() == GL_NO_ERROR;
}

// Claims the context for the calling thread. It succeeds when the context is already current here,
// belongs to this thread, or belongs to none; while another thread holds it the call fails instead
// of waiting.
bool ZvD3DResource::makeCurrent()
{
    if (!m_device) return false;
    if (QOpenGLContext::currentContext() == m_device) return true;
    QThread *self = QThread::currentThread();
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        if (m_ownerThread && m_ownerThread != self) {
            qCWarning(logGpu, "ZvD3DResource: the device is held by another thread");
            return false;
        }
        if (!m_ownerThread) {
            // Qt lets a thread pull an object to itself only while the object belongs to no
            // thread, which is the state doneCurrent() leaves behind.
            m_device->moveToThread(self);
            m_ownerThread = self;
        }
    }
    if (!m_device->makeCurrent(surface())) return false;
    // A good moment to delete queued names, as a context of the share group has just become
    // current.
    ZvGLGarbage::instance().collect(m_context);
    return true;
}

void ZvD3DResource::doneCurrent()
{
    if (!m_device) return;
    std::lock_guard<std::mutex> lock(m_threadMutex);
    // Only the holder may give the context up; a call from elsewhere changes nothing.
    if (m_ownerThread != QThread::currentThread()) return;
    if (QOpenGLContext::currentContext() == m_device) {
        // A writer may wait for the keyed textures this context drew.
        if (const auto fence = ZvContextFence::current()) fence->fenceIfReadSince(m_context);
        // Submits the pending commands, since other contexts may wait on their results and this
        // one may not run again soon.
        m_context->glFlush();
        m_device->doneCurrent();
    }
    // Must run on the owning thread and after the context is released, or the next thread could
    // not take it over.
    m_device->moveToThread(nullptr);
    m_ownerThread = nullptr;
}

void ZvD3DResource::flush()
{
    if (makeCurrent()) m_context->glFlush();
}

bool ZvD3DResource::createStates()
{
    if (!makeCurrent()) return false;
    QOpenGLFunctions_3_3_Core *gl = m_context;
    // Together these make a mask: drawing with the first writes the reference value wherever it
    // covers, and drawing with the second passes only where that value stands and leaves the
    // stencil unchanged.
    m_maskWriteState = StencilState{true, GL_ALWAYS, GL_REPLACE};
    m_maskTestState = StencilState{true, GL_EQUAL, GL_KEEP};
    m_blendState = true;

    while (gl->glGetError() != GL_NO_ERROR) {}
    const auto makeSampler = [gl](GLuint &sampler, GLenum addressing, bool levels) {
        // A repeated call replaces the old sampler instead of leaking it.
        if (sampler) gl->glDeleteSamplers(1, &sampler);
        gl->glGenSamplers(1, &sampler);
        const GLenum minification = levels ? ZvSharedTexture::kLevelFilter : GLenum(GL_LINEAR);
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minification));
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(addressing));
        gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(addressing));
        gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(addressing));
        gl->glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, levels ? ZvSharedTexture::kLevelBias : 0.0f);
        gl->glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, 0.0f);
        gl->glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, FLT_MAX);
        gl->glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        const float border[4] = {0, 0, 0, 0};
        gl->glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        return gl->glGetError() == GL_NO_ERROR;
    };
    // Most textures have one level: plain linear minification gives them the same picture
    // without the level search. The mip samplers serve those with smaller levels.
    return makeSampler(m_clampSampler, GL_CLAMP_TO_EDGE, false) && makeSampler(m_wrapSampler, GL_REPEAT, false) &&
           makeSampler(m_clampMipSampler, GL_CLAMP_TO_EDGE, true) && makeSampler(m_wrapMipSampler, GL_REPEAT, true);
}

// Sizes below 1 fail without touching the present buffer; after a GL error the old one is gone too
// and the device has none.
bool ZvD3DResource::createDepthStencil(uint32_t width, uint32_t height)
{
    if (width < 1 || height < 1 || !makeCurrent()) return false;
    QOpenGLFunctions_3_3_Core *gl = m_context;
    while (gl->glGetError() != GL_NO_ERROR) {}
    if (m_depthStencil) gl->glDeleteRenderbuffers(1, &m_depthStencil);
    m_depthStencil = 0;
    gl->glGenRenderbuffers(1, &m_depthStencil);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The framebuffer still refers to the old renderbuffer, so it has to be attached again at the
    // next bindTarget().
    m_framebuffersDirty = true;
    // New storage has undefined contents, so it must be cleared before the first stencil test.
    m_depthStencilStale = true;
    if (gl->glGetError() != GL_NO_ERROR) {
        gl->glDeleteRenderbuffers(1, &m_depthStencil);
        m_depthStencil = 0;
        return false;
    }
    return true;
}

bool ZvD3DResource::rebuildFramebuffers()
{
    QOpenGLFunctions_3_3_Core *gl = m_context;
    // Cleared before the attempt, so an incomplete framebuffer is not rebuilt at every bind; a new
    // target or depth-stencil buffer causes the next try.
    m_framebuffersDirty = false;
    ZvSharedHandle handle = m_targetTexture ? m_targetTexture->sharedHandle() : ZvSharedHandle();
    if (!handle) return false;
    // One framebuffer with the depth-stencil buffer attached when there is one. Without
    // bindRenderTarget the stencil test stays off, which is all that "the target alone"
    // changes (depth is never tested), so the target is never switched within a frame.
    // The target in use stays bound until the next beginFrame or bindRenderTarget.
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!m_fbo) gl->glGenFramebuffers(1, &m_fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle->plane(0), 0);
    // A name of 0 detaches, so the framebuffer also works without a depth-stencil buffer.
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return complete;
}

// Selects the target for the following frames, with null meaning the window again. Offscreen
// devices have no window, so null fails there and the present target stays.
bool ZvD3DResource::setRenderTargetTexture(const std::shared_ptr<ZvD3DTexture> &texture)
{
    if (!makeCurrent()) return false;
    if (!texture) {
        if (!m_window) return false;
        m_targetTexture.reset();
        m_renderTargetView = true;
        return true;
    }
    const ZvSharedHandle handle = texture->sharedHandle();
    // A framebuffer here has one colour attachment, so textures split into several planes cannot
    // be targets.
    if (!handle || handle->planeCount() != 1) return false;
    std::shared_ptr<ZvD3DTexture> previous = std::move(m_targetTexture);
    m_targetTexture = texture;
    if (!rebuildFramebuffers()) {
        m_targetTexture = std::move(previous);
        // The framebuffer now has the rejected texture attached; marking it dirty makes the next
        // bindTarget() attach the restored one.
        m_framebuffersDirty = true;
        m_renderTargetView = m_targetTexture != nullptr || m_window != nullptr;
        return false;
    }
    m_renderTargetView = true;
    return true;
}

bool ZvD3DResource::hasDepthStencil() const
{
    if (m_targetTexture) return m_depthStencil != 0;
    return m_window && m_windowHasStencil;
}

// Binds the texture's framebuffer or the window's and then renews what depends on the target: the
// vertical scale, the viewport and the stencil test.
void ZvD3DResource::bindTarget(bool withDepthStencil)
{
    QOpenGLFunctions_3_3_Core *gl = m_context;
    if (m_targetTexture) {
        if (m_framebuffersDirty) rebuildFramebuffers();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        m_targetHeight = m_targetTexture->height();
        // GL counts rows from the bottom, so a texture target is drawn upside down, which puts the
        // picture's top in its row 0; the window needs no flip.
        m_targetFlipped = true;
    } else {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_device->defaultFramebufferObject());
        // resize() may set the height from another thread.
        std::lock_guard<std::mutex> lock(m_resizeMutex);
        m_targetHeight = int(m_backBufferHeight);
        m_targetFlipped = false;
    }
    m_depthStencilBound = withDepthStencil && hasDepthStencil();
    // The clear is put off until a bind that uses the stencil, so frames without masks do not pay
    // for it. Later binds in the same frame keep the mask already drawn.
    if (m_depthStencilBound && m_depthStencilStale) {
        // A GL clear obeys the scissor box and the write masks, so they are opened first;
        // otherwise parts of the old mask could survive.
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glStencilMask(0xFF);
        gl->glDepthMask(GL_TRUE);
        gl->glClearDepth(1.0);
        gl->glClearStencil(0);
        gl->glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_depthStencilStale = false;
    }
    const float yScale = m_targetFlipped ? -1.0f : 1.0f;
    // Uploads only when drawing moves between a window and a texture target.
    if (yScale != m_targetUboValue) {
        gl->glBindBuffer(GL_UNIFORM_BUFFER, m_targetUbo);
        gl->glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(float), &yScale);
        m_targetUboValue = yScale;
    }
    bindUniformBuffer(kTargetBinding, m_targetUbo);
    applyViewport();
    applyStencil();
}

void ZvD3DResource::bindRenderTarget()
{
    if (!m_context || !m_renderTargetView || !makeCurrent()) return;
    bindTarget(true);
}

// Carries out a resize that another thread asked for. The size is copied under the lock and the
// buffer is made after it is released; several requests between two frames collapse into the last.
void ZvD3DResource::applyPendingResize()
{
    uint32_t width, height;
    {
        std::lock_guard<std::mutex> lock(m_resizeMutex);
        if (!m_resizePending) return;
        m_resizePending = false;
        width = m_pendingWidth;
        height = m_pendingHeight;
    }
    createDepthStencil(width, height);
}

void ZvD3DResource::beginFrame(uint32_t colour, int samplerMode)
{
    if (!m_context || !m_renderTargetView || !makeCurrent()) return;
    QOpenGLFunctions_3_3_Core *gl = m_context;
    // makeCurrent() returns early when the context is already current, so a thread that never lets
    // go would otherwise not collect its garbage.
    ZvGLGarbage::instance().collect(gl);
    applyPendingResize();
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is 0xRRGGBB and bits above 23 are ignored: 0x204080 gives 32/256 = 0.125 red,
    // 64/256 = 0.25 green and 128/256 = 0.5 blue, with alpha 1.
    gl->glClearColor(float(colour >> 16 & 0xFF) / 256.0f, float((colour >> 8) & 0xFF) / 256.0f,
                     float(colour & 0xFF) / 256.0f, 1.0f);
    // Starts without the stencil; bindRenderTarget() turns it on for the rest of the frame.
    bindTarget(false);
    // Marks last frame's mask as outdated, so the first bind with a stencil in this frame clears
    // it.
    m_depthStencilStale = true;
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_DEPTH_TEST);
    setSampler(samplerMode);
    if (m_blendState) {
        gl->glEnable(GL_BLEND);
        gl->glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // Alpha is blended with the same factors as colour: a source alpha of 0.5 over an opaque
        // pixel leaves 0.5 * 0.5 + 1 * 0.5 = 0.75.
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl->glDisable(GL_BLEND);
    }
    // GL was just set directly, so the wanted and applied values are brought in line; otherwise
    // applyDrawState() would compare with an old value.
    m_blendWanted = m_blendApplied = m_blendState;
}

// Finishes the frame in a fixed order: the target texture is marked written and the reads are
// fenced before the window is presented. For an offscreen device present() does nothing.
void ZvD3DResource::endFrame(uint32_t syncInterval)
{
    if (!m_context || !makeCurrent()) return;
    m_context->glDisable(GL_BLEND);
    m_blendWanted = m_blendApplied = false;
    if (m_targetTexture) {
        if (ZvSharedHandle handle = m_targetTexture->sharedHandle()) handle->markWritten(m_context);
    }
    // The draws of keyed textures take no fence each: one covers them all.
    if (const auto fence = ZvContextFence::current()) fence->fenceIfReadSince(m_context);
    present(syncInterval);
}

void ZvD3DResource::present(uint32_t syncInterval)
{
    if (!m_window || !m_context || !makeCurrent()) return;
    // Called for its side effect: the swap chain is measured, if it was not yet, before a present
    // that waits.
    if (syncInterval > 0) hasVBlank();
    m_swapChain.present(syncInterval);
}

void ZvD3DResource::waitForVBlank()
{
    hasVBlank();
    m_swapChain.waitForVBlank();
}

// Waits first and then presents with interval 0, so the present itself is not asked to wait again.
void ZvD3DResource::presentAfterVBlank()
{
    waitForVBlank();
    present(0);
}

bool ZvD3DResource::hasVBlank()
{
    if (!m_swapChain.measured()) {
        if (!m_window || !m_context || !makeCurrent()) return false; // asked again later
        m_swapChain.measure();
    }
    return m_swapChain.hasVBlank();
}

// Returning true away from the drawing thread means only that the request was stored. The viewport
// is not changed here, so the caller sets it anew.
bool ZvD3DResource::resize(uint32_t width, uint32_t height)
{
    if (m_mode != ZV_DEVICE_WINDOW || !m_window || !m_context) return false;
    if (width < 1 || height < 1) return false;
    {
        std::lock_guard<std::mutex> lock(m_resizeMutex);
        m_backBufferHeight = height;
        m_resizePending = true;
        m_pendingWidth = width;
        m_pendingHeight = height;
    }
    // On the drawing thread the depth-stencil buffer is remade now, elsewhere at the next
    // beginFrame of that thread.
    if (QOpenGLContext::currentContext() != m_device) return true;
    {
        std::lock_guard<std::mutex> lock(m_resizeMutex);
        // The request is carried out right here, so the next beginFrame() must not repeat it.
        m_resizePending = false;
    }
    return createDepthStencil(width, height);
}

void ZvD3DResource::setViewport(int x, int y, uint32_t width, uint32_t height)
{
    m_viewport = ZvViewport{float(x), float(y), float(width), float(height), 0.0f, 1.0f};
    if (m_context && QOpenGLContext::currentContext() == m_device) applyViewport();
}

// Viewports are given from the top left while GL counts from the bottom. In a window 1080 high, y
// 100 and height 200 give 1080 - 100 - 200 = 780; a flipped texture target keeps y 100.
void ZvD3DResource::applyViewport()
{
    const int x = int(m_viewport.x);
    const int y = int(m_viewport.y);
    const int w = int(m_viewport.width);
    const int h = int(m_viewport.height);
    m_context->glViewport(x, m_targetFlipped ? y : m_targetHeight - y - h, w, h);
}

void ZvD3DResource::setTopology(int topology)
{
    m_topology = topology;
}

void ZvD3DResource::setBlending(bool on)
{
    // Takes effect at the next draw, and stays off as long as createStates() has not run.
    m_blendWanted = on && m_blendState;
}

// Binds one sampler to every unit at once, which also undoes earlier setMipFiltering() choices.
// Unknown modes, or a sampler not yet made, leave everything as it was.
void ZvD3DResource::setSampler(int mode)
{
    GLuint sampler;
    if (mode == ZV_ADDRESS_WRAP) sampler = m_wrapSampler;
    else if (mode == ZV_ADDRESS_CLAMP) sampler = m_clampSampler;
    else return;
    if (!sampler || !makeCurrent()) return;
    m_samplerMode = mode;
    for (GLuint unit = 0; unit < GLuint(kSamplerUnits); ++unit) {
        m_context->glBindSampler(unit, sampler);
        m_samplerWanted[unit] = m_samplerApplied[unit] = sampler;
    }
}

void ZvD3DResource::setMipFiltering(int unit, bool on)
{
    if (unit < 0 || unit >= kSamplerUnits) return;
    GLuint sampler = 0; // before any setSampler: the texture's own parameters
    if (m_samplerMode == ZV_ADDRESS_WRAP) sampler = on ? m_wrapMipSampler : m_wrapSampler;
    else if (m_samplerMode == ZV_ADDRESS_CLAMP || on) sampler = on ? m_clampMipSampler : m_clampSampler;
    // Only noted; applyDrawState() binds it before the next draw, so switching back and forth
    // between draws costs no GL call.
    m_samplerWanted[unit] = sampler;
}

void ZvD3DResource::applyDrawState()
{
    QOpenGLFunctions_3_3_Core *gl = m_context;
    if (m_blendWanted != m_blendApplied) {
        if (m_blendWanted) gl->glEnable(GL_BLEND);
        else gl->glDisable(GL_BLEND);
        m_blendApplied = m_blendWanted;
    }
    for (GLuint unit = 0; unit < GLuint(kSamplerUnits); ++unit) {
        if (m_samplerWanted[unit] == m_samplerApplied[unit]) continue;
        gl->glBindSampler(unit, m_samplerWanted[unit]);
        m_samplerApplied[unit] = m_samplerWanted[unit];
    }
}

void ZvD3DResource::bindUniformBuffer(uint32_t slot, GLuint buffer)
{
    // Relies on indexed uniform bindings of this context being made through here. Slots beyond the
    // table are not remembered and are bound every time.
    if (slot < kUniformSlots && m_uniformBound[slot] == buffer) return;
    if (!makeCurrent()) return;
    m_context->glBindBufferBase(GL_UNIFORM_BUFFER, slot, buffer);
    if (slot < kUniformSlots) m_uniformBound[slot] = buffer;
}

// Picks the mask-writing state for ALWAYS and the mask-testing state for EQUAL. Other functions,
// or a state not yet created, leave the current mode alone.
void ZvD3DResource::setStencilMode(int function, uint32_t reference)
{
    if (function == ZV_COMPARISON_ALWAYS) {
        if (!m_maskWriteState.created) return;
    } else if (function == ZV_COMPARISON_EQUAL) {
        if (!m_maskTestState.created) return;
    } else {
        return;
    }
    m_stencilFunction = function;
    m_stencilReference = reference;
    if (m_context && makeCurrent()) applyStencil();
}

void ZvD3DResource::applyStencil()
{
    QOpenGLFunctions_3_3_Core *gl = m_context;
    // With no stencil bound, or no mode chosen yet, everything passes; the chosen mode is kept and
    // applied again by the next bindTarget().
    if (!m_depthStencilBound || !m_stencilFunction) {
        gl->glDisable(GL_STENCIL_TEST);
        return;
    }
    const StencilState &state = m_stencilFunction == ZV_COMPARISON_ALWAYS ? m_maskWriteState : m_maskTestState;
    gl->glEnable(GL_STENCIL_TEST);
    gl->glStencilMask(0xFF);
    // With reference 3, for instance, the writing state stores 3 in each covered pixel, and the
    // testing state then draws only on pixels holding 3.
    gl->glStencilFunc(state.function, GLint(m_stencilReference), 0xFF);
    gl->glStencilOp(GL_KEEP, GL_KEEP, state.passOperation);
}

void ZvD3DResource::setVertexShader(GLuint shader, const std::vector<ZvInputElement> *layout)
{
    // Compares addresses, not contents: the layout has to outlive its use here, and a change made
    // inside the same vector would go unnoticed.
    if (m_layout != layout) m_inputDirty = true;
    m_vertexShader = shader;
    m_layout = layout;
}

void ZvD3DResource::setPixelShader(GLuint shader)
{
    m_pixelShader = shader;
}

// Only records the input; the attributes are set up at the next draw, and not at all when buffer,
// stride and offset are unchanged.
void ZvD3DResource::setVertexBuffer(GLuint buffer, uint32_t stride, uint32_t offset)
{
    if (buffer != m_vertexBuffer || stride != m_vertexStride || offset != m_vertexOffset) m_inputDirty = true;
    m_vertexBuffer = buffer;
    m_vertexStride = stride;
    m_vertexOffset = offset;
}

void ZvD3DResource::applyVertexInput()
{
    QOpenGLFunctions_3_3_Core *gl = m_context;
    m_inputDirty = false;
    // Must come before the attribute calls, because each of them captures the buffer bound at that
    // moment; their last argument is a byte offset into it, not an address.
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    bool enabled[2] = {false, false};
    if (m_vertexBuffer && m_layout) {
        for (const ZvInputElement &element : *m_layout) {
            const int location = attributeLocation(element.semanticName);
            if (location < 0 || element.semanticIndex != 0) continue;
            // An attribute past the end of a vertex would read beyond the buffer.
            if (element.byteOffset + unsigned(element.components) * 4 > m_vertexStride) continue;
            gl->glVertexAttribPointer(GLuint(location), element.components, GL_FLOAT, GL_FALSE,
                                      GLsizei(m_vertexStride),
                                      reinterpret_cast<const void *>(uintptr_t(m_vertexOffset + element.byteOffset)));
            enabled[location] = true;
        }
    }
    for (GLuint location = 0; location < 2; ++location) {
        if (enabled[location]) {
            gl->glEnableVertexAttribArray(location);
        } else {
            // The shader then reads a constant value for the attribute. Drawing 16-byte position
            // vertices with a textured layout ends here for TEXCOORD, since 16 + 2 * 4 = 24
            // exceeds the stride.
            gl->glDisableVertexAttribArray(location);
        }
    }
}

// Links each pair of shaders once and keeps the result under both names: vertex shader 3 with
// pixel shader 5 has the key 0x300000005. Returns 0 when the pair does not link.
GLuint ZvD3DResource::programFor(GLuint vs, GLuint ps)
{
    const uint64_t key = uint64_t(vs) << 32 | ps;
    const auto found = m_programs.find(key);
    if (found != m_programs.end()) return found->second;

    QOpenGLFunctions_3_3_Core *gl = m_context;
    GLuint program = gl->glCreateProgram();
    gl->glAttachShader(program, vs);
    gl->glAttachShader(program, ps);
    gl->glLinkProgram(program);
    GLint linked = GL_FALSE;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        gl->glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        qCWarning(logGpu, "ZvD3DResource: shader program link failed: %s", log);
        gl->glDeleteProgram(program);
        m_programs[key] = 0; // not retried every draw
        return 0;
    }
    for (const BlockBinding &b : kBlockBindings) {
        const GLuint index = gl->glGetUniformBlockIndex(program, b.name);
        if (index != GL_INVALID_INDEX) gl->glUniformBlockBinding(program, index, b.binding);
    }
    // glUniform1i writes to the program in use, so it has to be made current first. Units and
    // block bindings stay with the program and need setting only once.
    gl->glUseProgram(program);
    for (const SamplerUnit &s : kSamplerNames) {
        const GLint location = gl->glGetUniformLocation(program, s.name);
        if (location >= 0) gl->glUniform1i(location, s.unit);
    }
    // A gathered picture draw samples its pictures from an array, one unit each.
    const GLint pictures = gl->glGetUniformLocation(program, "pictures[0]");
    if (pictures >= 0) {
        GLint units[kSamplerUnits];
        for (GLint unit = 0; unit < kSamplerUnits; ++unit) units[unit] = unit;
        gl->glUniform1iv(pictures, kSamplerUnits, units);
    }
    // Keeps the record true to the glUseProgram() above, so prepareDraw() does not bind the same
    // program again.
    m_currentProgram = program;
    m_programs[key] = program;
    return program;
}

// Brings the context up to the recorded state just before a draw. False means that a shader is
// missing, the context is not available or the program did not link, and the caller draws nothing.
bool ZvD3DResource::prepareDraw()
{
    if (!m_vertexShader || !m_pixelShader || !makeCurrent()) return false;
    const GLuint program = programFor(m_vertexShader, m_pixelShader);
    if (!program) return false;
    if (program != m_currentProgram) {
        m_context->glUseProgram(program);
        m_currentProgram = program;
    }
    if (m_inputDirty) applyVertexInput();
    applyDrawState();
    return true;
}

void ZvD3DResource::drawVertices(uint32_t count, uint32_t start)
{
    if (!count || !prepareDraw()) return;
    m_context->glDrawArrays(glTopology(m_topology), GLint(start), GLsizei(count));
}

// Draws n separate ranges in one call with the current topology, so strips do not join up; both
// arrays must hold n entries.
void ZvD3DResource::drawVertexRanges(const GLint *firsts, const GLsizei *counts, int n)
{
    if (!firsts || !counts || n <= 0 || !prepareDraw()) return;
    m_context->glMultiDrawArrays(glTopology(m_topology), firsts, counts, GLsizei(n));
}

// Tests whether two shaders fit together without disturbing the current drawing; a successful link
// stays cached, so the first draw with the pair needs no linking.
bool ZvD3DResource::linksProgram(GLuint vs, GLuint ps)
{
    if (!vs || !ps || !makeCurrent()) return false;
    const GLuint current = m_currentProgram;
    const bool linked = programFor(vs, ps) != 0;
    // A program made now was made current; the next draw sets its own again.
    if (m_currentProgram != current) {
        m_context->glUseProgram(current);
        m_currentProgram = current;
    }
    return linked;
}

// Needed before a shader is deleted: programs are cached by shader name, and a new shader given
// the same name would otherwise get the old program.
void ZvD3DResource::forgetShader(GLuint shader)
{
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        const GLuint vs = GLuint(it->first >> 32);
        const GLuint ps = GLuint(it->first & 0xFFFFFFFFu);
        if (vs == shader || ps == shader) {
            // Resetting the record makes the next draw call glUseProgram() again, even if a new
            // program receives the same name.
            if (it->second == m_currentProgram) m_currentProgram = 0;
            ZvGLGarbage::instance().release(ZvGLGarbage::Program, it->second);
            it = m_programs.erase(it);
        } else {
            ++it;
        }
    }
    if (m_vertexShader == shader) m_vertexShader = 0;
    if (m_pixelShader == shader) m_pixelShader = 0;
}

void ZvD3DResource::forgetVertexBuffer(GLuint buffer)
{
    if (buffer && buffer == m_vertexBuffer) {
        m_vertexBuffer = 0;
        // The attributes still point into the released buffer, so they must be set up again even
        // if the next buffer has the same name, stride and offset.
        m_inputDirty = true;
    }
    // A later buffer may get the same name.
    for (GLuint &bound : m_uniformBound)
        if (buffer && bound == buffer) bound = 0;
}
