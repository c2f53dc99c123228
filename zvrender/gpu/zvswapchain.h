#pragma once

#include "gpu/zvvblanktimer.h"

#include <atomic>
#include <cstdint>
#include <memory>

class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class QWindow;

// How a window device shows its frames: the swap, and the wait for the vertical blank.
// OpenGL offers a real blank only through the swap interval, and software rendering
// (Xvfb) accepts the interval while returning from every swap at once; so whether the
// blank is real is measured once, and a timer at the display's refresh rate stands in
// where it is not.
//
// Threads: the drawing thread's alone, with the device's context current.
class ZvSwapChain
{
public:
    void attach(QOpenGLContext *device, QOpenGLFunctions_3_3_Core *context, QWindow *window);

    // Sync interval 0 presents at once; 1 or more at the next vertical blank: swap
    // interval 1 where the driver offers a blank, else after the refresh-rate timer's
    // next tick (at most one present per tick).
    void present(uint32_t syncInterval);
    // Where the driver offers a blank, this frame's present waits for it; else sleeps
    // until the timer's next tick.
    void waitForVBlank();
    // Whether presents can wait for a real vertical blank; false until measured.
    bool measured() const { return m_vblankState >= 0; }
    bool hasVBlank() const { return m_vblankState == 1; }
    // Swaps a few black frames with swap interval 1 and times them; the context must be
    // current.
    void measure();
    void setRefreshRate(double hz) { m_vblankTimer.setRefreshRate(hz); }
    const ZvVBlankTimer &vblankTimer() const { return m_vblankTimer; }
    // Whether the windowing system shows the window now, kept by whoever watches its
    // events (the GUI thread). A swap into a window that is not shown is undefined, and
    // one that returns at once there would measure the blank as missing: while it is
    // not shown, presents and the measurement wait. Without a flag the window counts
    // as shown.
    void setShownFlag(std::shared_ptr<const std::atomic<bool>> shown) { m_shown = std::move(shown); }
    bool windowShown() const { return !m_shown || m_shown->load(std::memory_order_acquire); }

private:
    void applySwapInterval(int interval);

    QOpenGLContext *m_device = nullptr;
    QOpenGLFunctions_3_3_Core *m_context = nullptr;
    QWindow *m_window = nullptr;
    std::shared_ptr<const std::atomic<bool>> m_shown;
    ZvVBlankTimer m_vblankTimer;
    int m_vblankState = -1; // -1 not measured, 0 none, 1 real
    int m_swapInterval = 0;
    bool m_vblankArmed = false;
};
