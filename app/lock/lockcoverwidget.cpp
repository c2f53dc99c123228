/*
 * Builds a frameless grey window and turns a percentage into its opacity, clamped first, so 130
 * acts as 100 and 50 gives 0.5.
 */
#include "app/lock/lockcoverwidget.h"

#include <algorithm>

lockcoverwidget::lockcoverwidget(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("lockcoverwidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    setStyleSheet(QStringLiteral("background-color: rgba(128,128,128,1);"));
}

void lockcoverwidget::setCoverOpacity(int percent)
{
    setWindowOpacity(std::clamp(percent, 0, 100) / 100.0);
}
