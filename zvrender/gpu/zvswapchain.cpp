/*
 * Shows a window's frames at the vertical blank or at once, and finds out by timing which kind of
 * wait works. After attach(), measure() settles whether swaps at interval 1 really block;
 * present() and waitForVBlank() then use either the driver's wait or the refresh-rate timer, which
 * also serves until the measurement is done.
 */
#include "gpu/zvswapchain.h"

#include "foundation/log.h"
#include "gpu/zvswapcontrol.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <vector>

void ZvSwapChain::attach(QOpenGLContext *device, QOpenGLFunctions_3_3_Core *context, QWindow *window)
{
    m_device = device;
    m_context = context;
    m_window = window;
}

void ZvSwapChain::present(uint32_t syncInterval)
{
    if (!m_window || !m_context || !windowShown()) return;
    const bool waitForBlank = syncInterval > 0 || m_vblankArmed;
    // Cleared only past the shown check, so a wait armed before a skipped present carries over to
    // the next one that swaps.
    m_vblankArmed = false;
    if (waitForBlank && hasVBlank()) {
        applySwapInterval(1);
        m_device->swapBuffers(m_window);
        return;
    }
    applySwapInterval(0);
    if (syncInterval > 0) m_vblankTimer.waitForNextTick();
    m_device->swapBuffers(m_window);
}

void ZvSwapChain::waitForVBlank()
{
    if (hasVBlank()) {
        // OpenGL cannot wait for a blank without presenting: this frame's present waits.
        m_vblankArmed = true;
        return;
    }
    m_vblankTimer.waitForNextTick();
}

void ZvSwapChain::applySwapInterval(int interval)
{
    if (interval == m_swapInterval) return;
    // Remembered only when accepted: a refused interval is tried again next time, and measure()
    // recognises the refusal by the unchanged value.
    if (zvswapcontrol::setInterval(interval)) m_swapInterval = interval;
}

void ZvSwapChain::measure()
{
    using Clock = std::chrono::steady_clock;
    if (measured() || !m_window || !m_context || !windowShown()) return;
    // From here each early return leaves the chain measured as having no blank; the return above
    // leaves it unmeasured.
    m_vblankState = 0;
    if (!zvswapcontrol::available()) return;
    applySwapInterval(1);
    if (m_swapInterval != 1) return;
    QOpenGLFunctions_3_3_Core *gl = m_context;
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_device->defaultFramebufferObject());
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glClearColor(0, 0, 0, 1);
    // The first swaps may only fill the driver's queue; the later ones show its pace.
    constexpr int kSwaps = 8;
    constexpr int kCounted = 6;
    std::vector<double> gaps;
    Clock::time_point last = Clock::now();
    for (int i = 0; i < kSwaps; ++i) {
        gl->glClear(GL_COLOR_BUFFER_BIT);
        m_device->swapBuffers(m_window);
        gl->glFinish();
        const Clock::time_point now = Clock::now();
        if (i >= kSwaps - kCounted) gaps.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    applySwapInterval(0);
    // Puts the fourth smallest of the six gaps at index 3. With a 60 Hz timer the period is 16.7
    // ms, so a median from about 8.3 ms up counts as a real blank.
    std::nth_element(gaps.begin(), gaps.begin() + kCounted / 2, gaps.end());
    const double median = gaps[kCounted / 2];
    const double period = std::chrono::duration<double>(m_vblankTimer.period()).count();
    const bool real = median >= 0.5 * period;
    qCInfo(logGpu, "ZvD3DResource: %s vertical blank (median swap %.2f ms at %.1f Hz)", real ? "a real" : "no",
           median * 1000.0, m_vblankTimer.refreshRate());
    m_vblankState = real ? 1 : 0;
}
