#pragma once

#include <QPainterPath>
#include <QWidget>

class QLabel;
class QPushButton;

// Row 0 of every program list: "Save Program" makes a program of the edited canvas.
class NullProgramList : public QWidget
{
    Q_OBJECT

public:
    explicit NullProgramList(QWidget *parent = nullptr);
    QPushButton *button() const { return m_button; }
    QLabel *label() const { return m_label; }
    void retranslate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_button;
    QLabel *m_label;
    QPainterPath m_outline;
};
