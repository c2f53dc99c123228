/*
 * Draws the bar of a progress row and turns mouse drags on it into seeks. A 16 ms timer copies
 * name, position and play state from the element, moves the bar end and signals what changed.
 * Pressing or dragging stops that timer, so the poll does not pull the handle back from under the
 * mouse; the release sends the seek and starts the timer again. Positions are in milliseconds,
 * while m_barEnd is in pixels and so must follow each change of width.
 */
#include "app/programeditor/progressbarpainter.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/programeditor/progressbarlist.h"

#include "net/zonemessages.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

ProgressbarPainter::ProgressbarPainter(ProgressbarList *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner), m_sink(&ZoneCommandSink::commandClient())
{
    // With tracking on, moves arrive without a pressed button too, which the hover tool tip needs.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::ClickFocus);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &ProgressbarPainter::updatePainterProgressBars);
    m_timer.start();
}

ProgressbarPainter::~ProgressbarPainter()
{
    m_timer.stop();
}

// An element without a thumbnail leaves the present picture as it is. The path is kept even when
// loading fails, so the poll, which loads only while the path is empty, does not try again on each
// tick.
void ProgressbarPainter::loadThumbnail(const std::shared_ptr<ZvElement> &element)
{
    if (!element || element->thumb().empty()) return;
    m_thumbnailPath = QString::fromStdWString(element->thumb());
    m_thumbnail.load(m_thumbnailPath);
    update();
}

// Negative times count as 0. For example, 3723004 ms gives 01:02:03:004.
QString ProgressbarPainter::formatTime(int ms)
{
    ms = std::max(ms, 0);
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg((ms % 3600000) / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms % 60000) / 1000, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void ProgressbarPainter::setRowToolTip(const QString &rowName, const QString &durationText, const QString &loop)
{
    if (subRow)
        setToolTip(lanStr("Pos: %1\nName: %2\nDuration: %3").arg(formatTime(m_position), rowName, durationText));
    else
        setToolTip(lanStr("Pos: %1\nName: %2\nDuration: %3\nLoop: %4")
                       .arg(formatTime(m_position), rowName, durationText, loop));
}

void ProgressbarPainter::stopRefresh()
{
    m_timer.stop();
    // A mouse release can start the timer again; with the connection cut, its ticks no longer
    // poll.
    disconnect(&m_timer, nullptr, this, nullptr);
}

void ProgressbarPainter::sendSeek(int position, int index)
{
    if (m_zone) m_sink->sendCommand(buildSeekZoneMessage(m_zone, position, index));
}

// The limits belong to the upper colour: 140 of 200 pixels is a share of 0.7 and already orange,
// and 0.9 is already red.
QColor ProgressbarPainter::fillColour(double share)
{
    if (share < 0.7) return QColor(50, 205, 50, 128);
    if (share < 0.9) return QColor(255, 165, 0, 128);
    return QColor(255, 0, 0, 128);
}

void ProgressbarPainter::updatePainterProgressBars()
{
    if (!m_zone || !m_element) return;
    const int canvas = m_zone->canvasType.load();
    name = QString::fromStdWString(m_element->getName());
    if (m_thumbnailPath.isEmpty() && !m_element->thumb().empty()) loadThumbnail(m_element);
    if (subRow) {
        const int duration = m_element->getDuration(canvas);
        // Without a duration there is nothing to divide by, so the last position and bar end stay.
        // Otherwise 30000 of 120000 ms in a row 400 pixels wide ends the bar at 100.
        if (duration > 0) {
            m_position = m_element->getPosition(canvas);
            m_barEnd = double(m_position) / duration * width();
        }
    } else {
        m_position = m_element->getPosition(canvas);
        m_duration = m_element->getDuration(canvas);
        loopText = m_zone->getPlayMode() != 0 ? lanStr("No") : lanStr("Yes");
        const auto scheme = m_scheme.lock();
        m_canvas = scheme ? (canvas != 0 ? scheme->preCanvas : scheme->realCanvas) : nullptr;
        // Without a canvas the tick ends here, so the number, the play state and the repaint are
        // left out as well.
        if (!m_canvas) return;
        const auto scene = m_canvas->getScene();
        // The scene's selection overrules whatever highlight() or the focus handlers set, at the
        // latest on the next tick.
        highlighted = scene && scene->getSelectedZone() == m_zone;
        if (m_duration > 0) m_barEnd = double(m_position) / m_duration * width();
        const QString order = QString::number(m_zone->getOrder());
        if (order != numberText) {
            numberText = order;
            emit numberChanged(order);
        }
    }
    // A header row does not report its play state from here.
    if (!header) {
        const bool now = m_element->isPlaying(canvas);
        if (now != playing) {
            playing = now;
            emit playStatusChanged(now);
        }
    }
    update();
}

// In a row 32 pixels high the band starts at 23.04, so y = 24 seeks and y = 23 does not. The main
// row accepts any y.
bool ProgressbarPainter::inSeekBand(int y) const
{
    return mainRow || (y >= 0.72 * height() && y <= height());
}

int ProgressbarPainter::positionAt(int x) const
{
    const int w = width();
    // A bar one pixel wide has no scale: its only position is the start.
    if (w <= 1 || m_duration < 1) return 0;
    // Dividing by w - 1 lets the last pixel reach the full duration: with 401 pixels and 120000
    // ms, x = 100 gives 30000 and x = 400 gives 120000. The product needs 64 bits, as 400 pixels
    // times a two-hour duration exceeds an int. The clamp matters because a drag can leave the row
    // on either side.
    const qint64 p = qint64(x) * m_duration / qint64(w - 1);
    return int(std::clamp<qint64>(p, 0, m_duration));
}

void ProgressbarPainter::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    const int hover = positionAt(x);
    QString tip = lanStr("Pos") + QStringLiteral(": %1\n").arg(formatTime(hover)) + lanStr("Name") +
                  QStringLiteral(": %1\n").arg(name) + lanStr("Duration");
    if (subRow)
        tip += QStringLiteral(": %1").arg(formatTime(m_duration));
    else
        tip += QStringLiteral(": %1\n").arg(formatTime(m_duration)) + lanStr("Loop") + QStringLiteral(": %1").arg(loopText);
    setToolTip(tip);
    if (rect().contains(event->pos()))
        QToolTip::showText(event->globalPos(), tip, this);
    else
        QToolTip::hideText();
    // A drag only moves the handle and the shown position; the zone hears of it in
    // mouseReleaseEvent.
    if ((event->buttons() & Qt::LeftButton) && seekable) {
        m_timer.stop();
        if (inSeekBand(y)) {
            m_barEnd = x;
            m_position = hover;
        }
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ProgressbarPainter::mousePressEvent(QMouseEvent *event)
{
    if (!m_zone) return;
    if (event->button() == Qt::LeftButton && seekable) {
        if (inSeekBand(event->pos().y())) m_timer.stop();
        update();
    }
    // The base class ignores the event, which lets the click travel on to the parent widgets.
    QWidget::mousePressEvent(event);
}

void ProgressbarPainter::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_zone) return;
    if (event->button() == Qt::LeftButton && seekable) {
        const int p = positionAt(event->pos().x());
        if (inSeekBand(event->pos().y())) {
            const bool collection = m_element && m_element->getType() == ZV_ELEMENT_COLLECTION;
            const auto parent = m_zone->getElement();
            // A play list's item row holds the item, not the collection, so the zone's own element
            // has to be checked too.
            const bool parentCollection = parent && parent->getType() == ZV_ELEMENT_COLLECTION;
            if (parentCollection || collection) {
                // Within a play list, a header seeks with index -1 and an item row with its own
                // index. Rows with both flags or neither send nothing.
                if (header && !subRow) {
                    m_zone->postSeekEvent(p, -1);
                    sendSeek(p, -1);
                } else if (subRow && !header) {
                    m_zone->postSeekEvent(p, m_itemIndex);
                    sendSeek(p, m_itemIndex);
                }
            } else {
                m_zone->postSeekEvent(p, -1);
                sendSeek(p, -1);
            }
            // A drag seeks at every step: the debug log keeps the trace, not the terminal.
            if (mainRow) WriteDebugLog("seekPosition:!!! " + formatTime(p).toStdString());
        }
        // The timer restarts even when the release misses the band, since a drag may have stopped
        // it. The single shot polls once control is back in the event loop, without waiting for
        // the first tick.
        m_timer.start(16);
        QTimer::singleShot(0, this, &ProgressbarPainter::updatePainterProgressBars);
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void ProgressbarPainter::focusInEvent(QFocusEvent *event)
{
    highlighted = true;
    update();
    QWidget::focusInEvent(event);
}

void ProgressbarPainter::focusOutEvent(QFocusEvent *event)
{
    highlighted = false;
    update();
    QWidget::focusOutEvent(event);
}

void ProgressbarPainter::resizeEvent(QResizeEvent *event)
{
    const int oldWidth = event->oldSize().width();
    const int newWidth = event->size().width();
    // Scaling keeps the bar's share of the width until the next poll: 100 of 400 pixels becomes
    // 150 of 600. The first resize has no valid old width and is skipped.
    if (oldWidth > 0 && newWidth > 0) m_barEnd = m_barEnd / oldWidth * newWidth;
    update();
    QWidget::resizeEvent(event);
}

void ProgressbarPainter::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setViewport(0, 0, w, h);
    painter.setWindow(0, 0, w, h);
    const bool light = currentStyleName() == QLatin1String("Light");
    painter.setPen(QPen(light ? Qt::black : Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    if (highlighted && !subRow) painter.fillRect(rect(), light ? QColor(201, 222, 245, 128) : QColor(104, 167, 243, 255));
    QFont f = font();
    if (mainRow) f.setWeight(75);
    painter.setFont(f);
    // Texts are measured in the font they are drawn in (the main row's is bold). The
    // position stands at 70 % of the width, or as far left as it must to end inside the row.
    const QFontMetrics metrics(f);
    const QString positionText = formatTime(m_position);
    const int positionX = std::max(0, std::min(int(0.7 * w), w - metrics.horizontalAdvance(positionText) - 2));
    painter.drawText(positionX, int(0.6 * h), positionText);
    if (!m_thumbnail.isNull())
        painter.drawPixmap(0, 0, m_thumbnail.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The name ends a blank before the position: elided to 150 pixels, or to less where
    // the row is narrow.
    const int room = positionX - 75 - metrics.horizontalAdvance(QLatin1Char(' '));
    QString shown = name;
    // With 300 pixels of room, a name 200 wide is drawn whole, while one 400 wide is cut to 150.
    if (metrics.horizontalAdvance(shown) > room) shown = metrics.elidedText(shown, Qt::ElideRight, std::min(150, room));
    if (room > 0) painter.drawText(75, int(0.6 * h), shown);
    // Track and fill use the same top and height: in a row 32 pixels high they start at 23 and are
    // 9 high, which reaches the bottom edge.
    painter.fillRect(QRect(0, int(0.72 * h), w, int(0.3 * h)), QColor(160, 160, 164, 128));
    if (m_barEnd > 0) {
        painter.fillRect(QRect(0, int(0.72 * h), int(m_barEnd), int(0.3 * h)), fillColour(w > 0 ? m_barEnd / w : 0));
        // On a seekable main row the handle spans the full height, matching the area that accepts
        // a seek.
        if (seekable && mainRow)
            painter.fillRect(QRect(int(m_barEnd), 0, 5, h), Qt::white);
        else
            painter.fillRect(QRect(int(m_barEnd), int(0.7 * h), 5, int(0.4 * h)), Qt::white);
    }
}
