#pragma once

#include <QWidget>

// A program name that runs leftwards, one pixel every 100 ms, when it is wider than the
// label; a name that fits stands whole.
class ScrollLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    int offset() const { return m_offset; }
    // One step of the run, as each tick of its timer makes.
    void advance();
    QSize sizeHint() const override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Pixels after which the running name repeats; 0 when it fits and stands still.
    int period() const;

    QString m_text;
    int m_offset = 0;
    int m_timerId = 0;
};
