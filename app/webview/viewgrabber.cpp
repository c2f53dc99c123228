/*
 * Turns a widget area into a stream of pictures for a capture window. A timer calls poll(), which
 * first passes on the area's visible and minimised state, then checks demand, paint state and
 * elapsed time before it grabs and publishes. The area, its window and the element are held
 * weakly, so each may go before the grabber does.
 */
#include "app/webview/viewgrabber.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/elements/zvcapturewindow.h"

#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

ViewGrabber::ViewGrabber(QWidget *area, const std::shared_ptr<ZvElement> &element, QObject *parent)
    : QObject(parent), m_area(area), m_top(area ? area->window() : nullptr), m_element(element),
      m_window(std::make_shared<ZvCaptureWindow>())
{
    // As a member the timer is destroyed before the QObject base deletes its children, so having a
    // parent does not delete it twice.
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
    // Null brings back the steady clock, so m_clock always points to one.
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
    if (!wanted || !isFullyShown()) return false;
    const int64_t now = m_clock->nowUs();
    // m_grabbed lets the first grab through whatever the clock reads. After a grab at 100000 us, a
    // poll at 115000 is too early and one at 116000 is due.
    if (m_grabbed && now - m_lastGrabUs < kIntervalUs) return false;
    m_grabbed = true;
    m_lastGrabUs = now;
    QImage picture;
    {
        // The timer comes due in any event loop, also in one that runs inside a grab.
        m_grabbing = true;
        // The guard clears the flag on every way out of the block, even an exception.
        const auto done = qScopeGuard([this] { m_grabbing = false; });
        picture = m_area->grab().toImage();
    }
    // The grab may have run an event loop in which the area was deleted, hence the second check. A
    // picture that is not published still uses up its interval.
    if (!m_area || !m_window->publish(picture)) return false;
    ++m_grabs;
    return true;
}

// Painting the page again while it is being painted (a grab, or the window's own paint,
// that spun an event loop) makes Qt paint into a device whose painter is in use.
bool ViewGrabber::isFullyShown() const
{
    if (m_grabbing || !m_top || m_area->window() != m_top) return false;
    if (!m_area->isVisible() || m_top->isMinimized() || m_area->width() < 1 || m_area->height() < 1) return false;
    for (const QWidget *w : {static_cast<const QWidget *>(m_area.data()), static_cast<const QWidget *>(m_top.data())})
        if (w->testAttribute(Qt::WA_WState_InPaintEvent) || w->testAttribute(Qt::WA_PendingResizeEvent)) return false;
    const QList<QWidget *> inside = m_area->findChildren<QWidget *>();
    return std::none_of(inside.begin(), inside.end(),
                        [](const QWidget *w) { return w->testAttribute(Qt::WA_WState_InPaintEvent); });
}
