#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class ZvCustomTitleBar;

// The tip that a play list needs at least one file. Deletes itself when closed.
class EditPrompts : public QDialog
{
    Q_OBJECT

public:
    explicit EditPrompts(QWidget *parent = nullptr);
    ~EditPrompts() override;

public slots:
    void on_pushButton_confirm_clicked();

private:
    struct Form
    {
        QLabel *label = nullptr;
        QLabel *label_tips = nullptr;
        QPushButton *pushButton_confirm = nullptr;
    } ui;
    ZvCustomTitleBar *m_titleBar = nullptr;
};
