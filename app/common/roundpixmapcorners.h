#pragma once

class QPixmap;

// Replaces the pixmap by a copy of the same size whose corners outside a rounded
// rectangle of that radius (pixels) are transparent. A null pixmap stays null.
void roundPixmapCorners(QPixmap &pixmap, int radius);
