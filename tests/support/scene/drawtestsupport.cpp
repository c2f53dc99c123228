/*
 * Gives drawing tests a real device to draw on and ways to examine the result in exact pixel
 * values. A test makes a target, draws between its begin and end, and reads the pixels back into a
 * picture, which is then searched by colour. Textures and elements of one flat colour make each
 * drawn thing recognisable by that colour alone. Pixels are four bytes, B, G, R, A, in tightly
 * packed rows throughout, matching the texture format used.
 */
#include "drawtestsupport.h"

#include "zvrender/scene/zvcanvas.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Mesa's software driver is unloaded when the last display connection closes, before the
// leak check runs; kept loaded, what it still holds stays reachable.
const bool driverPinned = [] {
    // Runs during static initialisation, ahead of the tests. RTLD_NODELETE keeps the library
    // mapped even after its last close; the first path that loads is enough.
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return true;
    return false;
}();

std::vector<uint8_t> solidPixels(int width, int height, drawtest::Bgra c)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.b;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.r;
        pixels[i + 3] = c.a;
    }
    return pixels;
}

} // namespace

namespace drawtest {

void Target::begin(uint32_t colour)
{
    device()->beginFrame(colour, ZV_ADDRESS_CLAMP);
}

void Target::end()
{
    device()->endFrame(0);
}

std::vector<uint8_t> Target::read() const
{
    // The filler 0xCD makes pixels that were never written stand out from a black, cleared target.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(texture->readPixels(pixels.data()));
    return pixels;
}

Target makeTarget(int width, int height)
{
    Target t;
    t.width = width;
    t.height = height;
    t.data = std::make_shared<ZvD3DData>();
    t.data->initOffscreen();
    const auto device = t.device();
    EXPECT_TRUE(device->isCreated());
    t.texture = std::make_shared<ZvD3DTexture>(0);
    EXPECT_TRUE(t.texture->init(device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    // The texture becomes the render target first, then gets a depth-stencil buffer and viewport
    // of the same size, so one canvas pixel is one texture pixel.
    EXPECT_TRUE(device->setRenderTargetTexture(t.texture));
    EXPECT_TRUE(device->createDepthStencil(uint32_t(width), uint32_t(height)));
    EXPECT_TRUE(device->createStates());
    device->setViewport(0, 0, uint32_t(width), uint32_t(height));
    return t;
}

Bgra Picture::at(int x, int y) const
{
    // In a picture 100 wide, (3, 2) starts at byte (2 * 100 + 3) * 4 = 812. Coordinates are not
    // checked, so callers keep them inside the picture.
    const uint8_t *p = pixels.data() + (size_t(y) * width + x) * 4;
    return Bgra{p[0], p[1], p[2], p[3]};
}

int Picture::count(Bgra colour, int x0, int y0, int x1, int y1) const
{
    int n = 0;
    // The rectangle is clipped to the picture, so it may reach past the edges; one lying wholly
    // outside counts 0.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            if (at(x, y) == colour) ++n;
    return n;
}

int Picture::countOther(Bgra colour, int x0, int y0, int x1, int y1) const
{
    // The area is clipped just as count() clips it, so the two agree: from (-5, 0) to (10, 10) in
    // a large picture is 100 pixels, not 150.
    const int area = (std::min(width, x1) - std::max(0, x0)) * (std::min(height, y1) - std::max(0, y0));
    return area - count(colour, x0, y0, x1, y1);
}

bool Picture::bounds(Bgra colour, int &x0, int &y0, int &x1, int &y1) const
{
    return boundsWhere([&](const Bgra &pixel) { return pixel == colour; }, x0, y0, x1, y1);
}

bool Picture::boundsWhere(const std::function<bool(const Bgra &)> &wanted, int &x0, int &y0, int &x1, int &y1) const
{
    // The box starts inside out, so the first match sets all four sides. With no match x1 stays
    // -1, which the return value tests, and the outputs hold no usable box.
    x0 = width;
    y0 = height;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (wanted(at(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                // The far sides are exclusive: a single match at (7, 4) gives 7, 4, 8, 5.
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return x1 >= 0;
}

Picture readPicture(const Target &target)
{
    return Picture{target.read(), target.width, target.height};
}

ZVRectangle box(double x, double y, double w, double h)
{
    ZVRectangle r;
    // Corners run round the rectangle from the top left: top right, bottom right, bottom left.
    r[0] = {x, y};
    r[1] = {x + w, y};
    r[2] = {x + w, y + h};
    r[3] = {x, y + h};
    return r;
}

Picture drawn(Target &target, const std::function<void()> &draw)
{
    target.begin();
    draw();
    target.end();
    return readPicture(target);
}

std::vector<int> boundsOf(const Picture &picture, Bgra colour)
{
    int x0, y0, x1, y1;
    if (!picture.bounds(colour, x0, y0, x1, y1)) return {};
    return {x0, y0, x1, y1};
}

std::shared_ptr<ZvCanvas> pixelCanvas(int width, int height)
{
    auto canvas = std::make_shared<ZvCanvas>();
    canvas->setViewPosition(0, 0);
    canvas->zoom = 1;
    canvas->setCanvasSize(float(width), float(height));
    canvas->setViewportWidth(width);
    canvas->setViewportHeight(height);
    canvas->setOrigin(0, 0);
    canvas->setOutputAspect(float(width), float(height));
    return canvas;
}

std::shared_ptr<ZvD3DTexture> solidTexture(const Target &target, Bgra colour)
{
    const auto pixels = solidPixels(4, 4, colour);
    auto texture = std::make_shared<ZvD3DTexture>(0);
    EXPECT_TRUE(texture->init(target.device(), pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    return texture;
}

Bgra digitColour(int digit)
{
    // Digit 3 gives blue 70 and green 170. Blue rises by 20 per digit, so all ten differ, and red
    // 40 sets them apart from the slash and the icon.
    return Bgra{uint8_t(10 + digit * 20), uint8_t(200 - digit * 10), 40, 255};
}

Bgra slashColour()
{
    return Bgra{250, 250, 10, 255};
}

Bgra iconColour()
{
    return Bgra{5, 120, 240, 255};
}

ZvOverlayTextures overlayTextures(const Target &target)
{
    // The position in the list is the meaning: digit d must land at entry d + 1, so the order of
    // these pushes matters.
    ZvOverlayTextures list;
    list.push_back(solidTexture(target, iconColour()));
    for (int digit = 0; digit <= 9; ++digit) list.push_back(solidTexture(target, digitColour(digit)));
    list.push_back(solidTexture(target, slashColour()));
    return list;
}

void savePicture(const Picture &picture, const QString &folder, const QString &name)
{
    QString root = qEnvironmentVariable("VELAMOR_BUILD_DIR");
    if (root.isEmpty()) root = QDir::currentPath();
    const QString path = root + "/test-images/" + folder;
    QDir().mkpath(path);
    // QImage wraps the picture's bytes without copying them, so the picture must outlive it. On a
    // little-endian machine Format_ARGB32 lies in memory as B, G, R, A.
    QImage image(picture.pixels.data(), picture.width, picture.height, picture.width * 4, QImage::Format_ARGB32);
    image.save(path + "/" + name + ".png");
}

} // namespace drawtest

PaintedElement::PaintedElement(int type, drawtest::Bgra colour, int width, int height)
    : FakeElement(type, L"", width, height), colour(colour)
{
}

bool PaintedElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data,
                            int index, int transparency, int, int, int)
{
    // The texture is made at the first draw, when a device is at hand, and then kept; a later
    // change of colour does not reach it.
    if (!m_texture) {
        const auto pixels = solidPixels(4, 4, colour);
        m_texture = std::make_shared<ZvD3DTexture>(0);
        m_texture->init(data->m_D3DResource, pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    }
    // Transparency comes in as a percentage: 40 becomes 0.4. Brightness, saturation and contrast
    // are ignored, so they cannot alter the colour a test looks for.
    const float constants[4] = {float(transparency) / 100.0f, 0, 1, 1};
    data->m_PS_General->setConstants(0, constants);
    vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    vertexBuffer->bind(0, 0);
    data->m_VS_General->bind();
    data->m_PS_General->bind();
    m_texture->bind(data->m_D3DResource->device(), data->m_D3DResource->context(), 0);
    // Four vertices form one strip, the quad whose corners the caller has already put into the
    // buffer.
    vertexBuffer->draw(4, 0);
    ++draws;
    lastIndex = index;
    lastTransparency = transparency;
    return true;
}
