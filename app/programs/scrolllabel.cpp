/*
 * Draws one line of text and, while it is wider than the widget, moves it left by a timer that
 * runs between showEvent and hideEvent. advance moves the offset, paintEvent draws from it, and
 * both take the repeat length from period.
 */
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

int ScrollLabel::period() const
{
    // A name that fits stands still; a longer one comes round again a blank's width
    // after its end, so that every part of it passes by.
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    return textWidth <= width() ? 0 : textWidth + fontMetrics().horizontalAdvance(QStringLiteral("    "));
}

void ScrollLabel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    advance();
}

void ScrollLabel::advance()
{
    const int length = period();
    if (length <= 0) {
        m_offset = 0;
        return;
    }
    ++m_offset;
    // With a length of 130 the offset goes from 129 to 0, where the picture is the same.
    if (m_offset >= length) m_offset = 0;
    scroll(-1, 0);
}

void ScrollLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    if (w <= 0) return;
    const QRect line(0, int(height() * 0.18), w, int(height() * 0.75));
    const int length = period();
    if (length <= 0) {
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_text);
        return;
    }
    // With w 100, length 130 and offset 40, copies start at -40 and 90. Each rectangle is widened
    // to length, or the text would be cut at the widget's width.
    for (int x = -m_offset; x < w; x += length)
        painter.drawText(line.translated(x, 0).adjusted(0, 0, length - w, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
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
