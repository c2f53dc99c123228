// Still image zones that a scene pass draws together (one multi-draw for up to sixteen
// pictures) against what each zone must show: every picture in its own zone, later zones
// over earlier ones, zones that draw alone (another kind, a translucent picture, the same
// element again) in their place in the drawing order, and the outlines over them all.
// Real image elements on PNG files, the texture thread, Mesa under Xvfb, pixels read back.
#include "support/imaging/imagetestsupport.h"
#include "support/scene/drawtestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/elements/zvimageelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/gpu/zvpicturebatch.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace drawtest;
using namespace imagetest;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;
constexpr int kColumns = 6; // 24 grid zones: more than one multi-draw holds

struct Placed
{
    ZvZonePtr zone;
    Bgra colour;
    int x, y, w, h;
};

bool near(Bgra a, Bgra b)
{
    const auto close = [](int p, int q) { return std::abs(p - q) <= 2; };
    return close(a.b, b.b) && close(a.g, b.g) && close(a.r, b.r);
}

std::string describe(Bgra c)
{
    return "(b " + std::to_string(c.b) + ", g " + std::to_string(c.g) + ", r " + std::to_string(c.r) + ")";
}

class GatheredPicturesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        resetLibrary();
        ZvTextureManager::instance().start();
        ASSERT_TRUE(ZvTextureManager::instance().isRunning());
        ASSERT_TRUE(dir.isValid());
        scene->setCanvasType(0);
    }
    void TearDown() override
    {
        placed.clear();
        scene.reset();
        resetLibrary();
    }

    // The colour of grid zone i: distinct for every zone, opaque.
    static Bgra gridColour(int i)
    {
        return Bgra{uint8_t(20 + 9 * i), uint8_t(230 - 7 * i), uint8_t(60 + (i * 37) % 150), 255};
    }

    std::shared_ptr<ZvImageElement> stillElement(Bgra colour)
    {
        const QString path = dir.filePath(QString("still%1.png").arg(files++));
        const unsigned argb = 0xFF000000u | unsigned(colour.r) << 16 | unsigned(colour.g) << 8 | colour.b;
        if (!makeSolidPng(path, 32, 32, argb)) return nullptr;
        auto element = std::make_shared<ZvImageElement>(path.toStdWString(), 32, 32, 1);
        element->init();
        return element;
    }

    ZvZonePtr place(const std::shared_ptr<ZvElement> &element, Bgra colour, int x, int y, int w, int h)
    {
        auto zone = scene->addZone(element, ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 1), 1, 0, false, false, L"");
        zone->setKeepProportion(false);
        placed.push_back({zone, colour, x, y, w, h});
        return zone;
    }

    Picture pass()
    {
        target.begin();
        scene->renderFrame(canvas, target.data, {}, false);
        target.end();
        return readPicture(target);
    }

    // Passes until every picture has arrived (the middle of each placed zone no longer
    // black), then one more.
    Picture settled()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const Picture picture = pass();
            bool all = true;
            for (const Placed &p : placed)
                all = all && !near(picture.at(p.x + p.w / 2, p.y + p.h / 2), Bgra{0, 0, 0, 255});
            if (all) return pass();
            QTest::qWait(5);
        }
        return pass();
    }

    QTemporaryDir dir;
    int files = 0;
    std::shared_ptr<ZvScence> scene = std::make_shared<ZvScence>();
    Target target = makeTarget(kWidth, kHeight);
    std::shared_ptr<ZvCanvas> canvas = pixelCanvas(kWidth, kHeight);
    std::vector<Placed> placed;
};

} // namespace

TEST_F(GatheredPicturesTest, EveryZoneShowsItsPictureInDrawingOrder)
{
    // A grid of 24 still pictures, each 60 x 45 with gaps (the first sixteen go out in one
    // multi-draw, the rest are still gathered), then in drawing order: a translucent
    // picture over zone 22, a zone of another kind over zones 19 and 20, a still picture
    // over it and zone 20, the same element again beside it, the first grid element
    // again over zone 17, and a last still picture over zones 16 and 17.
    std::vector<std::shared_ptr<ZvImageElement>> grid;
    for (int i = 0; i < 24; ++i) {
        grid.push_back(stillElement(gridColour(i)));
        ASSERT_TRUE(grid.back());
        place(grid.back(), gridColour(i), 5 + (i % kColumns) * 65, 5 + (i / kColumns) * 48, 60, 45);
    }
    const Bgra glass{255, 255, 255, 255};
    auto glassZone = place(stillElement(glass), glass, 280, 155, 20, 20);
    glassZone->transparencyValue = 50;
    const Bgra painted{200, 40, 40, 255};
    place(std::make_shared<PaintedElement>(ZV_ELEMENT_IMAGE, painted, 16, 16), painted, 100, 160, 70, 20);
    const Bgra over{10, 250, 250, 255};
    auto overElement = stillElement(over);
    place(overElement, over, 150, 165, 30, 10);
    place(overElement, over, 185, 165, 8, 10);
    place(grid.front(), gridColour(0), 340, 110, 20, 20);
    const Bgra last{120, 120, 250, 255};
    place(stillElement(last), last, 290, 110, 40, 20);

    const Picture picture = settled();
    savePicture(picture, "scene", "gathered-pictures");

    // The grid zones where nothing lies over them.
    for (int i = 0; i < 24; ++i) {
        const Placed &p = placed[size_t(i)];
        const int x = p.x + 4, y = p.y + 4;
        EXPECT_TRUE(near(picture.at(x, y), p.colour)) << "grid zone " << i << " at (" << x << ", " << y << ") shows "
                                                       << describe(picture.at(x, y)) << ", not " << describe(p.colour);
    }
    // Each later zone lies over what was drawn before it, gathered or not.
    const struct
    {
        int x, y;
        Bgra colour;
        const char *what;
    } layers[] = {
        {110, 170, painted, "the other kind over grid zone 19"},
        {160, 170, over, "a picture over the other kind"},
        {175, 170, over, "a picture over grid zone 20"},
        {189, 170, over, "the same picture again"},
        {350, 120, gridColour(0), "the first element again, over zone 17"},
        {300, 120, last, "the last zone"},
    };
    for (const auto &l : layers)
        EXPECT_TRUE(near(picture.at(l.x, l.y), l.colour)) << l.what << ": " << describe(picture.at(l.x, l.y));
    // Half of white over grid zone 22: neither of the two colours alone.
    const Bgra blend = picture.at(290, 165);
    const Bgra under = gridColour(22);
    EXPECT_FALSE(near(blend, under)) << "the translucent picture is missing over zone 22";
    EXPECT_FALSE(near(blend, glass)) << "the translucent picture covers zone 22";
    EXPECT_NEAR(blend.g, (under.g + 255) / 2, 6) << describe(blend);
    // The outlines lie over every picture: the bottom edge of the last zone, drawn last.
    EXPECT_GT(picture.count(Bgra{255, 255, 0, 255}, 295, 128, 325, 132), 20) << "the outline under the pictures";

    // Mesa numbers the draws of a multi-draw: the pictures were drawn gathered, not one by one.
    EXPECT_GT(target.data->m_pictureBatch->gatheredPictures(), 0u);
}
