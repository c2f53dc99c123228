#pragma once

// The element editors with real elements: captions and clocks whose workers run on the
// texture thread, what the X server shows of a preview, and screenshots.

#include "../usetheme.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;
class ZvSubtitleElement;
class ZvTimeElement;

namespace edittest {

// A caption with its text measured, the text in the colour given on a transparent
// background, in force.
std::shared_ptr<ZvSubtitleElement> caption(const std::wstring &text, const QString &colour = "#FF0000");
std::shared_ptr<ZvTimeElement> clockElement();

// What the X server shows of the widget (its screen area).
QImage grabWidget(QWidget *widget);
// Pixels within tolerance of the colour, and their bounding box.
int countColour(const QImage &image, QColor colour, int tolerance, QRect *bounds = nullptr);

QString saveScreenshot(QWidget *widget, const QString &name);

// The backgrounds of buttons as the X server shows them, read in a corner away from their
// pictures. The pointer is moved off them first: a hovered button has a look of its own.
std::vector<QColor> backgroundsOf(const std::vector<QWidget *> &buttons);

} // namespace edittest
