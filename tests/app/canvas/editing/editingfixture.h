#pragma once

// A canvas and its scene without a window: zones of a plain element, the editor with its
// state, and a command sink that keeps what is sent.

#include "../../recordingsink.h"

#include "app/canvas/editing/zoneeditor.h"
#include "app/canvas/editing/zoneeditstate.h"

#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const ZvPoint &p, std::ostream *os) { *os << '(' << p.x << ", " << p.y << ')'; }
inline void PrintTo(const ZVRectangle &r, std::ostream *os)
{
    for (int i = 0; i < 4; ++i) {
        *os << (i ? " " : "");
        PrintTo(r[i], os);
    }
}

namespace editingtest {

using RecordingSink = ::RecordingSink;

// Zoom 4 and the view at the canvas origin's corner (0, 0): widget (x, y) is canvas
// (4x, 4y). No output screens.
class EditingTest : public ::testing::Test
{
protected:
    EditingTest();
    // A fresh canvas, scene, state and sink, for the next row of a table.
    void reset();

    std::shared_ptr<ZvZone> addZone(int x, int y, int w, int h, int angle = 0);
    void press(int x, int y) { editor.MoveStateMachine(x, y, ZoneEditor::kPress); }
    void moveTo(int x, int y) { editor.MoveStateMachine(x, y, ZoneEditor::kMove); }
    void release() { editor.MoveStateMachine(0, 0, ZoneEditor::kRelease); }
    // Press, steps of one pixel in x then in y to (x1, y1), release.
    void drag(int x0, int y0, int x1, int y1);
    void select(const std::shared_ptr<ZvZone> &zone) { scene->setSelectedZone(zone); }
    ZVRectangle cornersOf(const std::shared_ptr<ZvZone> &zone) const { return zone->rectSnapshot().corners; }

    std::shared_ptr<ZvCanvas> canvas;
    std::shared_ptr<ZvScence> scene;
    ZoneEditState state;
    RecordingSink sink;
    ZoneEditor editor{state, sink};
    std::vector<ZVRectangle> screens;
};

// The corners of an x, y, w, h rectangle at angle 0.
ZVRectangle box(double x, double y, double w, double h);

} // namespace editingtest
