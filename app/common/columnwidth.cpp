#include "app/common/columnwidth.h"

#include <QWidget>

#include <algorithm>

void fitColumnWidth(std::initializer_list<QWidget *> widgets, int formWidth)
{
    int width = formWidth;
    for (QWidget *widget : widgets) {
        if (!widget) continue;
        // The size hint holds the text in the widget's font and the style's padding.
        widget->ensurePolished();
        width = std::max(width, widget->sizeHint().width());
    }
    for (QWidget *widget : widgets)
        if (widget) widget->setFixedWidth(width);
}
