#pragma once

#include <QFontMetrics>
#include <QMenu>

class QAction;

// The themed pop-up menu. Entries are padded with blanks to the widest text met so far
// plus 30 px, so that the check icons line up; add the widest entries first.
class ZvMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ZvMenu(QWidget *parent = nullptr);
    explicit ZvMenu(const QString &title, QWidget *parent = nullptr);
    ~ZvMenu() override;

    // The theme's "menuStyle" and a 16 px icon size; again after a theme change.
    void applyMenuStyle();

    QString padText(const QString &text) const;
    QAction *addPaddedAction(const QString &text);
    QAction *addCheckableAction(const QString &text, bool checked);
    void addExistingAction(QAction *action);
    void addExistingCheckableAction(QAction *action, bool checked);
    ZvMenu *addSubMenu(const QString &title);
    QAction *addMenuEntry(QMenu *menu);

    int widest() const { return m_widest; }

private:
    void noteWidth(const QString &text);

    QString m_styleSheet;
    int m_widest = 0;
    QFontMetrics m_metrics;
};

// Makes the action checkable, sets its state and gives it the 16 x 16 check picture.
void setActionChecked(QAction *action, bool checked);
