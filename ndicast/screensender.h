#pragma once

#include <QList>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QThread>

#include <atomic>
#include <memory>

namespace ndi {
class Sender;
}
class ScreenCapture;

// Captures one screen at a pace set by its size and sends every picture as the NDI
// source "ScreenN". The thread alone makes and destroys its NDI sender; a stop is
// cooperative (the loop ends within one frame).
//
// Lock order: the sender's mutex, then the capture's.
class ScreenSender : public QThread
{
    Q_OBJECT

public:
    explicit ScreenSender(QObject *parent = nullptr);
    ~ScreenSender() override;

    void setScreenIndex(int index);
    void startSending();
    void stopSending();
    bool isSending() const { return m_running.load(); }
    double currentFps() const { return m_fps.load(); }
    int lastFrameCount() const { return m_lastFrameCount.load(); }
    // Whether the last frame failed to go out (its capture failed).
    bool isCaptureFailing() const { return m_captureFailing.load(); }

    // The pause between frames for a screen of that size: 33, 40 or 50 ms.
    static int frameIntervalMs(const QSize &size);
    // "Screen1" for index 0.
    static QString sourceNameFor(int index);

signals:
    void fpsUpdated(double fps);
    void frameCountUpdated(int frames);
    void screenChanged(int index);

protected:
    void run() override;

private:
    bool createNdiSender(int screenIndex);
    bool sendFrame();

    std::atomic<bool> m_running{false};
    std::atomic<int> m_screenIndex{0};
    std::atomic<double> m_fps{0.0};
    std::atomic<int> m_lastFrameCount{0};
    std::atomic<bool> m_captureFailing{false};
    const double m_scale = 1.0;
    int m_frameCounter = 0;             // the thread's
    std::unique_ptr<ndi::Sender> m_ndi; // the thread's
    int m_indexInUse = 0;               // the thread's
    QMutex m_mutex;                     // the screen index's writes and the capture's reset
    QList<QRect> m_screens;             // taken at the start, on the caller's thread
    std::unique_ptr<ScreenCapture> m_capture;
};
