#pragma once

#include "elements/elementthread.h"

#include <atomic>
#include <cstdint>
#include <memory>

class ZvCaptureWindow;

// Takes the picture of a web element's browser window for one capture thread: the newest
// picture the window's GUI thread grabbed, as a buffer for the texture thread. Each
// picture is its own immutable buffer, so the one handed out last is never overwritten
// by the next; the texture thread makes a new texture when the size changes.
class ZvWindowCaptureD3D
{
public:
    struct CaptureResult
    {
        ElementThread::CpuBuffer picture; // empty on failure
        int width = 0;                    // 0 when the window was refused
        int height = 0;
        bool ok = false;
        std::shared_ptr<ZvCaptureWindow> window;
        uint64_t captureNumber = 0; // captureCount after this call
        uint64_t pictureNumber = 0; // the window's number of the picture taken
    };

    // Refuses a missing, closed, hidden or minimised window and one without a picture yet.
    CaptureResult captureWindow(const std::shared_ptr<ZvCaptureWindow> &window);

    uint64_t captureCount() const { return m_captureCount.load(); }
    uint64_t failureCount() const { return m_failureCount.load(); }

private:
    std::atomic<uint64_t> m_captureCount{0};
    std::atomic<uint64_t> m_failureCount{0};
};
