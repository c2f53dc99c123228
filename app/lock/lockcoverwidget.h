#pragma once

#include <QWidget>

// The grey cover of the lock screen, laid over the whole main window.
class lockcoverwidget : public QWidget
{
    Q_OBJECT

public:
    explicit lockcoverwidget(QWidget *parent = nullptr);
    // 0 fully transparent to 100 fully opaque.
    void setCoverOpacity(int percent);
};
