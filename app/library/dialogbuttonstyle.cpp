/*
 * Composes style sheet text for dialog buttons and their frame and applies it for the current
 * theme. The sheets are fixed strings, so after a theme change applyDialogButtonTheme has to be
 * called again.
 */
#include "app/library/dialogbuttonstyle.h"

#include "app/common/stylename.h"

#include <QPushButton>

QString dialogButtonStyle(bool light)
{
    const QString normal = light ? QStringLiteral("background-color:#FFFFFF !important; border:3px solid #E5E5E8 "
                                                  "!important; color:black !important;")
                                 : QStringLiteral("background-color:#181C26 !important; border:3px solid #333C46 "
                                                  "!important; color:white !important;");
    const QString shape = QStringLiteral(" border-radius:3px !important; font-size:17px !important;");
    // The shape is repeated in the hover rule, so radius and font size hold in both states. The
    // disabled rule changes just the text colour.
    return QStringLiteral("QPushButton{") + normal + shape + "}" +
           QStringLiteral("QPushButton:hover{background-color:#2075DB !important; border:3px solid #2075DB "
                          "!important; color:white !important;") +
           shape + "}" + QStringLiteral("QPushButton:disabled{color:#999999 !important;}");
}

QString borderContainerStyle()
{
    return QStringLiteral("QWidget#borderContainer{border:1px solid #3B69A1 !important;}");
}

void applyDialogButtonTheme(QWidget *container, std::initializer_list<QPushButton *> buttons)
{
    const bool light = currentStyleName() == QLatin1String("Light");
    // Null buttons are skipped, and a null container still lets the buttons be styled.
    for (QPushButton *button : buttons)
        if (button) button->setStyleSheet(dialogButtonStyle(light));
    if (!container) return;
    // The frame's selector looks for this very name, which keeps the border off child widgets with
    // other names.
    container->setObjectName(QStringLiteral("borderContainer"));
    container->setStyleSheet(light ? QString() : borderContainerStyle());
}
