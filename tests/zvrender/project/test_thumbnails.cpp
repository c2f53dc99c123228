// Program thumbnails rendered off screen, and the layouts of screen management, on real
// OpenGL.
#include "projecttestsupport.h"

#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>


using namespace projecttest;

namespace {

// Fills a tightly packed buffer, four bytes a pixel in the order blue, green, red, alpha, to match
// the B8G8R8A8 texture made from it. 0xffd02020 becomes the bytes 20 20 d0 ff.
std::vector<uint8_t> solid(int width, int height, QRgb argb)
{
    // The cast on the first factor makes the whole product a size_t rather than an int.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(qBlue(argb));
        pixels[i + 1] = uint8_t(qGreen(argb));
        pixels[i + 2] = uint8_t(qRed(argb));
        pixels[i + 3] = uint8_t(qAlpha(argb));
    }
    return pixels;
}

// An element whose picture is one colour.
class ColourElement : public ZvElement
{
public:
    explicit ColourElement(QRgb colour) : ZvElement(ZV_ELEMENT_IMAGE), colour(colour) {}

    // Makes a small texture of the colour on each call and draws it over the quad the caller has
    // prepared in vertexBuffer. The position and size arguments are not used, and false is
    // returned when the texture cannot be made.
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data, int, int,
                int, int, int) override
    {
        const auto pixels = solid(2, 2, colour);
        auto texture = std::make_shared<ZvD3DTexture>(0);
        if (!texture->init(data->m_D3DResource, pixels.data(), 2, 2, false, false, ZV_FORMAT_B8G8R8A8_UNORM))
            return false;
        const float neutral[4] = {1, 0, 1, 1};
        data->m_PS_General->setConstants(0, neutral);
        vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
        vertexBuffer->bind(0, 0);
        data->m_VS_General->bind();
        data->m_PS_General->bind();
        texture->bind(data->m_D3DResource->device(), data->m_D3DResource->context(), 0);
        // Four vertices as a triangle strip make the two triangles of one rectangle.
        vertexBuffer->draw(4, 0);
        return true;
    }
    // The reported size is independent of the 2 x 2 texture; one flat colour looks the same at any
    // scale.
    int getWidth() const override { return 100; }
    int getHeight() const override { return 100; }

    QRgb colour;
};

// Compares red, green and blue one by one and ignores alpha. The tolerance leaves room for JPEG
// loss: a red of 0xd0 (208) accepts 196 to 220.
bool near(QRgb a, QRgb b, int tolerance = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class ThumbnailTest : public ProjectTest
{
protected:
    // Builds a program with one single-coloured zone for each pair, added in the order given. An
    // empty list gives a program without zones.
    static std::shared_ptr<ZvScence> program(const std::vector<std::pair<QRect, QRgb>> &zones)
    {
        auto scene = std::make_shared<ZvScence>();
        scene->setName(L"Intro");
        for (const auto &[r, colour] : zones)
            scene->addZone(std::make_shared<ColourElement>(colour),
                           ZvAreaRect(r.x(), r.y(), uint32_t(r.width()), uint32_t(r.height()), 1), 1, 2, false, false,
                           L"");
        return scene;
    }

    static void keepPicture(const QString &file, const QString &name)
    {
        QString root = qEnvironmentVariable("VELAMOR_BUILD_DIR");
        if (root.isEmpty()) root = QDir::currentPath();
        QDir().mkpath(root + "/test-images/project");
        // QFile::copy does not overwrite, so without this a picture from an earlier run would stay
        // in place.
        QFile::remove(root + "/test-images/project/" + name);
        QFile::copy(file, root + "/test-images/project/" + name);
    }
};

} // namespace

TEST_F(ThumbnailTest, ProgramThumbnailIsAJpegOfTheScenesSizeInTheThumbnailFolder)
{
    auto scheme = std::make_shared<ZvScheme>();
    // Zones spanning 4000 x 1000 units: a third of that, 1333 x 333 pixels.
    const auto scene = program({{QRect(0, 0, 2000, 1000), 0xffd02020}, {QRect(2000, 0, 2000, 1000), 0xff2040e0}});
    scheme->makeProgramThumbnail(scene);

    // The program's guid is the file name, which is what lets a later thumbnail of the same
    // program land on the same file.
    const QString path = rootFile("thumbnail/" + QString::fromStdWString(scene->getGuid()) + ".jpg");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(scene->getThumbnail(), wide(path));
    EXPECT_TRUE(testenv::readFile(path).startsWith("\xff\xd8\xff")) << "JPEG data";
    const QImage picture(path);
    EXPECT_EQ(picture.size(), QSize(1333, 333));
    // The zones meet at unit 2000, about pixel 666, so x = 300 lies well inside the left zone and
    // x = 1000 well inside the right one.
    EXPECT_TRUE(near(picture.pixel(300, 160), 0xffd02020)) << "left zone";
    EXPECT_TRUE(near(picture.pixel(1000, 160), 0xff2040e0)) << "right zone";
    keepPicture(path, "program-thumbnail-1333x333.jpg");

    // A second thumbnail of the program replaces the file of the same name.
    const auto again = program({{QRect(0, 0, 500, 400), 0xff30c040}});
    // Taking over the guid makes this new object the same program as far as the thumbnail's name
    // is concerned.
    again->setGuid(scene->getGuid());
    scheme->makeProgramThumbnail(again);
    const QImage second(path);
    // A program of 500 x 400 units keeps its size: unlike the 4000 x 1000 one, it is not scaled
    // down.
    EXPECT_EQ(second.size(), QSize(500, 400));
    EXPECT_TRUE(near(second.pixel(250, 200), 0xff30c040));
    EXPECT_EQ(QDir(rootFile("thumbnail")).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

// Two edge cases share the folder: a program without zones still gets a picture, while a guid that
// would lead out of the folder writes nothing and leaves the program's thumbnail as it was.
TEST_F(ThumbnailTest, EmptyProgramGivesTheDefaultSizeAndAGuidThatNamesNoFileGivesNothing)
{
    auto scheme = std::make_shared<ZvScheme>();
    const auto empty = program({});
    scheme->makeProgramThumbnail(empty);
    const QImage picture(rootFile("thumbnail/" + QString::fromStdWString(empty->getGuid()) + ".jpg"));
    EXPECT_EQ(picture.size(), QSize(1000, 1000));

    const auto odd = program({{QRect(0, 0, 100, 100), 0xffffffff}});
    odd->setGuid(L"../../escape");
    // A value set beforehand shows that the refusal keeps the old path rather than clearing it.
    odd->setThumbnail(L"earlier.jpg");
    scheme->makeProgramThumbnail(odd);
    EXPECT_EQ(odd->getThumbnail(), L"earlier.jpg");
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("escape.jpg")));
    // The one file is the empty program's picture from above.
    EXPECT_EQ(QDir(rootFile("thumbnail")).entryList(QDir::Files).size(), 1);
}

TEST_F(ThumbnailTest, ScreenManagementLayoutsDrawDisplaysScreensAndThePreview)
{
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    scheme->displays.push_back(std::make_shared<ZvDisplay>(0, 0, 1920, 1080, 0, 0, 1920, 1080, L"", 8, true));
    scheme->screens.push_back(std::make_shared<ZvScreenStencil>(800, 400, 800, 480, 8, 8));
    scheme->beginTempLists();
    // Fetched after beginTempLists, because the layouts are drawn from the temporary lists. The
    // name, selection and colour below all belong to this object.
    const auto screen = scheme->getTempScreens().front();
    scheme->getRealScence()->addZone(std::make_shared<ColourElement>(0xffe0e020), ZvAreaRect(0, 0, 400, 400, 8), 8,
                                     0, false, false, L"");

    // 8 units a pixel with the view at (-80, -80): the display at (10, 10) 240 x 135
    // pixels, the screen at (110, 60) 100 x 60.
    const int w = 300, h = 200;
    const OffscreenTarget offscreen = makeOffscreenTarget(w, h);
    ASSERT_TRUE(offscreen.data);
    const auto &data = offscreen.data;
    const auto &target = offscreen.texture;
    const auto device = data->m_D3DResource;
    for (const auto &canvas : {scheme->displayCanvas, scheme->screenCanvas}) {
        // A pixel is (unit - view) / 8. The display's left edge is (0 + 80) / 8 = 10, and the
        // screen's corner is (800 + 80) / 8 = 110 across and (400 + 80) / 8 = 60 down.
        canvas->setViewPosition(-80, -80);
        canvas->setCanvasSize(w, h);
        canvas->setViewportWidth(w);
        canvas->setViewportHeight(h);
    }
    // Runs one complete frame on a black background and reads it back. Each call clears first, so
    // the two layouts do not mix.
    auto render = [&](auto draw) {
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        draw();
        device->endFrame(0);
        std::vector<uint8_t> pixels(size_t(w) * h * 4);
        EXPECT_TRUE(target->readPixels(pixels.data()));
        // The QImage only wraps the local vector, so copy() is needed to give the result its own
        // pixels before the vector is destroyed.
        return QImage(pixels.data(), w, h, w * 4, QImage::Format_ARGB32).copy();
    };
    // QRect's right and bottom are inclusive, hence the <= in both loops: an area 220 wide and 120
    // high visits exactly 220 * 120 pixels.
    auto count = [](const QImage &image, const QRect &area, auto test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto isCyan = [](QRgb p) { return p == 0xff00ffffu; };
    const auto isBlack = [](QRgb p) { return p == 0xff000000u; };

    const QImage displays = render([&] { scheme->drawTempDisplays(data); });
    // The band covers rows 8 to 12 around the display's top edge at y = 10 and is 60 pixels wide,
    // so more than 50 hits need a nearly unbroken line.
    EXPECT_GT(count(displays, QRect(40, 8, 60, 5), isCyan), 50) << "the display's cyan outline";
    // This area lies within the display and contains the whole screen at (110, 60), so anything
    // drawn for the screen would break the count.
    EXPECT_EQ(count(displays, QRect(20, 20, 220, 120), isBlack), 220 * 120)
        << "inside: a screen without a colour or name draws nothing on the display layout";

    // Name, selection and preview are set before the drawing because the label, the handle and the
    // scene checked below depend on them.
    screen->setName(L"Screen1");
    scheme->setCurrentScreen(screen);
    scheme->setPreviewDisplay(true);
    const QImage screens = render([&] { scheme->drawTempScreens(data, nullptr); });
    screens.save(QString(qEnvironmentVariable("VELAMOR_BUILD_DIR")) + "/test-images/project/screen-layout.png");
    EXPECT_NE(screen->color.load(), 0u) << "the output layout gives the screen its colour";
    // The stored colour is compared with opaque pixels, so full alpha is set first. It can only be
    // read after the drawing, which assigns it.
    const QRgb rgb = 0xff000000u | screen->color.load();
    EXPECT_GT(count(screens, QRect(120, 58, 20, 5), [&](QRgb p) { return p == rgb; }), 15) << "palette outline";
    // A 10 x 10 square around the screen's top left corner at (110, 60).
    EXPECT_GT(count(screens, QRect(105, 55, 10, 10), isCyan), 20) << "handle of the selected screen";
    // Pixel 30 is unit 30 * 8 - 80 = 160 in both directions, inside the 400 x 400 zone and away
    // from the screen.
    EXPECT_TRUE(near(screens.pixel(30, 30), 0xffe0e020)) << "the real-time scene under the screens";
    EXPECT_GT(count(screens, QRect(115, 65, 90, 50), [](QRgb p) { return qRed(p) > 200 && qBlue(p) > 200; }), 10)
        << "the name label in the middle of the screen";
}
