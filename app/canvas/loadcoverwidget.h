#pragma once

#include <QWidget>

// The dimming cover over the main window while a project loads: translucent, modal to
// the whole application, so nothing else takes input meanwhile. It keeps the geometry it
// was shown with.
class loadcoverwidget : public QWidget
{
    Q_OBJECT

public:
    explicit loadcoverwidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
