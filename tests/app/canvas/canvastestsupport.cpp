/*
 * Supplies an element that paints one colour, a project whose displays, screens and zones have
 * given rectangles, and helpers that grab the desktop and count pixels. An OutputProject makes its
 * scheme the current one for as long as it lives. Displays and screens are added first and then
 * joined by mapRegions, while zones go into the scheme's real scene. The resulting output can be
 * taken with grabScreen and measured with countColour.
 */
#include "canvastestsupport.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

#include <cstdlib>
#include <vector>

namespace canvastest {

SolidElement::SolidElement(QColor colour) : ZvElement(ZV_ELEMENT_IMAGE, L""), m_colour(colour) {}

// Draws a four-vertex strip with a texture of the element's colour. Textures are kept per device
// resource and made at the first draw on it; the integer arguments are not used.
bool SolidElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data,
                          int, int, int, int, int)
{
    std::shared_ptr<ZvD3DTexture> texture;
    {
        // The lock covers finding and making the texture and ends before drawing. The local shared
        // pointer keeps the texture alive even if its slot is replaced meanwhile.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<ZvD3DTexture> &slot = m_textures[data->m_D3DResource.get()];
        if (!slot || slot->owner() != data->m_D3DResource) { // a new device at a freed one's address
            std::vector<uint8_t> pixels;
            // Sixteen pixels fill the 4 x 4 texture, 64 bytes in all, in the order blue, green,
            // red, alpha that the B8G8R8A8 format expects.
            for (int i = 0; i < 16; ++i) {
                pixels.push_back(uint8_t(m_colour.blue()));
                pixels.push_back(uint8_t(m_colour.green()));
                pixels.push_back(uint8_t(m_colour.red()));
                pixels.push_back(255);
            }
            slot = std::make_shared<ZvD3DTexture>(0);
            slot->init(data->m_D3DResource, pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
        }
        texture = slot;
    }
    const float constants[4] = {1, 0, 1, 1};
    data->m_PS_General->setConstants(0, constants);
    vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    vertexBuffer->bind(0, 0);
    data->m_VS_General->bind();
    data->m_PS_General->bind();
    texture->bind(data->m_D3DResource->device(), data->m_D3DResource->context(), 0);
    vertexBuffer->draw(4, 0);
    ++draws;
    return true;
}

OutputProject::OutputProject() : scheme(std::make_shared<ZvScheme>())
{
    setCurScheme(scheme);
}

OutputProject::~OutputProject()
{
    // Clears the current scheme so that it does not stay set once this project is gone.
    setCurScheme(nullptr);
}

std::shared_ptr<ZvDisplay> OutputProject::addDisplay(const QRect &desktop)
{
    const int x = desktop.x(), y = desktop.y(), w = desktop.width(), h = desktop.height();
    auto display = std::make_shared<ZvDisplay>(x, y, w, h, x, y, uint32_t(w), uint32_t(h), L"D", 1, true);
    scheme->displays.push_back(display);
    // Published after the push, so that the new display is part of the list; addScreen keeps the
    // same order.
    scheme->publishDisplays();
    return display;
}

std::shared_ptr<ZvScreenStencil> OutputProject::addScreen(const QRect &area, const QRect &output)
{
    auto screen = std::make_shared<ZvScreenStencil>(area.x(), area.y(), uint32_t(area.width()),
                                                    uint32_t(area.height()), 1, 1);
    // Unlinked before the output values are set, so that the output rectangle can differ from the
    // area on the canvas.
    screen->setOutputLinked(false);
    screen->setOutputX(output.x());
    screen->setOutputY(output.y());
    screen->setOutputWidth(uint32_t(output.width()));
    screen->setOutputHeight(uint32_t(output.height()));
    scheme->screens.push_back(screen);
    scheme->publishScreens();
    return screen;
}

void OutputProject::mapRegions()
{
    // Call this after the displays and screens have been added, since it maps those the scheme
    // holds.
    scheme->mapScreensToDisplays();
}

std::shared_ptr<ZvZone> OutputProject::addZone(QColor colour, int x, int y, int w, int h)
{
    const auto scene = scheme->getRealScence();
    auto zone = scene->addZone(std::make_shared<SolidElement>(colour), ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 1), 1,
                               scene->getCanvasType(), false, false, L"");
    // The proportion lock is turned off so that the square texture can fill a rectangle of another
    // shape. A null zone is passed on to the caller.
    if (zone) zone->setKeepProportion(false);
    return zone;
}

// Lays out positions four to a row, 370 apart across and 340 down. For n = 5, the column is 1 and
// the row 1, giving (790, 380).
QPoint slot(int n)
{
    return QPoint(420 + (n % 4) * 370, 40 + (n / 4) * 340);
}

QImage grabScreen(const QRect &area)
{
    // Window id 0 grabs the screen itself, so the picture holds whatever is visible there,
    // including other windows on top.
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

int countColour(const QImage &image, const QRect &area, QColor colour, int tolerance)
{
    int count = 0;
    // Clipping keeps the loops inside the image; an area wholly outside it gives a count of 0. The
    // tolerance is inclusive per channel: with 10, a red of 200 matches 190 to 210.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // Runs the event loop while it polls, so windows keep painting during the wait, and returns
    // false if the time runs out first.
    return QTest::qWaitFor(condition, timeoutMs);
}

QString savePicture(const QImage &image, const QString &name, const QString &label)
{
    const QString folder = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/" + label;
    // QImage::save() does not create folders, so the path is made first. A picture with the same
    // label and name is overwritten.
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".png";
    image.save(path);
    return path;
}

} // namespace canvastest
