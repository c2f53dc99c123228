#pragma once

#include "elements/elementthread.h"
#include "elements/zvwindowcaptured3d.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ZvCaptureWindow;
class ZvWebElement;

// The capture thread of a web element on one canvas: it takes the newest picture of the
// element's browser window and hands it to the texture thread. The scene passes decide
// when: a pass asks for a capture only while the element plays, the window has a picture
// newer than the last one taken, and at least 16 ms have passed since the last request,
// so the thread sleeps without a time-out while there is no window or nothing new.
//
// Lock order: the worker state's mutex, the timing mutex and the window mutex are never
// held together.
class ZvWebThread : public ElementThread
{
public:
    static constexpr int kCycleMs = 6000;
    static constexpr int64_t kCaptureIntervalUs = 16000;

    ZvWebThread();
    ~ZvWebThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    // The window to capture from the next request on; null withdraws it.
    void setCaptureWindow(std::shared_ptr<ZvCaptureWindow> window);
    std::shared_ptr<ZvCaptureWindow> captureWindow() const;

    bool tick() override;
    void start() override;

    int captureCount() const { return m_captures.load(); }
    int tickCount() const { return m_ticks.load(); }
    int requestCount() const { return m_captureRequests.load(); }
    // Taken over from the other canvas's thread (the elapsed time and the counts).
    void takeTimingFrom(const ZvWebThread &other);

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return frontTexture() != nullptr; }

private:
    void resetCounts();
    void captureOnce();

    std::weak_ptr<ZvWebElement> m_element;
    ZvWindowCaptureD3D m_capturer;
    mutable std::mutex m_windowMutex; // the window
    std::shared_ptr<ZvCaptureWindow> m_window;
    std::atomic<int> m_captures{0};
    std::atomic<int> m_ticks{0};
    std::atomic<int> m_captureRequests{0};
    int m_served = 0;             // worker only
    std::atomic<uint64_t> m_requestedPicture{0}; // written under the timing mutex
    int64_t m_lastRequestUs = 0;  // under the timing mutex
    bool m_anyRequest = false;    // under the timing mutex
};
