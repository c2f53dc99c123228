#pragma once

#include <QWidget>

class QLabel;

// A borderless window with one large number, put on a monitor so that the operator can
// tell which monitor is "Display" n.
class displayMarkWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 200;

    explicit displayMarkWidget(QWidget *parent = nullptr);
    void setNumber(int n);
    QString text() const;

private:
    QLabel *m_label;
};
