#pragma once

// Real OpenGL (Mesa under Xvfb) for the drawing tests: an off-screen render target, a
// canvas that maps one unit to one pixel, and an element whose picture is one colour.

#include "fakeelement.h"

#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/scene/overlaydraw.h"

#include <QString>

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

class ZvCanvas;

namespace drawtest {

struct Bgra
{
    uint8_t b = 0, g = 0, r = 0, a = 0;
    bool operator==(const Bgra &o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

// Render data drawing into a width x height texture with a depth-stencil buffer.
struct Target
{
    std::shared_ptr<ZvD3DData> data;
    std::shared_ptr<ZvD3DTexture> texture;
    int width = 0;
    int height = 0;

    std::shared_ptr<ZvD3DResource> device() const { return data->m_D3DResource; }
    void begin(uint32_t colour = 0x000000);
    void end();
    // The target's pixels, top row first.
    std::vector<uint8_t> read() const;
};

Target makeTarget(int width, int height);

// Pixels read back from a target, with lookups by canvas pixel.
struct Picture
{
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;

    Bgra at(int x, int y) const;
    // Pixels of exactly that colour in the rectangle [x0, x1) x [y0, y1).
    int count(Bgra colour, int x0, int y0, int x1, int y1) const;
    int count(Bgra colour) const { return count(colour, 0, 0, width, height); }
    // Pixels that are not the colour.
    int countOther(Bgra colour, int x0, int y0, int x1, int y1) const;
    // The bounding box [x0, x1) x [y0, y1) of the pixels of that colour; false for none.
    bool bounds(Bgra colour, int &x0, int &y0, int &x1, int &y1) const;
    // The same for the pixels the test wants.
    bool boundsWhere(const std::function<bool(const Bgra &)> &wanted, int &x0, int &y0, int &x1, int &y1) const;
};

Picture readPicture(const Target &target);
// Clears the target, draws, and reads the result back.
Picture drawn(Target &target, const std::function<void()> &draw);
// {x0, y0, x1, y1} of the pixels of that colour; empty for none.
std::vector<int> boundsOf(const Picture &picture, Bgra colour);

// The axis-aligned rectangle at (x, y) of w x h units, corners in ZVRectangle order.
ZVRectangle box(double x, double y, double w, double h);

// A canvas whose editing view shows units (0, 0) to (width, height) pixel for pixel, and
// whose output mapping does the same.
std::shared_ptr<ZvCanvas> pixelCanvas(int width, int height);

// A one-colour texture of 4 x 4 pixels on the target's device.
std::shared_ptr<ZvD3DTexture> solidTexture(const Target &target, Bgra colour);
// Overlay list: entry 0 the rotate icon, 1..10 digits, 11 slash, each its own colour
// (digitColour / slashColour / iconColour).
ZvOverlayTextures overlayTextures(const Target &target);
Bgra digitColour(int digit);
Bgra slashColour();
Bgra iconColour();

// Saves the picture as PNG under $VELAMOR_BUILD_DIR/test-images/<folder>/ for a person
// to look at.
void savePicture(const Picture &picture, const QString &folder, const QString &name);

} // namespace drawtest

// A media element whose picture is one colour: it draws its own texture through the
// vertex buffer the zone filled, and counts its draws and the canvas index it got.
class PaintedElement : public FakeElement
{
public:
    PaintedElement(int type, drawtest::Bgra colour, int width = 1920, int height = 1080);

    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data, int index,
                int transparency, int brightness, int saturation, int contrast) override;

    drawtest::Bgra colour;
    std::atomic<int> draws{0};
    std::atomic<int> lastIndex{-1};
    std::atomic<int> lastTransparency{-1};
    std::atomic<bool> documentShowsPages{true};
    bool showsPageNumber() const override { return documentShowsPages; }

private:
    std::shared_ptr<ZvD3DTexture> m_texture;
};

using PaintedPtr = std::shared_ptr<PaintedElement>;
