/*
 * Shows modal message boxes whose text and buttons carry the program's own style sheets. The
 * static calls build a box on the stack, run it and turn the outcome into a standard button or a
 * position among custom texts. Both constructors style the buttons that exist at that moment, and
 * the show event styles them again, which is how buttons added in between get the same look.
 */
#include "app/common/zvmessagebox.h"

#include <QPushButton>

#include <algorithm>

const char *const ZvMessageBox::labelRule = "QMessageBox QLabel {    text-align: center;    font-size: 16px;}";
const char *const ZvMessageBox::buttonRule =
    "QPushButton {    border: 1px solid #5B5F69;    padding: 2px 8px;    text-align: center;    text-decoration: none;"
    "    font-size: 14px;    margin: 10px 5px;    min-width: 80px;}QPushButton:hover {    border: 2px solid #3972B8;}"
    "QPushButton:pressed {    border: 2px solid #2C5A8F;}";

ZvMessageBox::ZvMessageBox(QWidget *parent) : QMessageBox(parent)
{
    setStyleSheet(QLatin1String(labelRule));
    applyButtonStyles();
}

ZvMessageBox::ZvMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                           QWidget *parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    setStyleSheet(QLatin1String(labelRule));
    // The base constructor has already made the standard buttons, so they can be found and styled
    // here.
    applyButtonStyles();
}

ZvMessageBox::~ZvMessageBox() = default;

// Can run repeatedly: it sets the same sheet and works out the width afresh from the button's
// present text and icon.
void ZvMessageBox::applyButtonStyles()
{
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setStyleSheet(QLatin1String(buttonRule));
        // At least 80 wide, and as wide as the rule's padding and margins with the icon and
        // text need: the box lays its buttons out by their minimum widths, and "Cancel" with
        // its icon was cut at 80.
        button->ensurePolished();
        // A hint of 64 gives 80, a hint of 97 gives 97.
        button->setMinimumWidth(std::max(80, button->sizeHint().width()));
    }
}

void ZvMessageBox::showEvent(QShowEvent *event)
{
    // Must come before the base handler, which fits the box to its content and needs the final
    // button widths.
    applyButtonStyles();
    QMessageBox::showEvent(event);
}

QMessageBox::StandardButton ZvMessageBox::runStandard(QWidget *parent, Icon icon, const QString &title,
                                                      const QString &text, StandardButtons buttons,
                                                      StandardButton defaultButton)
{
    ZvMessageBox box(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (defaultButton != NoButton) box.setDefaultButton(defaultButton);
    // The box holds standard buttons alone, so the number from exec is one of their values. With
    // Yes | No, Escape comes back as No.
    return StandardButton(box.exec());
}

// This and the three calls below hide QMessageBox's static functions of the same names, so a call
// through ZvMessageBox gets the styled box.
QMessageBox::StandardButton ZvMessageBox::critical(QWidget *parent, const QString &title, const QString &text,
                                                   StandardButtons buttons, StandardButton defaultButton)
{
    return runStandard(parent, Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ZvMessageBox::information(QWidget *parent, const QString &title, const QString &text,
                                                      StandardButtons buttons, StandardButton defaultButton)
{
    return runStandard(parent, Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ZvMessageBox::question(QWidget *parent, const QString &title, const QString &text,
                                                   StandardButtons buttons, StandardButton defaultButton)
{
    return runStandard(parent, Question, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton ZvMessageBox::warning(QWidget *parent, const QString &title, const QString &text,
                                                  StandardButtons buttons, StandardButton defaultButton)
{
    return runStandard(parent, Warning, title, text, buttons, defaultButton);
}

// Two numberings are in play: defaultIndex and escapeIndex count the texts, the result counts the
// added buttons. With "Save", "" and "Cancel", Cancel is escapeIndex 2, but a click on it returns
// 1.
int ZvMessageBox::showWithButtons(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                  const QString &first, const QString &second, const QString &third,
                                  int defaultIndex, int escapeIndex)
{
    ZvMessageBox box(icon, title, text, NoButton, parent);
    QPushButton *byText[3] = {nullptr, nullptr, nullptr};
    QList<QPushButton *> added;
    const QString texts[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (texts[i].isEmpty()) continue;
        byText[i] = box.addButton(texts[i], ActionRole);
        added.append(byText[i]);
    }
    // An index out of range, or one that names an empty text, is ignored.
    if (defaultIndex >= 0 && defaultIndex < 3 && byText[defaultIndex]) box.setDefaultButton(byText[defaultIndex]);
    if (escapeIndex >= 0 && escapeIndex < 3 && byText[escapeIndex]) box.setEscapeButton(byText[escapeIndex]);
    box.exec();
    // A null or foreign button is not in the list and gives -1. If all three texts are empty, the
    // OK button that QMessageBox adds itself also ends here as -1.
    return added.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
}

int ZvMessageBox::informationWithButtons(QWidget *parent, const QString &title, const QString &text,
                                         const QString &first, const QString &second, const QString &third,
                                         int defaultIndex, int escapeIndex)
{
    return showWithButtons(parent, Information, title, text, first, second, third, defaultIndex, escapeIndex);
}

int ZvMessageBox::warningWithButtons(QWidget *parent, const QString &title, const QString &text,
                                     const QString &first, const QString &second, const QString &third,
                                     int defaultIndex, int escapeIndex)
{
    return showWithButtons(parent, Warning, title, text, first, second, third, defaultIndex, escapeIndex);
}
