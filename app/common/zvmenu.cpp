#include "app/common/zvmenu.h"

#include "app/common/customiconstyle.h"
#include "app/common/styletable.h"
#include "zvrender/foundation/enginehooks.h"

#include <QAction>
#include <QPixmap>

ZvMenu::ZvMenu(QWidget *parent) : QMenu(parent), m_metrics(font())
{
    applyMenuStyle();
    m_metrics = QFontMetrics(font());
}

ZvMenu::ZvMenu(const QString &title, QWidget *parent) : QMenu(title, parent), m_metrics(font())
{
    applyMenuStyle();
    m_metrics = QFontMetrics(font());
}

ZvMenu::~ZvMenu() = default;

namespace {
// One for every menu, kept to the end of the process: a widget's style must outlive it,
// and the style sheet wraps it in a style of its own.
QStyle *menuIconStyle()
{
    static QStyle *const style = new CustomIconStyle(16);
    return style;
}
} // namespace

void ZvMenu::applyMenuStyle()
{
    m_styleSheet = themeStyleSheet(QStringLiteral("menuStyle"));
    setStyle(menuIconStyle());
    setStyleSheet(m_styleSheet);
}

QString ZvMenu::padText(const QString &text) const
{
    // The fewest spaces that bring the text to the width. Shaping the text again after
    // each space added cost dozens of measurements an entry, in every build of the menus;
    // the count comes from a space's width instead, and measuring corrects its rounding.
    const int wanted = m_widest + 30;
    const int width = m_metrics.horizontalAdvance(text);
    const int space = m_metrics.horizontalAdvance(QLatin1Char(' '));
    if (width >= wanted || space <= 0) return text;
    const auto padded = [&text](int spaces) { return text + QString(spaces, QLatin1Char(' ')); };
    int spaces = (wanted - width + space - 1) / space;
    while (m_metrics.horizontalAdvance(padded(spaces)) < wanted) ++spaces;
    while (spaces > 1 && m_metrics.horizontalAdvance(padded(spaces - 1)) >= wanted) --spaces;
    return padded(spaces);
}

void ZvMenu::noteWidth(const QString &text)
{
    m_widest = std::max(m_widest, m_metrics.horizontalAdvance(text));
}

QAction *ZvMenu::addPaddedAction(const QString &text)
{
    noteWidth(text);
    return addAction(padText(text));
}

QAction *ZvMenu::addCheckableAction(const QString &text, bool checked)
{
    QAction *action = addPaddedAction(text);
    setActionChecked(action, checked);
    return action;
}

void ZvMenu::addExistingAction(QAction *action)
{
    noteWidth(action->text());
    action->setText(padText(action->text()));
    addAction(action);
}

void ZvMenu::addExistingCheckableAction(QAction *action, bool checked)
{
    addExistingAction(action);
    setActionChecked(action, checked);
}

ZvMenu *ZvMenu::addSubMenu(const QString &title)
{
    noteWidth(title);
    auto *sub = new ZvMenu(padText(title), this);
    addMenu(sub);
    return sub;
}

QAction *ZvMenu::addMenuEntry(QMenu *menu)
{
    noteWidth(menu->title());
    menu->setTitle(padText(menu->title()));
    QAction *entry = addMenu(menu);
    menu->setStyleSheet(m_styleSheet);
    return entry;
}

void setActionChecked(QAction *action, bool checked)
{
    if (!action) return;
    action->setCheckable(true);
    action->setChecked(checked);
    const QImage &picture = checked ? checkedMenuIcon : uncheckedMenuIcon;
    action->setIcon(QIcon(QPixmap::fromImage(picture).scaled(16, 16, Qt::KeepAspectRatioByExpanding,
                                                             Qt::FastTransformation)));
}
