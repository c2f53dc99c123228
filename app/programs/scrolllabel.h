#pragma once

#include <QWidget>

// A program name that runs leftwards, one pixel every 100 ms, repeating every width.
class ScrollLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    int offset() const { return m_offset; }
    QSize sizeHint() const override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_text;
    int m_offset = 0;
    int m_timerId = 0;
};
