#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// One program group in the group row: its name (shortened with "..." past 120 px) and
// its program count, renamed in place.
class GroupButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 120;

    explicit GroupButton(QWidget *parent = nullptr);

    void setGroupName(const QString &name) { m_groupName = name; }
    QString groupName() const { return m_groupName; }
    // Lays the button out for the text and count; its preferred size.
    QSize setLabel(const QString &text, int count);
    void startRename();
    void updateStyle();

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    QLineEdit *editor() const { return m_editor; }
    QString shownText() const { return m_shownText; }

signals:
    void RenameFinished(QString oldName, QString newName, GroupButton *button);

public slots:
    void FinishEdit();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_groupName;
    QString m_shownText;
    QString m_countText;
    int m_count = 0;
    int m_nameFontSize = 15;
    int m_countFontSize = 12;
    QLabel *m_nameLabel;
    QLabel *m_countLabel;
    QLineEdit *m_editor;
};
