/*
 * Draws the pixmap through an antialiased rounded clip onto a transparent one.
 */
#include "app/common/roundpixmapcorners.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void roundPixmapCorners(QPixmap &pixmap, int radius)
{
    if (pixmap.isNull()) return;
    const QPixmap copy = pixmap;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, copy.width(), copy.height()), radius, radius, Qt::AbsoluteSize);
    QPixmap rounded(copy.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(outline);
    painter.drawPixmap(0, 0, copy);
    // Ends the painting first, so that no painter is active on rounded when it is assigned.
    painter.end();
    pixmap = rounded;
}
