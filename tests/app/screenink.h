#pragma once

#include <QColor>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QTest>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

// What a person sees of a widget: the X server's picture of the screen where it lies,
// and how strongly what is drawn in an area stands out from that area's background.
namespace screenink {

// The screen's picture of the widget's area (the X server's, not the widget's own
// rendering: what another window or a missing picture hides shows here).
inline QImage grabOnScreen(const QWidget *widget, const QRect &area)
{
    const QPoint topLeft = widget->mapToGlobal(area.topLeft());
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0, topLeft.x(), topLeft.y(), area.width(), area.height()).toImage() : QImage();
}

inline int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return int(std::lround(std::sqrt(double(r * r + g * g + bl * bl))));
}

struct Ink
{
    QRgb background = 0;  // the colour most pixels of the area have
    QRgb ink = 0;         // the pixel farthest from it
    int contrast = 0;     // their distance (0 to 441)
};

inline Ink inkIn(const QImage &picture, const QRect &area)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    Ink ink;
    int most = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            ink.background = it.key();
        }
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const int d = distance(it.key(), ink.background);
        if (d > ink.contrast) {
            ink.contrast = d;
            ink.ink = it.key();
        }
    }
    return ink;
}

// Two entries of a menu as they are drawn: the menu pops up away from the pointer (so
// that no entry is highlighted) and the text column of each entry (right of its icon,
// inside the row's padding) is measured on the screen once the screen shows the menu's own
// picture: X leaves whatever was there until the first paint arrives, and a menu popped up
// where an earlier one was looks drawn in the earlier one's colours.
struct MenuInks
{
    Ink enabled;
    Ink disabled;
    QImage shot;
};

inline MenuInks popUpAndMeasure(QMenu *menu, QAction *enabled, QAction *disabled, const QPoint &at = QPoint(60, 60))
{
    QCursor::setPos(1900, 1060);
    menu->popup(at);
    MenuInks inks;
    if (!QTest::qWaitForWindowExposed(menu)) return inks;
    const auto textOf = [&](QAction *action) { return menu->actionGeometry(action).adjusted(40, 3, -4, -3); };
    const QRgb ownBackground = inkIn(menu->grab().toImage(), textOf(enabled)).background;
    (void)QTest::qWaitFor([&] {
        inks.shot = grabOnScreen(menu, menu->rect());
        inks.enabled = inkIn(inks.shot, textOf(enabled));
        inks.disabled = inkIn(inks.shot, textOf(disabled));
        return inks.enabled.background == ownBackground && inks.enabled.contrast > 150 && inks.disabled.contrast > 0;
    }, 10000);
    menu->hide();
    return inks;
}

// A disabled entry is still there to read, and fainter than an enabled one.
inline void expectDrawnFainter(const MenuInks &inks)
{
    EXPECT_GT(inks.enabled.contrast, 150) << "an enabled entry's text";
    EXPECT_GT(inks.disabled.contrast, 60) << "a disabled entry's text is still there to read";
    EXPECT_LT(inks.disabled.contrast, inks.enabled.contrast - 80)
        << "a disabled entry is fainter: " << QColor(inks.disabled.ink).name().toStdString() << " against "
        << QColor(inks.enabled.ink).name().toStdString() << " on " << QColor(inks.enabled.background).name().toStdString();
}

// Keeps a picture for a person to look at: <build>/screenshots/<name>.png.
inline void save(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/screenshots";
    QDir().mkpath(folder);
    picture.save(folder + "/" + name + ".png");
}

} // namespace screenink
