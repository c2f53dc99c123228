#pragma once

// Real windows under Xvfb for the canvas tests: a project with displays, screens and
// zones of one colour each, and the X server's picture of a screen area.

#include "zvrender/element/zvelement.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>

class ZvD3DTexture;
class ZvDisplay;
class ZvScheme;
class ZvScreenStencil;
class ZvZone;

namespace canvastest {

// An element whose picture is one colour.
class SolidElement : public ZvElement
{
public:
    explicit SolidElement(QColor colour);
    int getWidth() const override { return 100; }
    int getHeight() const override { return 100; }
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data, int index,
                int transparency, int brightness, int saturation, int contrast) override;

    std::atomic<int> draws{0};

private:
    QColor m_colour;
    // One texture per device: output windows draw the same zone on devices of their own,
    // each on its own thread.
    std::mutex m_mutex;
    std::map<const void *, std::shared_ptr<ZvD3DTexture>> m_textures;
};

// The current project for one test: displays, screens (output rectangle = area) and zones
// of the real-time scene. Closed again by the destructor.
class OutputProject
{
public:
    OutputProject();
    ~OutputProject();
    // A display at that desktop place, laid out at the same place.
    std::shared_ptr<ZvDisplay> addDisplay(const QRect &desktop);
    // A screen over that layout area whose output rectangle is output (canvas units).
    std::shared_ptr<ZvScreenStencil> addScreen(const QRect &area, const QRect &output);
    // After the displays and screens: the regions.
    void mapRegions();
    std::shared_ptr<ZvZone> addZone(QColor colour, int x, int y, int w, int h);

    std::shared_ptr<ZvScheme> scheme;
};

// A screen area of its own for each test (n from 0 to 11), so that windows of tests
// running side by side on one X server never cover each other; clear of the top-left
// corner, where windows of other suites appear.
QPoint slot(int n);

// What the X server shows in area (screen coordinates).
QImage grabScreen(const QRect &area);
// Pixels of area within tolerance of the colour.
int countColour(const QImage &image, const QRect &area, QColor colour, int tolerance = 8);
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000);
// Saves under the build folder's "test-output/<label>/" for a person to look at.
QString savePicture(const QImage &image, const QString &name, const QString &label = QStringLiteral("canvas"));

} // namespace canvastest
