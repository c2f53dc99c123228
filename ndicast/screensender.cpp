#include "screensender.h"

#include "ndiruntime.h"
#include "screencapture.h"

#include "platform/ndi/ndisender.h"

#include <QElapsedTimer>
#include <QImage>

#include <chrono>
#include <limits>
#include <thread>

ScreenSender::ScreenSender(QObject *parent) : QThread(parent), m_capture(std::make_unique<ScreenCapture>()) {}

ScreenSender::~ScreenSender()
{
    stopSending();
    m_capture->releaseResources();
    m_capture.reset();
}

int ScreenSender::frameIntervalMs(const QSize &size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels < 3686400) return 33;
    if (pixels < 8294400) return 40;
    return 50;
}

QString ScreenSender::sourceNameFor(int index)
{
    return QStringLiteral("Screen") + QString::number(index + 1);
}

void ScreenSender::setScreenIndex(int index)
{
    QMutexLocker lock(&m_mutex);
    m_screenIndex.store(index);
    m_capture->releaseResources();
}

void ScreenSender::startSending()
{
    if (m_running.load()) return;
    if (!NdiRuntime::isInitialized() && !NdiRuntime::initialize()) {
        qWarning("Failed to initialize NDI before starting sender");
        return;
    }
    // A thread that ended on its own is collected first.
    wait();
    // Qt's screens belong to the GUI thread: their geometry and X screens are taken here.
    const QList<ScreenCapture::Area> areas = ScreenCapture::areasOfScreens();
    m_screens.clear();
    for (const ScreenCapture::Area &area : areas) m_screens.append(area.rect);
    m_capture->setScreens(areas);
    m_captureFailing.store(false);
    m_fps.store(0.0);
    m_running.store(true);
    start(QThread::InheritPriority);
}

void ScreenSender::stopSending()
{
    if (!m_running.load() && !isRunning()) return;
    m_running.store(false);
    // The loop sees the flag within one frame; it is never terminated by force, which
    // could leave a lock held or the NDI sender half-destroyed.
    wait();
}

bool ScreenSender::createNdiSender(int screenIndex)
{
    ndi::SenderSettings settings;
    settings.name = sourceNameFor(screenIndex).toStdString();
    settings.clockVideo = true;
    settings.clockAudio = false;
    m_ndi = ndi::Sender::create(settings);
    if (!m_ndi) {
        qWarning("Failed to create NDI sender");
        return false;
    }
    return true;
}

bool ScreenSender::sendFrame()
{
    if (!m_capture) {
        qWarning("ScreenCapture is null");
        return false;
    }
    const QImage picture = m_capture->captureScreen(m_indexInUse, m_scale);
    if (picture.isNull()) {
        qWarning("Failed to capture screen");
        return false;
    }
    if (!m_ndi) {
        qWarning("NDI sender is null");
        return false;
    }
    ndi::VideoFrame frame;
    frame.xres = picture.width();
    frame.yres = picture.height();
    frame.fourCC = ndi::kFourCCBGRA;
    frame.frameRateN = 60000;
    frame.frameRateD = 1000;
    frame.pictureAspectRatio = float(picture.width()) / float(picture.height());
    frame.progressive = true;
    frame.timecode = std::numeric_limits<int64_t>::max();
    frame.data = picture.constBits();
    frame.lineStride = int(picture.bytesPerLine());
    frame.timestamp = 0;
    m_ndi->sendVideo(frame);
    return true;
}

void ScreenSender::run()
{
    {
        QMutexLocker lock(&m_mutex);
        m_indexInUse = m_screenIndex.load();
    }
    if (!createNdiSender(m_indexInUse)) {
        m_running.store(false);
        return;
    }
    m_frameCounter = 0;
    QElapsedTimer measure;
    measure.start();
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    const QList<QRect> screens = m_screens;
    const auto sizeOf = [&](int index) {
        return index >= 0 && index < screens.size() ? screens.at(index).size() : QSize(1920, 1080);
    };
    int interval = frameIntervalMs(sizeOf(m_indexInUse));

    while (m_running.load()) {
        {
            QMutexLocker lock(&m_mutex);
            const int wanted = m_screenIndex.load();
            if (wanted != m_indexInUse) {
                m_indexInUse = wanted;
                if (wanted >= 0 && wanted < screens.size()) interval = frameIntervalMs(sizeOf(wanted));
                due = Clock::now();
                m_capture->releaseResources();
                m_ndi.reset();
                if (!createNdiSender(wanted)) {
                    qWarning("Failed to recreate NDI sender after screen change");
                    m_running.store(false);
                    break;
                }
                emit screenChanged(wanted);
            }
        }
        // The rate counts frames that went out: a capture that fails at full pace must not
        // look like a screen being sent.
        const bool sent = sendFrame();
        m_captureFailing.store(!sent);
        if (sent) ++m_frameCounter;
        if (measure.elapsed() >= 1000) {
            const double fps = m_frameCounter * 1000.0 / double(measure.elapsed());
            m_fps.store(fps);
            m_lastFrameCount.store(m_frameCounter);
            emit fpsUpdated(fps);
            emit frameCountUpdated(m_frameCounter);
            m_frameCounter = 0;
            measure.restart();
        }
        // Frames start on fixed deadlines: sleeping the interval minus the time a frame
        // took lost each sleep's rounding and late wake-up, about one frame a second at
        // 33 ms. A frame more than an interval late restarts the schedule instead of
        // hurrying the ones after it.
        const std::chrono::milliseconds period(interval);
        due += period;
        const Clock::time_point now = Clock::now();
        if (now - due > period) due = now;
        else if (due > now) std::this_thread::sleep_until(due);
    }
    m_ndi.reset();
}
