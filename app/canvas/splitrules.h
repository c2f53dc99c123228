#pragma once

#include <QString>

class QWidget;
class ZvDisplay;

// The limits every split of a display into screens keeps, wherever it is asked for: at
// most 1024 cells, no more rows than the display is high, no more columns than it is
// wide, and sizes of at least one unit. A refusal is the warning text to show (already
// translated); an empty text allows the split.
namespace splitrules {

constexpr int kMaxCells = 1024;

QString gridRefusal(const ZvDisplay &display, int rows, int columns);
QString sizeRefusal(int width, int height, int count);
// A refusal shown as the warning box of screen management (title "Warning", one "OK").
void showRefusal(QWidget *parent, const QString &text);

} // namespace splitrules
