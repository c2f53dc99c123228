#pragma once

#include "gpu/zvd3dtypes.h"
#include "gpu/zvswapchain.h"

#include <qopengl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class QSurface;
class QThread;
class QWindow;
class ZvD3DTexture;
struct GpuAdapter;

// The last viewport set: x, y, width, height in pixels of the render target (y from the
// top), depth 0 to 1.
struct ZvViewport
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float minDepth = 0;
    float maxDepth = 1;
};

// One attribute of a vertex input layout: POSITION goes to attribute 0, TEXCOORD to 1.
struct ZvInputElement
{
    const char *semanticName;
    unsigned semanticIndex;
    int components;      // 32-bit floats
    unsigned byteOffset; // within one vertex
};

// One rendering device: an OpenGL context of the render share group with the surface it
// draws on, its render target and the fixed pipeline states that every draw of the render
// library uses. Window mode draws into a native window and presents it; device-only mode
// draws into textures through framebuffer objects.
//
// Threads: a context is current on one thread at a time. Every call makes the device
// current on the calling thread when no other thread holds it; a thread that is done
// with a device hands it on with doneCurrent(). createDevice leaves it current on the
// creating thread.
//
// Orientation: picture rows are top-first everywhere. Passes into textures draw with the
// y axis flipped, so a texture that was rendered into is stored top row first like an
// uploaded picture, and read-back gives the top row first. Viewport y counts from the top.
class ZvD3DResource
{
public:
    ZvD3DResource();
    ~ZvD3DResource();
    ZvD3DResource(const ZvD3DResource &) = delete;
    ZvD3DResource &operator=(const ZvD3DResource &) = delete;

    // mode 0: window mode on window (an OpenGL surface with the format of
    // ZvSurfaceFactory::surfaceFormat(); a window not created yet is given that format);
    // mode 1: device only, on an off-screen surface. The adapter is the one the program
    // renders on (there is only one) and may be null. True at once when already created.
    bool createDevice(QWindow *window, uint32_t width, uint32_t height, int mode, const GpuAdapter *adapter = nullptr);
    // The two stencil states, the blend state and the two samplers.
    bool createStates();
    // The depth-stencil buffer used when drawing into a texture.
    bool createDepthStencil(uint32_t width, uint32_t height);
    // Draw into texture from now on; null means the window again (false without one).
    bool setRenderTargetTexture(const std::shared_ptr<ZvD3DTexture> &texture);
    // Binds the render target together with the depth-stencil buffer (stencil clipping).
    void bindRenderTarget();
    // Binds the target alone, clears it to colour (0xRRGGBB, each channel / 256, alpha 1),
    // selects the sampler of samplerMode and the blend state. The depth-stencil buffer is
    // cleared to depth 1, stencil 0 when this frame first binds it (bindRenderTarget).
    void beginFrame(uint32_t colour, int samplerMode);
    // Blending off; presents the window. A texture target is fenced for other contexts.
    void endFrame(uint32_t syncInterval);
    // Sync interval 0 presents at once; 1 or more at the next vertical blank: swap
    // interval 1 where the driver offers a blank, else after the refresh-rate timer's
    // next tick (at most one present per tick).
    void present(uint32_t syncInterval);
    // Where the driver offers a blank, this frame's present waits for it (the swap
    // interval is 1 for it); else sleeps until the timer's next tick.
    void waitForVBlank();
    void presentAfterVBlank();
    // Whether presents can wait for a real vertical blank. Measured once on the window
    // (a few black frames with swap interval 1): a driver that accepts the interval but
    // returns from every swap at once, as software rendering under Xvfb does, has none.
    bool hasVBlank();
    // The refresh rate of the window's display, which paces the stand-in for the blank
    // (60 Hz until told).
    void setRefreshRate(double hz) { m_swapChain.setRefreshRate(hz); }
    // Window mode: whether the window is shown now (ZvSwapChain::setShownFlag).
    void setWindowShownFlag(std::shared_ptr<const std::atomic<bool>> shown) { m_swapChain.setShownFlag(std::move(shown)); }
    const ZvVBlankTimer &vblankTimer() const { return m_swapChain.vblankTimer(); }
    // Window mode: the window's new size. Keeps the viewport, width() and height().
    bool resize(uint32_t width, uint32_t height);
    void setViewport(int x, int y, uint32_t width, uint32_t height);
    void setTopology(int topology);
    // Off: the next draws overwrite the target (for pictures drawn opaque, where blending
    // changes nothing but costs a software rasteriser about a fifth of its time per pixel).
    // On: the frame's blend state again.
    void setBlending(bool on);
    // 1 wrap, 3 clamp; other values change nothing.
    void setSampler(int mode);
    // Texture units whose samplers the device keeps (setSampler, setMipFiltering): as many as
    // a gathered picture draw binds (ZvPictureBatch).
    static constexpr int kSamplerUnits = 16;
    // On: unit samples a texture's smaller levels (as ZvSharedTexture::kLevelFilter says),
    // with the addressing of the last setSampler; off: that sampler again. Only textures that
    // have smaller levels want it: for one level the same picture costs a software
    // rasteriser more with a mip filter than with plain linear minification.
    void setMipFiltering(int unit, bool on);
    // 8 (always): write the mask with reference; 3 (equal): draw where the mask equals it.
    void setStencilMode(int function, uint32_t reference);

    QOpenGLContext *device() const { return m_device; }
    QOpenGLFunctions_3_3_Core *context() const { return m_context; }

    const ZvViewport &viewport() const { return m_viewport; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    bool isCreated() const { return m_created; }
    int mode() const { return m_mode; }
    int topology() const { return m_topology; }

    // Makes the context current on the calling thread (false while another thread holds it).
    bool makeCurrent();
    // Releases the context from the calling thread so that another thread can take it.
    void doneCurrent();
    // Hands the queued work to the GPU.
    void flush();

    // Pipeline state of the render classes (buffers and shaders call these).
    void setVertexShader(GLuint shader, const std::vector<ZvInputElement> *layout);
    void setPixelShader(GLuint shader);
    void setVertexBuffer(GLuint buffer, uint32_t stride, uint32_t offset);
    void drawVertices(uint32_t count, uint32_t start);
    // One multi-draw of n ranges of the vertex input (first vertex and count each), which
    // the shader tells apart by their number (gl_DrawIDARB).
    void drawVertexRanges(const GLint *firsts, const GLsizei *counts, int n);
    // Whether the two shaders link into a program (made now when not made yet).
    bool linksProgram(GLuint vs, GLuint ps);
    // Binds a constant buffer to a slot of this context, unless it is bound there already:
    // each zone's draw binds its shaders' buffers again.
    void bindUniformBuffer(uint32_t slot, GLuint buffer);
    void forgetShader(GLuint shader);
    // A buffer about to be deleted: no longer the vertex input nor a bound constant buffer.
    void forgetVertexBuffer(GLuint buffer);

private:
    struct StencilState
    {
        bool created = false;
        GLenum function = GL_ALWAYS;
        GLenum passOperation = GL_KEEP;
    };

    QSurface *surface() const;
    bool initPipeline();
    bool hasDepthStencil() const;
    bool rebuildFramebuffers();
    void bindTarget(bool withDepthStencil);
    void applyViewport();
    void applyStencil();
    void applyDrawState();
    void applyVertexInput();
    void applyPendingResize();
    GLuint programFor(GLuint vs, GLuint ps);
    // Makes the context current and sets the program, vertex input and draw state of the
    // next draw; false when there is nothing to draw with.
    bool prepareDraw();

    // device, context, swap chain (the window), render target
    QOpenGLContext *m_device = nullptr;
    QOpenGLFunctions_3_3_Core *m_context = nullptr;
    QWindow *m_window = nullptr;
    bool m_windowHasStencil = false;
    std::shared_ptr<QOffscreenSurface> m_offscreen;
    bool m_renderTargetView = false;
    std::shared_ptr<ZvD3DTexture> m_targetTexture;
    // fixed states
    GLuint m_clampSampler = 0;
    GLuint m_wrapSampler = 0;
    GLuint m_clampMipSampler = 0;
    GLuint m_wrapMipSampler = 0;
    int m_samplerMode = 0; // the last mode setSampler bound, 0 before any
    GLuint m_depthStencil = 0; // renderbuffer for texture targets
    bool m_rasterizerState = false;
    StencilState m_maskWriteState;
    StencilState m_maskTestState;
    bool m_blendState = false;
    // A frame that never clips by stencil never clears that buffer: at 1920 x 1080 the
    // clear alone costs a software rasteriser about a millisecond of processor time.
    bool m_depthStencilStale = true;
    ZvViewport m_viewport;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_created = false;
    int m_mode = ZV_DEVICE_WINDOW;

    // framebuffer of a texture target
    GLuint m_fbo = 0;
    bool m_framebuffersDirty = true;
    int m_targetHeight = 0;
    bool m_targetFlipped = false;
    GLuint m_targetUbo = 0; // y scale of the vertex shaders: -1 into textures, +1 into windows
    float m_targetUboValue = 0;
    bool m_depthStencilBound = false;
    int m_stencilFunction = 0;
    uint32_t m_stencilReference = 0;
    int m_topology = ZV_TOPOLOGY_TRIANGLESTRIP;

    // back buffer size, written by resize() from any thread
    // Lock order: m_resizeMutex and m_threadMutex are leaves, never held together.
    std::mutex m_resizeMutex;
    uint32_t m_backBufferHeight = 0;
    bool m_resizePending = false;
    uint32_t m_pendingWidth = 0;
    uint32_t m_pendingHeight = 0;

    // draw pipeline
    GLuint m_vao = 0;
    GLuint m_vertexShader = 0;
    const std::vector<ZvInputElement> *m_layout = nullptr;
    GLuint m_pixelShader = 0;
    GLuint m_vertexBuffer = 0;
    uint32_t m_vertexStride = 0;
    uint32_t m_vertexOffset = 0;
    bool m_inputDirty = true;
    std::map<uint64_t, GLuint> m_programs;
    GLuint m_currentProgram = 0;
    // Blending and samplers as setBlending and setMipFiltering want them, given to the
    // context at the next draw (applyDrawState): an opaque picture turns blending and its
    // mip sampler on and off around its own draw, and a software rasteriser pays again
    // for every draw whose state changed, even back to what it was.
    bool m_blendWanted = false;
    bool m_blendApplied = false;
    GLuint m_samplerWanted[kSamplerUnits] = {};
    GLuint m_samplerApplied[kSamplerUnits] = {};
    static constexpr uint32_t kUniformSlots = 16;
    GLuint m_uniformBound[kUniformSlots] = {};

    std::mutex m_threadMutex;
    QThread *m_ownerThread = nullptr;

    // presents and the vertical blank (the drawing thread's)
    ZvSwapChain m_swapChain;
};
