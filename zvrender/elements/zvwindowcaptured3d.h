#pragma once

#include "elements/elementthread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ZvCaptureWindow;

// Takes the picture of a web element's browser window for one capture thread: the newest
// picture the window's GUI thread grabbed, copied into one of three slot buffers used in
// turn, which the texture thread uploads from. A slot is made once and again only when
// the window's size changes; a picture handed out is never overwritten: a slot whose
// last picture is still held (an upload still queued) gets a buffer of its own.
//
// Lock order: the slot mutex, then a slot's lease mutex; nothing else is taken under them.
class ZvWindowCaptureD3D
{
public:
    static constexpr uint64_t kSlotCount = 3;

    struct CaptureResult
    {
        ElementThread::CpuBuffer picture; // empty on failure
        int width = 0;                    // 0 when the window was refused
        int height = 0;
        bool ok = false;
        std::shared_ptr<ZvCaptureWindow> window;
        uint64_t captureNumber = 0; // captureCount after this call
        uint64_t pictureNumber = 0; // the window's number of the picture taken
        int slot = -1;              // the slot it was copied into
    };

    ZvWindowCaptureD3D();
    ~ZvWindowCaptureD3D();
    ZvWindowCaptureD3D(const ZvWindowCaptureD3D &) = delete;
    ZvWindowCaptureD3D &operator=(const ZvWindowCaptureD3D &) = delete;

    // Refuses a missing, closed, hidden or minimised window and one without a picture yet.
    CaptureResult captureWindow(const std::shared_ptr<ZvCaptureWindow> &window);

    uint64_t captureCount() const { return m_captureCount.load(); }
    uint64_t failureCount() const { return m_failureCount.load(); }

private:
    // Whether a slot's pixels are held outside the capturer; shared with the holders, so
    // that a holder may outlive the capturer.
    struct Lease
    {
        std::mutex mutex;
        bool lent = false;
    };
    struct Slot
    {
        std::shared_ptr<uint8_t> bytes; // array of width x height x 4
        int width = 0;
        int height = 0;
        std::shared_ptr<Lease> lease;
    };

    // The next slot in turn, sized width x height and not held by anyone, lent out as a
    // buffer. False when no memory could be had for it.
    bool takeSlot(int width, int height, ElementThread::CpuBuffer &buffer, int &index);

    std::mutex m_mutex; // the slots
    std::vector<Slot> m_slots;
    std::atomic<uint64_t> m_nextSlot{0};
    std::atomic<uint64_t> m_captureCount{0};
    std::atomic<uint64_t> m_failureCount{0};
};
