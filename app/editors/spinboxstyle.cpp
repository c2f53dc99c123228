/*
 * Builds the style sheet text for the spin box buttons, choosing the arrow pictures by theme name.
 */
#include "app/editors/spinboxstyle.h"

QString spinBoxButtonStyle(const QString &theme)
{
    const QString suffix = theme == QLatin1String("Dark") ? QStringLiteral("dark") : QStringLiteral("light");
    // One arg() call fills both %1 places, since equal markers are replaced together: "Dark" gives
    // spin_up_dark.svg and spin_down_dark.svg.
    return QStringLiteral("QAbstractSpinBox::up-button,QAbstractSpinBox::down-button{subcontrol-origin:border;"
                          "width:14px;border:none;background:transparent;}"
                          "QAbstractSpinBox::up-button{subcontrol-position:top right;}"
                          "QAbstractSpinBox::down-button{subcontrol-position:bottom right;}"
                          "QAbstractSpinBox::up-arrow{image:url(:/resource/zvicon/spin_up_%1.svg);width:8px;height:5px;}"
                          "QAbstractSpinBox::down-arrow{image:url(:/resource/zvicon/spin_down_%1.svg);width:8px;"
                          "height:5px;}")
        .arg(suffix);
}
