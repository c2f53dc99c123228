#pragma once

#include <QWidget>

#include <memory>

class ElidedLabel;
class QPushButton;
class ScreenManagement;
class ZvAreaBase;

// One row of screen management's output list (kind 0, a display) or screen list (kind 1,
// a screen): its text and a delete button that asks the dialog to remove it.
class ScreenManagementList : public QWidget
{
    Q_OBJECT

public:
    ScreenManagementList(int kind, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void styleDeleteButton();
    void setArea(const std::shared_ptr<ZvAreaBase> &area) { m_area = area; }
    std::shared_ptr<ZvAreaBase> getArea() const { return m_area; }
    void setOwner(ScreenManagement *owner) { m_owner = owner; }
    int kind() const { return m_kind; }
    QPushButton *deleteButton() const { return m_button; }

public slots:
    void on_pushButton_clicked();

private:
    const int m_kind;
    std::shared_ptr<ZvAreaBase> m_area;
    ScreenManagement *m_owner = nullptr;
    ElidedLabel *m_label;
    QPushButton *m_button;
};
