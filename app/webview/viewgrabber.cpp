#include "app/webview/viewgrabber.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/elements/zvcapturewindow.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

ViewGrabber::ViewGrabber(QWidget *area, const std::shared_ptr<ZvElement> &element, QObject *parent)
    : QObject(parent), m_area(area), m_element(element), m_window(std::make_shared<ZvCaptureWindow>())
{
    m_timer.setParent(this);
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ViewGrabber::poll);
    m_timer.start();
}

ViewGrabber::~ViewGrabber()
{
    m_window->close();
}

void ViewGrabber::setClock(std::shared_ptr<const MonotonicClock> clock)
{
    m_clock = clock ? std::move(clock) : MonotonicClock::steady();
}

void ViewGrabber::setWanted(std::function<bool()> wanted)
{
    m_wanted = std::move(wanted);
}

bool ViewGrabber::poll()
{
    if (!m_area) {
        m_window->close();
        return false;
    }
    QWidget *top = m_area->window();
    m_window->setVisible(m_area->isVisible());
    m_window->setMinimised(top && top->isMinimized());
    bool wanted = false;
    if (m_wanted) {
        wanted = m_wanted();
    } else if (const std::shared_ptr<ZvElement> element = m_element.lock()) {
        wanted = element->isPlaying(0) || element->isPlaying(1);
    }
    if (!wanted || !m_area->isVisible() || m_area->width() < 1 || m_area->height() < 1) return false;
    const int64_t now = m_clock->nowUs();
    if (m_grabbed && now - m_lastGrabUs < kIntervalUs) return false;
    m_grabbed = true;
    m_lastGrabUs = now;
    if (!m_window->publish(m_area->grab().toImage())) return false;
    ++m_grabs;
    return true;
}
