#pragma once

// A real-time scene drawn into a 200 x 100 target: the element tests place their element
// in a zone and read back what a scene pass shows.

#include "support/scene/drawtestsupport.h"

#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>

struct ZoneScene
{
    ZoneScene() : scene(std::make_shared<ZvScence>()) { scene->setCanvasType(0); }

    // The element fills the zone's rectangle, whatever its own proportions.
    std::shared_ptr<ZvZone> show(const std::shared_ptr<ZvElement> &element, int x = 20, int y = 10, int w = 120,
                                 int h = 80)
    {
        auto zone = scene->addZone(element, ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 1), 1, 0, false, false, L"");
        zone->setKeepProportion(false);
        return zone;
    }

    // One scene pass into the target, read back.
    drawtest::Picture pass()
    {
        target.begin();
        scene->renderFrame(canvas, target.data, {}, false);
        target.end();
        return drawtest::readPicture(target);
    }

    // Passes until done holds: the workers publish their pictures on their own time, and
    // the GUI thread serves the players' devices between passes.
    bool passUntil(const std::function<bool(const drawtest::Picture &)> &done, int limitMs = 20000, int pollMs = 5)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < limitMs) {
            if (done(pass())) return true;
            QTest::qWait(pollMs);
        }
        return false;
    }

    std::shared_ptr<ZvScence> scene;
    drawtest::Target target = drawtest::makeTarget(200, 100);
    std::shared_ptr<ZvCanvas> canvas = drawtest::pixelCanvas(200, 100);
};
