#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class ZvCustomTitleBar;

// A small frameless pop-up that tells the user one thing and closes on "OK".
class tipsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit tipsWindow(const QString &text, QWidget *parent = nullptr);
    ~tipsWindow() override;

    QLabel *label() const { return m_label; }
    QPushButton *button() const { return m_button; }
    ZvCustomTitleBar *titleBar() const { return m_titleBar; }

private slots:
    void on_pushButton_clicked();

private:
    ZvCustomTitleBar *m_titleBar = nullptr;
    QLabel *m_label;
    QPushButton *m_button;
};
