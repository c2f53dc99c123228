/*
 * Builds caption and clock elements for editor tests and reads widgets back as they appear on the
 * screen. Pictures are taken from the primary screen, not from the widget's own rendering, so a
 * widget must be shown and uncovered before its pixels mean anything. Screenshots and button
 * backgrounds both go through that one grab, while the colour counter works on whatever image it
 * is handed.
 */
#include "editortestsupport.h"

#include "app/common/shellresources.h"
#include "app/common/styletable.h"
#include "zvrender/elements/subtitleelementattri.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/foundation/statictables.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace edittest {

std::shared_ptr<ZvSubtitleElement> caption(const std::wstring &text, const QString &colour)
{
    auto element = std::make_shared<ZvSubtitleElement>(L"Caption", 0, 0, 0);
    SubtitleElementAttri record;
    // Edits a copy of the attributes in force, so the fields not set here keep their values;
    // pushing the copy puts it in force.
    record.copyFrom(element->currentAttri());
    record.setText(text);
    record.FontColor = colour.toStdWString();
    record.m_nBgColorAlpha = 0;
    record.measureText();
    element->pushAttri(record);
    return element;
}

std::shared_ptr<ZvTimeElement> clockElement()
{
    return std::make_shared<ZvTimeElement>(400, 100);
}

QImage grabWidget(QWidget *widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The tolerance applies to each channel separately: with 8, a red of 200 accepts 192 to 208.
// Without a match the bounds are a null rectangle.
int countColour(const QImage &image, QColor colour, int tolerance, QRect *bounds)
{
    int count = 0;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
        }
    if (bounds) *bounds = box;
    return count;
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/editors";
    QDir().mkpath(dir);
    const QString file = dir + "/" + name + ".png";
    // The preview draws past Qt: the X server's picture shows it with the dialog.
    grabWidget(widget).save(file);
    // The path comes back even when saving failed, so a caller that needs the picture has to load
    // it.
    return file;
}

std::vector<QColor> backgroundsOf(const std::vector<QWidget *> &buttons)
{
    if (!buttons.empty()) QTest::mouseMove(buttons.front()->window(), QPoint(1, 1));
    // Lets the buttons handle the pointer's leaving and repaint before they are read.
    QCoreApplication::processEvents();
    std::vector<QColor> out;
    for (QWidget *button : buttons) out.push_back(grabWidget(button).pixelColor(2, 2));
    return out;
}

} // namespace edittest
