#pragma once

// What a person sees wrong in the texts of a window: a text cut by its widget or by the
// panel around it, elided ("…") where the whole text was meant to show, drawn over another text,
// or, in the English interface, written in Chinese, Korean or Japanese characters.
// Every visible label, button, check box, tab, group box title, header section, table
// cell, combo box and spin box text of the window is measured with the font it is drawn
// in against the rectangle its style draws it in.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace textfit {

struct Finding
{
    enum Kind { Cut, Elided, Overlap, Foreign, Uncatalogued };
    Kind kind;
    QString where;  // the widget's object path in its window
    QString text;
    QString detail; // what it needs against what it has, or the other text
};

struct Rules
{
    // A text in CJK characters is a finding unless it is one of dataTexts.
    bool englishOnly = false;
    // Texts that are the user's or the project's data (names the user typed, names a
    // project stores), shown as they are in every language.
    QStringList dataTexts;
    // Widgets that elide their text on purpose: their object names, or the class of the
    // widget that holds them.
    QStringList elidingObjects;
};

QList<Finding> check(QWidget *window, const Rules &rules);
// The same for an open pop-up menu and its entries.
QList<Finding> checkMenu(QWidget *menu, const Rules &rules);

// One line per finding, for a test's failure message.
QString describe(const QList<Finding> &findings);

// Whether text holds a character of a CJK script (Han, kana, Hangul, full-width forms).
bool hasCjk(const QString &text);

// Saves the window's picture under <build>/test-output/<folder>/<name>.png; the path.
QString saveShot(QWidget *window, const QString &folder, const QString &name);

} // namespace textfit
