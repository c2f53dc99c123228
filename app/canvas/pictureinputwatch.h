#pragma once

#include <QObject>

// Counts what a person does anywhere in the program (a click, a drag, the wheel, a key, a
// drop) and every expose of a window as a picture change (PictureChanges): a canvas that
// draws only when its picture changes then draws at once after an edit made through any
// panel, menu or scroll bar. Installed once on the application, by the first canvas.
// GUI thread.
class PictureInputWatch : public QObject
{
    Q_OBJECT

public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
