#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Calls back once a window's first frame after now has been painted: on the first paint
// of any of its widgets, from the event loop once that pass (and with it the window's
// flush) is over. The start-up line that measurements wait for comes then. GUI thread.
class FirstPaintWatch : public QObject
{
    Q_OBJECT

public:
    static void whenPainted(QWidget &window, std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstPaintWatch(QWidget &window, std::function<void()> then);

    QWidget &m_window;
    std::function<void()> m_then;
};
