#pragma once

#include <QString>
#include <QWidget>

// One cell of the routing grid: the corner, a numbered header, or a check cell that a
// left click turns on and off.
class SoundChannelCell : public QWidget
{
    Q_OBJECT

public:
    SoundChannelCell(QWidget *parent, const QString &text, bool isHeader, bool isCorner);

    bool checked = false;
    const bool isHeader;
    const bool isCorner;
    const QString text;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
