#pragma once

#include "zvrender/foundation/relaxedatomic.h"
#include "zvrender/foundation/workerthread.h"

#include <QSize>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class IdleFrameGate;
class QWindow;
class ZvCanvas;
class ZvD3DData;

// The base of every surface the show is drawn on: a widget with a native OpenGL window of
// its own, into which one render loop presents directly, past Qt's backing store. A host
// calls onFirstShow once the widget is visible (the first call starts drawing) and
// StopDraw before hiding or closing it; StopDraw returns once the loop has returned, and
// StartDraw may start it again with the render data kept. The base keeps whether drawing
// is started (running, which the loop also reads): both calls may come at any time and
// do nothing when there is nothing to do; a subclass adds its own steps in the hooks
// around them.
//
// Threads: the GUI thread constructs, shows, starts, stops and destroys; renderLoop runs
// on a thread of its own (not the global pool, which is kept for short tasks). What the
// loop reads while the GUI thread writes it (the flags, the widget's size, the display's
// refresh rate, the native window) is atomic; the join in stopping orders the rest.
//
// Lock order: the render worker's control mutex before its state mutex (workerthread.h);
// the loop itself holds neither while it draws.
class D3DRenderBase : public QWidget
{
    Q_OBJECT

public:
    explicit D3DRenderBase(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // Stops a loop that still runs before anything is freed; subclasses stop theirs
    // first when their loop uses their own members.
    ~D3DRenderBase() override;

    // The first call marks the widget inited and starts drawing.
    virtual void onFirstShow();
    virtual void renderLoop() = 0;
    // Starts the loop unless drawing is started or beginDraw refuses.
    virtual void StartDraw();
    // Stops started drawing and returns once the loop has returned.
    void StopDraw();

    // Qt never paints these widgets: the loop presents into the window.
    QPaintEngine *paintEngine() const override { return nullptr; }

    bool isInited() const { return inited; }
    bool isRunning() const { return running; }
    // Whether a render loop is running (it may have been asked to stop).
    bool isDrawing() const { return m_loopAlive; }
    // Frames drawn since construction (for hosts' status displays and tests); each is
    // presented unless the window was not shown then.
    long long framesPresented() const { return m_framesPresented.load(std::memory_order_relaxed); }
    // Called on the render thread with the time of every presented frame (for
    // measurements); set only while no loop runs.
    using FrameObserver = std::function<void(std::chrono::steady_clock::time_point)>;
    void setFrameObserver(FrameObserver observer) { m_frameObserver = std::move(observer); }
    // Times a device could not be made.
    int deviceFailures() const { return m_deviceFailures.load(std::memory_order_relaxed); }
    // The render data while no loop runs (empty before the first run or after a failure).
    std::shared_ptr<ZvD3DData> renderData() const;

signals:
    // The loop could not make its device: the widget stays black until the host's next
    // onFirstShow tries again. Emitted from the render thread.
    void deviceFailed();

protected:
    void showEvent(QShowEvent *event) override;
    // Keeps whether the native window is shown (its expose events) for the loop's device.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Only records the size for the render loop, which re-lays out by itself.
    void resizeEvent(QResizeEvent *event) override;

    // The native window must be an OpenGL surface before the windowing system makes it;
    // changing a widget's window flags may give it a new window, so subclasses call this
    // again after setWindowFlags.
    void prepareNativeWindow();

    // A subclass's steps around starting and stopping, on the GUI thread. beginDraw binds
    // what the loop draws; false leaves the widget stopped (black). drawStarted follows a
    // loop that started; endingDraw comes before started drawing is asked to stop, and
    // drawEnded once the loop has returned (the device is then this thread's).
    virtual bool beginDraw() { return true; }
    virtual void drawStarted() {}
    virtual void endingDraw() {}
    virtual void drawEnded() {}
    // Whether the device waits for the windowing system to show the window (its expose,
    // which the GUI thread handles) before it presents or measures the blank. A window
    // meant to be drawn while the GUI thread is busy says no.
    virtual bool presentsOnlyOnceShown() const { return true; }
    // After the loop has returned: one black frame into the window; false without a device.
    bool presentBlackFrame();

    // Starts renderLoop on the render thread (false when a loop is still alive).
    bool startRenderTask();
    // Asks the loop's sleeps to end and waits until the loop has returned.
    void waitRenderTask();

    // Render data creation, on the render thread: a device on the native window at the
    // widget's size (with the configured adapter, or the default one). On failure the
    // data is freed and inited and running are cleared; the caller returns.
    bool createRenderData(bool configuredAdapter = true);
    // One presented frame more.
    void countFrame()
    {
        m_framesPresented.fetch_add(1, std::memory_order_relaxed);
        if (m_frameObserver) m_frameObserver(std::chrono::steady_clock::now());
    }

    // On the render thread: sleeps until then, or less when the loop is asked to stop.
    // False when it was asked to stop.
    bool sleepUntil(std::chrono::steady_clock::time_point then);
    bool sleepFor(std::chrono::milliseconds duration);
    // On the render thread, for a loop whose picture stands still: sleeps until a picture
    // change counted after seen (PictureChanges), kStillLook, or a stop. False when it
    // was asked to stop.
    bool sleepWhileStill(uint64_t seen);

    // How often a still loop looks at what the count of picture changes does not cover:
    // its own view state, and whether something on it began to play. Counted changes
    // wake it at once.
    static constexpr std::chrono::milliseconds kStillLook{100};

    // The keep-alive of a canvas whose picture stands still (IdleFrameGate): a change the
    // loop's look does not count shows at the latest this much later.
    static constexpr std::chrono::milliseconds kKeepAlive{3000};
    // On the render thread: whether this frame must be drawn. moving: something on it
    // plays; view: the loop's own state that its picture depends on, hashed. The look
    // holds the widget's size and the count of picture changes (PictureChanges), read
    // before the frame is drawn so that a change while it draws brings the next one.
    bool frameDue(IdleFrameGate &gate, bool moving, uint64_t view, int digits = -1) const;

    // Width and height are stored together: a loop that read them one after the other
    // could take a new width with the old height and keep that torn size for good.
    QSize widgetSize() const;
    int widgetWidth() const { return widgetSize().width(); }
    int widgetHeight() const { return widgetSize().height(); }

    std::shared_ptr<ZvCanvas> m_Canvas;
    std::shared_ptr<ZvCanvas> m_StatusCanvas;
    RelaxedAtomic<bool> inited{false};
    RelaxedAtomic<bool> running{false};
    std::shared_ptr<ZvD3DData> m_RenderData; // the render thread's while a loop runs
    std::atomic<QWindow *> nativeWindow{nullptr};
    bool overlaysLoaded = false;

private:
    WorkerThread<> m_renderThread{"render loop"};
    void storeSize(const QSize &size);

    std::atomic<quint64> m_size{0}; // width in the high half, height in the low
    RelaxedAtomic<double> m_refreshHz{60.0};
    std::atomic<bool> m_loopAlive{false};
    std::atomic<long long> m_framesPresented{0};
    std::atomic<int> m_deviceFailures{0};
    FrameObserver m_frameObserver;
    // Whether the windowing system shows the native window now; written on the GUI
    // thread, read by the device's presents on the render thread. Shared with the device,
    // which may outlive a loop.
    std::shared_ptr<std::atomic<bool>> m_exposed = std::make_shared<std::atomic<bool>>(false);
};
