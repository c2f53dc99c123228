#include "app/mainwindow/firstpaintwatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void FirstPaintWatch::whenPainted(QWidget &window, std::function<void()> then)
{
    auto *watch = new FirstPaintWatch(window, std::move(then));
    QCoreApplication::instance()->installEventFilter(watch);
    // A window with nothing left to paint paints once more, later: forced at once, the
    // whole window would be painted again on top of the frame that its open project's
    // changes bring anyway.
    QTimer::singleShot(1000, watch, [&window] { window.update(); });
}

FirstPaintWatch::FirstPaintWatch(QWidget &window, std::function<void()> then)
    : QObject(&window), m_window(window), m_then(std::move(then))
{
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == &m_window) {
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, &m_window, m_then);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
