#pragma once

#include "zvrender/foundation/monotonicclock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;
class ZvCaptureWindow;
class ZvElement;

// Grabs the picture of a web element's page area on the GUI thread (widgets are painted
// only there) and publishes it to the element's capture window: at most once every 16 ms
// by its clock, and only while the element plays on a canvas and the page area is shown.
// It closes the capture window when it goes, so the element's threads never hold a dead
// window. It never grabs inside its own grab, nor while the page area, its window or
// anything inside the area is being painted or waits for its resize, nor once the area
// has left the window it was handed over in.
class ViewGrabber : public QObject
{
    Q_OBJECT
public:
    static constexpr int64_t kIntervalUs = 16000;

    ViewGrabber(QWidget *area, const std::shared_ptr<ZvElement> &element, QObject *parent = nullptr);
    ~ViewGrabber() override;

    std::shared_ptr<ZvCaptureWindow> captureWindow() const { return m_window; }
    // The time the 16 ms are counted in (the steady clock unless a test moves one).
    void setClock(std::shared_ptr<const MonotonicClock> clock);
    // Replaces "the element plays" as the condition for grabbing (tests, benchmarks).
    void setWanted(std::function<bool()> wanted);
    // One look: grabs and publishes when wanted and due. True when it grabbed.
    bool poll();
    int grabCount() const { return m_grabs; }

private:
    bool isFullyShown() const;

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_top;
    std::weak_ptr<ZvElement> m_element;
    std::shared_ptr<ZvCaptureWindow> m_window;
    std::shared_ptr<const MonotonicClock> m_clock = MonotonicClock::steady();
    std::function<bool()> m_wanted;
    QTimer m_timer;
    int64_t m_lastGrabUs = 0;
    bool m_grabbed = false;
    bool m_grabbing = false;
    int m_grabs = 0;
};
