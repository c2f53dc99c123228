/*
 * Draws one 24 by 24 pixel cell and handles its clicks. A left press on a check cell flips
 * checked, asks for a repaint and then emits clicked, so a listener already reads the new state.
 * Corner and header cells ignore presses, and painting tries the corner image, the header number
 * and the check mark in that order. Code that sets checked directly has to call update itself and
 * causes no signal.
 */
#include "app/attributes/soundchannelcell.h"

#include "app/common/stylename.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

SoundChannelCell::SoundChannelCell(QWidget *parent, const QString &cellText, bool header, bool corner)
    : QWidget(parent), isHeader(header), isCorner(corner), text(cellText)
{
    setFixedSize(24, 24);
    setAttribute(Qt::WA_StaticContents);
}

void SoundChannelCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isHeader && !isCorner) {
        checked = !checked;
        update();
        emit clicked();
    }
    QWidget::mousePressEvent(event);
}

namespace {

void drawCentred(QPainter &painter, const QRect &area, const QString &file)
{
    const QPixmap pixmap(file);
    // An image that cannot be loaded leaves the cell with just its background and border.
    if (pixmap.isNull()) return;
    const QPixmap scaled = pixmap.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(area.x() + (area.width() - scaled.width()) / 2,
                       area.y() + (area.height() - scaled.height()) / 2, scaled);
}

} // namespace

void SoundChannelCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(isHeader || isCorner ? "#2D3238" : "#1E2227"));
    painter.setPen(QPen(QColor("#3F4954"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // A one pixel outline reaches one pixel past the given size, so 24 is cut to 23 to keep the
    // right and bottom edges inside the cell.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (isCorner) {
        drawCentred(painter, inner,
                    currentStyleName() == QLatin1String("Dark") ? QStringLiteral(":/resource/Attribute/out_in.png")
                                                                : QStringLiteral(":/resource/Attribute/out_in_light.png"));
    } else if (isHeader && !text.isEmpty()) {
        QFont font = painter.font();
        font.setPointSize(8);
        painter.setFont(font);
        painter.setPen(QColor("#FFFFFF"));
        painter.drawText(rect(), Qt::AlignCenter, text);
    } else if (checked) {
        drawCentred(painter, inner, QStringLiteral(":/resource/zvicon/check.png"));
    }
}
