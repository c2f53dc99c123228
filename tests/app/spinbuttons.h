#pragma once

#include "screenink.h"

#include <QAbstractSpinBox>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <utility>

// Every visible spin box of the window whose up or down button the screen does not show
// whole: a button narrower than 12 px or lower than 8 px in the rectangles the box's own
// style (its style sheet's) draws it in, or no arrow standing out inside its edges on the
// screen;
// one line each, with the rectangles.
inline QStringList spinButtonsNotWhole(QWidget *window)
{
    QStringList found;
    for (QAbstractSpinBox *box : window->findChildren<QAbstractSpinBox *>()) {
        if (!box->isVisible() || box->buttonSymbols() == QAbstractSpinBox::NoButtons) continue;
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.rect = box->rect();
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                             QStyle::SC_SpinBoxDown;
        option.buttonSymbols = box->buttonSymbols();
        option.frame = box->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QImage shown = screenink::grabOnScreen(box, box->rect());
        for (const auto &[control, name] :
             {std::pair{QStyle::SC_SpinBoxUp, "up"}, std::pair{QStyle::SC_SpinBoxDown, "down"}}) {
            const QRect button = box->style()->subControlRect(QStyle::CC_SpinBox, &option, control, box);
            // Inside the button's edges: the arrow, not the outline.
            const screenink::Ink ink = screenink::inkIn(shown, button.adjusted(2, 2, -2, -2));
            if (button.width() < 12 || button.height() < 8 || ink.contrast < 60)
                found << QStringLiteral("%1 %2: %3x%4 at (%5, %6), arrow contrast %7")
                             .arg(box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className())
                                                              : box->objectName(),
                                  QLatin1String(name))
                             .arg(button.width())
                             .arg(button.height())
                             .arg(button.x())
                             .arg(button.y())
                             .arg(ink.contrast);
        }
    }
    return found;
}
