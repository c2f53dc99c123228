#pragma once

// Text elements in zones of other proportions than their pictures: what a scene pass
// shows of the element alone in a zone that fills the target, and the checks that the
// text kept its shape.

#include "support/testenvironment.h"
#include "support/scene/drawtestsupport.h"

#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace textproportions {

// Red text: what the text elements of these tests draw their glyphs in.
inline bool ink(const drawtest::Bgra &p) { return p.r > 160 && p.b < 96 && p.g < 96; }

// The element alone in a stretching zone of width x height over green, drawn once its
// first picture is there (published says so).
inline drawtest::Picture showAlone(const std::shared_ptr<ZvElement> &element, int width, int height,
                                   const std::function<bool()> &published)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    auto zone = scene->addZone(element, ZvAreaRect(0, 0, uint32_t(width), uint32_t(height), 1), 1, 0, false, false,
                               L"");
    zone->setKeepProportion(false);
    drawtest::Target target = drawtest::makeTarget(width, height);
    std::shared_ptr<ZvCanvas> canvas = drawtest::pixelCanvas(width, height);
    element->play(0);
    EXPECT_TRUE(testenv::waitUntil(published)) << "no picture";
    target.begin(0x00FF00);
    scene->renderFrame(canvas, target.data, {}, false);
    target.end();
    return drawtest::readPicture(target);
}

// The element's picture (own, one pixel for one, red ink on blue) as shown: its
// rectangle as large as fits with own's proportions, centred, and the ink grown as much
// across as down.
inline void expectKeptProportions(const drawtest::Picture &own, const drawtest::Picture &shown)
{
    int px0, py0, px1, py1;
    ASSERT_TRUE(shown.boundsWhere([](const drawtest::Bgra &p) { return p.g < 128; }, px0, py0, px1, py1));
    const double scale = std::min(double(shown.width) / own.width, double(shown.height) / own.height);
    EXPECT_NEAR(px1 - px0, own.width * scale, 2.0);
    EXPECT_NEAR(py1 - py0, own.height * scale, 2.0);
    EXPECT_NEAR((px0 + px1) / 2.0, shown.width / 2.0, 1.5);
    EXPECT_NEAR((py0 + py1) / 2.0, shown.height / 2.0, 1.5);
    int ix0, iy0, ix1, iy1, sx0, sy0, sx1, sy1;
    ASSERT_TRUE(own.boundsWhere(ink, ix0, iy0, ix1, iy1));
    ASSERT_TRUE(shown.boundsWhere(ink, sx0, sy0, sx1, sy1));
    const double across = double(sx1 - sx0) / (ix1 - ix0), down = double(sy1 - sy0) / (iy1 - iy0);
    EXPECT_NEAR(across / down, 1.0, 0.12) << "ink " << sx1 - sx0 << " x " << sy1 - sy0 << " from " << ix1 - ix0
                                          << " x " << iy1 - iy0;
}

} // namespace textproportions
