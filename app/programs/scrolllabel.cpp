#include "app/programs/scrolllabel.h"

#include <QPainter>
#include <QTimerEvent>

ScrollLabel::ScrollLabel(QWidget *parent) : QWidget(parent) {}

void ScrollLabel::setText(const QString &text)
{
    m_text = text;
    update();
    updateGeometry();
}

QSize ScrollLabel::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, m_text);
}

void ScrollLabel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    ++m_offset;
    if (m_offset >= width()) m_offset = 0;
    scroll(-1, 0);
}

void ScrollLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    if (w <= 0) return;
    for (int x = -m_offset; x < w; x += w)
        painter.drawText(QRect(x, int(height() * 0.18), w, int(height() * 0.75)), Qt::AlignLeft | Qt::AlignVCenter,
                         m_text);
}

void ScrollLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_timerId) m_timerId = startTimer(100, Qt::CoarseTimer);
}

void ScrollLabel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timerId) killTimer(m_timerId);
    m_timerId = 0;
}
