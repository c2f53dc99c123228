// The layout canvases' pointer logic without a window: the handles of quarter-turned and
// turned rectangles, turning, moving and clamping, the rubber band and group moves,
// picking order, deleting, and the snapping with its pull to get free and the pointer's
// grip.
#include "editingfixture.h"

#include "app/canvas/editing/layouteditor.h"
#include "app/canvas/editing/reallayoutvariant.h"
#include "app/canvas/editing/virtuallayoutvariant.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <cmath>

namespace {

using editingtest::box;

// A project with temporary displays and screens at given places; zoom 2 on both layout
// canvases with the view at (0, 0), so widget (x, y) is canvas (2x, 2y).
class LayoutEditing : public ::testing::Test
{
protected:
    static constexpr int kZoom = 2;

    LayoutEditing()
    {
        scheme = std::make_shared<ZvScheme>();
        setCurScheme(scheme);
        for (const auto &canvas : {scheme->displayCanvas, scheme->screenCanvas}) {
            canvas->zoom = kZoom;
            canvas->viewX = 0;
            canvas->viewY = 0;
        }
        virtualEditor.setCanvas(scheme->displayCanvas);
        realEditor.setCanvas(scheme->screenCanvas);
        for (LayoutEditor *editor : {&virtualEditor, &realEditor})
            editor->setCursorMover([this](int x, int y) { cursorMoves.emplace_back(x, y); });
    }
    ~LayoutEditing() override { setCurScheme(nullptr); }

    std::shared_ptr<ZvDisplay> display(int x, int y, int w, int h)
    {
        auto d = std::make_shared<ZvDisplay>(x, y, w, h, x, y, uint32_t(w), uint32_t(h), L"D", kZoom, true);
        scheme->tempDisplays.push_back(d);
        scheme->publishTempDisplays();
        return d;
    }
    std::shared_ptr<ZvScreenStencil> screen(int x, int y, int w, int h)
    {
        auto s = std::make_shared<ZvScreenStencil>(x, y, uint32_t(w), uint32_t(h), kZoom, kZoom);
        scheme->tempScreens.push_back(s);
        scheme->publishTempScreens();
        return s;
    }
    // Press, then one-pixel steps in x and then in y, then release.
    void drag(LayoutEditor &editor, int x0, int y0, int dx, int dy)
    {
        press(editor, x0, y0);
        steps(editor, dx, dy);
        editor.MoveStateMachine(pointer[0], pointer[1], LayoutEditor::kRelease);
    }
    void press(LayoutEditor &editor, int x, int y)
    {
        pointer[0] = x;
        pointer[1] = y;
        editor.MoveStateMachine(x, y, LayoutEditor::kPress);
    }
    // Each step starts where the pointer is: where the last one ended, or where a snap put it.
    void steps(LayoutEditor &editor, int dx, int dy)
    {
        auto step = [&](int sx, int sy) {
            const size_t moves = cursorMoves.size();
            pointer[0] += sx;
            pointer[1] += sy;
            editor.MoveStateMachine(pointer[0], pointer[1], LayoutEditor::kMove);
            if (cursorMoves.size() != moves) {
                pointer[0] = cursorMoves.back().first;
                pointer[1] = cursorMoves.back().second;
            }
        };
        for (int i = 0; i < std::abs(dx); ++i) step(dx > 0 ? 1 : -1, 0);
        for (int i = 0; i < std::abs(dy); ++i) step(0, dy > 0 ? 1 : -1);
    }
    static ZVRectangle corners(const std::shared_ptr<ZvAreaBase> &area) { return area->rectSnapshot().corners; }
    static ZVRectangle outputCorners(const std::shared_ptr<ZvScreenStencil> &s) { return s->outputRectSnapshot().corners; }

    std::shared_ptr<ZvScheme> scheme;
    ZoneEditState state;
    VirtualLayoutVariant virtualVariant;
    RealLayoutVariant realVariant;
    LayoutEditor virtualEditor{state, virtualVariant};
    LayoutEditor realEditor{state, realVariant};
    std::vector<std::pair<int, int>> cursorMoves;
    int pointer[2] = {0, 0};
};

// Every corner a right angle, to within the whole-unit rounding of the corners.
bool isRectangle(const ZVRectangle &r)
{
    for (int i = 0; i < 4; ++i) {
        const ZvPoint &a = r[i], &b = r[(i + 1) % 4], &c = r[(i + 2) % 4];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
        if (std::fabs(cosine) > 0.02) return false;
    }
    return true;
}

} // namespace

TEST_F(LayoutEditing, EightHandlesResizeAnAxisAlignedRectangleAndRefuseSidesUnderSixteenUnits)
{
    // A 400 x 200 display at (400, 400): corners (400,400) (800,400) (800,600) (400,600).
    struct Row
    {
        int handle;
        int px, py; // widget point of the handle
        int dx, dy; // pixels dragged
        ZVRectangle expected;
    };
    const Row rows[] = {
        {0, 200, 200, -10, -5, box(380, 390, 420, 210)},
        {1, 400, 200, 10, -5, box(400, 390, 420, 210)},
        {2, 400, 300, 10, 5, box(400, 400, 420, 210)},
        {3, 200, 300, -10, 5, box(380, 400, 420, 210)},
        {4, 300, 200, 7, -5, box(400, 390, 400, 210)},
        {5, 400, 250, 10, 7, box(400, 400, 420, 200)},
        {6, 300, 300, 7, 5, box(400, 400, 400, 210)},
        {7, 200, 250, -10, 7, box(380, 400, 420, 200)},
        // Corner 2 pulled to 16 units from the opposite corner: allowed.
        {2, 400, 300, -192, 0, box(400, 400, 16, 200)},
    };
    for (const Row &row : rows) {
        scheme->tempDisplays.clear();
        const auto d = display(400, 400, 400, 200);
        scheme->selectArea(d);
        drag(virtualEditor, row.px, row.py, row.dx, row.dy);
        EXPECT_EQ(corners(d), row.expected) << "handle " << row.handle << " by " << row.dx << "," << row.dy;
        EXPECT_EQ(scheme->getCurrentDisplay(), d);
    }
    // One step that would leave a side under 16 units moves nothing.
    const struct
    {
        int px, py, tx, ty;
    } refused[] = {{400, 300, 207, 300}, {300, 300, 300, 206}, {200, 200, 393, 250}, {300, 200, 300, 294}};
    for (const auto &row : refused) {
        scheme->tempDisplays.clear();
        const auto d = display(400, 400, 400, 200);
        scheme->selectArea(d);
        virtualEditor.MoveStateMachine(row.px, row.py, LayoutEditor::kPress);
        virtualEditor.MoveStateMachine(row.tx, row.ty, LayoutEditor::kMove);
        virtualEditor.MoveStateMachine(row.tx, row.ty, LayoutEditor::kRelease);
        EXPECT_EQ(corners(d), box(400, 400, 400, 200)) << row.tx << "," << row.ty;
    }
}

TEST_F(LayoutEditing, TurnedOutputRectanglesResizeAlongTheirOwnAxesAndTurnByTheRotateHandle)
{
    const auto s = screen(1000, 1000, 400, 200);
    scheme->selectAreaQuiet(s);
    // The rotate handle floats above the centre (1200, 1100): pointing right, down, left and
    // up from the centre gives 90, 180, 270 and 0 degrees.
    const ZvAreaRect before = s->outputRectSnapshot();
    const ZvPoint handle = {(before.handleBoxes[8][0].x + before.handleBoxes[8][2].x) / 2,
                            (before.handleBoxes[8][0].y + before.handleBoxes[8][2].y) / 2};
    realEditor.MoveStateMachine(int(handle.x / kZoom), int(handle.y / kZoom), LayoutEditor::kPress);
    ASSERT_EQ(state.editMode, 8);
    const struct
    {
        int x, y, angle;
    } turns[] = {{700, 550, 90}, {600, 650, 180}, {500, 550, 270}, {600, 450, 0}};
    for (const auto &turn : turns) {
        realEditor.MoveStateMachine(turn.x, turn.y, LayoutEditor::kMove);
        EXPECT_EQ(s->outputRectSnapshot().angle % 360, turn.angle);
    }
    realEditor.MoveStateMachine(0, 0, LayoutEditor::kRelease);
    // The screen's own rectangle never turns.
    EXPECT_EQ(s->rectSnapshot().angle, 0);

    // Turned by 30 degrees: corner 2 follows the pointer, corner 0 stays, the shape stays a
    // rectangle and does not snap back to the axes.
    s->setOutputAngle(30);
    const ZvAreaRect turned = s->outputRectSnapshot();
    const ZvPoint c2 = turned.corners[2];
    realEditor.MoveStateMachine(int(c2.x / kZoom), int(c2.y / kZoom), LayoutEditor::kPress);
    ASSERT_EQ(state.editMode, 2);
    realEditor.MoveStateMachine(int(c2.x / kZoom) + 20, int(c2.y / kZoom) + 10, LayoutEditor::kMove);
    realEditor.MoveStateMachine(0, 0, LayoutEditor::kRelease);
    const ZVRectangle after = outputCorners(s);
    EXPECT_EQ(after[0], turned.corners[0]);
    EXPECT_NE(after[2], turned.corners[2]);
    EXPECT_TRUE(isRectangle(after));
    EXPECT_NE(after[0].y, after[1].y) << "still turned";
}

TEST_F(LayoutEditing, BodyDragMovesPixelsTimesZoomAndStopsAtTheCanvasArea)
{
    const auto d = display(20000, 20000, 400, 200);
    // Nothing selected: the press picks the display by its body.
    drag(virtualEditor, 10100, 10050, 30, -20);
    EXPECT_EQ(corners(d), box(20060, 19960, 400, 200));
    EXPECT_EQ(scheme->getCurrentDisplay(), d);

    // Far beyond the area's right border (canvas origin -4000 plus 100000) the pointer is
    // held at the border, the rectangle stops there and the pointer no longer follows.
    virtualEditor.MoveStateMachine(10100, 10000, LayoutEditor::kPress);
    virtualEditor.MoveStateMachine(60000, 10000, LayoutEditor::kMove);
    EXPECT_FALSE(virtualEditor.cursorFollows());
    const double right = corners(d)[1].x;
    virtualEditor.MoveStateMachine(70000, 10000, LayoutEditor::kMove);
    EXPECT_EQ(corners(d)[1].x, right);
    virtualEditor.MoveStateMachine(0, 0, LayoutEditor::kRelease);
}

TEST_F(LayoutEditing, PressPicksTheLastAreaOfTheLaterListAndTheMenuTheFirst)
{
    const auto d = display(0, 0, 1000, 1000);
    const auto first = screen(100, 100, 400, 400);
    const auto second = screen(200, 200, 400, 400);
    // A left click where both screens lie takes the later one; on the display alone, the
    // display.
    virtualEditor.MoveStateMachine(150, 150, LayoutEditor::kPress);
    virtualEditor.MoveStateMachine(150, 150, LayoutEditor::kRelease);
    EXPECT_EQ(scheme->getCurrentDisplay(), second);
    EXPECT_EQ(scheme->getCurrentScreen(), second);
    EXPECT_EQ(virtualEditor.areaAt(150, 150), first);
    EXPECT_EQ(virtualEditor.areaAt(450, 450), d);
    EXPECT_EQ(virtualEditor.areaAt(5000, 5000), nullptr);
    // The real canvas knows screens only, and selects quietly.
    EXPECT_EQ(realEditor.areaAt(450, 450), nullptr);
    realEditor.MoveStateMachine(60, 60, LayoutEditor::kPress);
    realEditor.MoveStateMachine(60, 60, LayoutEditor::kRelease);
    EXPECT_EQ(scheme->getCurrentScreen(), first);
}

TEST_F(LayoutEditing, RubberBandPicksTheRightmostAndTheGroupMovesTogetherExceptWhereItIsStuck)
{
    const auto a = display(1000, 1000, 400, 200);
    const auto b = display(2000, 1400, 400, 200);
    const auto c = screen(3000, 1000, 200, 200);
    // A band over empty canvas catches nothing and selects nothing.
    drag(virtualEditor, 100, 100, 20, 20);
    EXPECT_TRUE(virtualEditor.multiSelection().empty());
    EXPECT_EQ(scheme->getCurrentDisplay(), nullptr);

    drag(virtualEditor, 400, 400, 1200, 500);
    EXPECT_EQ(virtualEditor.multiSelection().size(), 3u);
    EXPECT_TRUE(a->multiSelected && b->multiSelected && c->multiSelected);
    EXPECT_EQ(scheme->getCurrentDisplay(), c) << "the member with the rightmost first corner";
    EXPECT_EQ(state.groupRect.corners, box(1000, 1000, 2200, 600));

    // Dragging one member moves all three alike.
    drag(virtualEditor, 600, 550, 40, 30);
    EXPECT_EQ(corners(a), box(1080, 1060, 400, 200));
    EXPECT_EQ(corners(b), box(2080, 1460, 400, 200));
    EXPECT_EQ(corners(c), box(3080, 1060, 200, 200));

    // Stuck along x, the group follows the pointer only along y.
    state.groupRect.movingRight = true;
    press(virtualEditor, 600, 580);
    virtualEditor.MoveStateMachine(610, 590, LayoutEditor::kMove);
    virtualEditor.MoveStateMachine(610, 590, LayoutEditor::kRelease);
    EXPECT_EQ(corners(a), box(1080, 1080, 400, 200));
    EXPECT_EQ(corners(b), box(2080, 1480, 400, 200));
    // That pull tore it loose: the next drag moves along x again.
    drag(virtualEditor, 600, 590, 5, 0);
    EXPECT_EQ(corners(a), box(1090, 1080, 400, 200));
    EXPECT_EQ(corners(c), box(3090, 1080, 200, 200));

    // Delete asks for every member once and forgets the group.
    const std::vector<std::shared_ptr<ZvAreaBase>> removed = virtualEditor.deleteSelection();
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_TRUE(virtualEditor.multiSelection().empty());
}

TEST_F(LayoutEditing, SnapsWithinSixPixelsHoldsForSixPixelsOfPullThenJumpsSevenAndKeepsTheGrip)
{
    const auto moving = display(0, 0, 1000, 500);
    const auto target = display(1100, 0, 1000, 500);
    scheme->selectArea(moving);
    press(virtualEditor, 250, 100);
    // 44 pixels leave a gap of 12 units (6 pixels): not yet.
    steps(virtualEditor, 44, 0);
    EXPECT_EQ(corners(moving)[1].x, 1088);
    EXPECT_TRUE(cursorMoves.empty());
    // The next pixel brings it within reach: it jumps onto the other display's edge, the
    // pointer goes with it, and both right corners show a guide to the target's corners.
    steps(virtualEditor, 1, 0);
    EXPECT_EQ(corners(moving)[1].x, 1100);
    ASSERT_EQ(cursorMoves.size(), 1u);
    EXPECT_EQ(cursorMoves.back(), std::make_pair(250 + 50, 100));
    {
        const ZvAreaRect rect = moving->rectSnapshot();
        EXPECT_EQ(rect.snapRecords[1].alignXDistance, 0);
        EXPECT_EQ(rect.snapRecords[1].alignXPoint, (ZvPoint{1100, 0}));
        EXPECT_EQ(rect.snapRecords[2].alignXPoint, (ZvPoint{1100, 500}));
    }
    // Five pixels of pull leave it there.
    steps(virtualEditor, 5, 0);
    EXPECT_EQ(corners(moving)[1].x, 1100);
    // The sixth tears it loose: 7 pixels on, the pointer keeps its grip.
    steps(virtualEditor, 1, 0);
    EXPECT_EQ(corners(moving)[1].x, 1114);
    EXPECT_EQ(cursorMoves.back(), std::make_pair(250 + 57, 100));
    steps(virtualEditor, 1, 0);
    EXPECT_EQ(corners(moving)[1].x, 1116) << "free again";
    virtualEditor.MoveStateMachine(0, 0, LayoutEditor::kRelease);
    EXPECT_GE(moving->rectSnapshot().snapRecords[1].alignXDistance, ZvSnapRecord::kNoAlignment);
}

TEST_F(LayoutEditing, AStuckRectangleStaysStuckAcrossGesturesAndAResizeSnapsItsSideOnly)
{
    const auto moving = display(0, 0, 1000, 500);
    display(1100, 0, 1000, 500);
    scheme->selectArea(moving);
    drag(virtualEditor, 250, 100, 45, 0);
    ASSERT_EQ(corners(moving)[1].x, 1100);
    // A new gesture along the same axis still needs the pull of six pixels.
    drag(virtualEditor, 250, 100, 5, 0);
    EXPECT_EQ(corners(moving)[1].x, 1100);

    // The right side dragged by its handle towards the other display: only that side moves.
    scheme->tempDisplays.clear();
    const auto sized = display(0, 0, 1000, 500);
    display(1100, 0, 1000, 500);
    scheme->selectArea(sized);
    drag(virtualEditor, 500, 125, 46, 0);
    EXPECT_EQ(corners(sized), box(0, 0, 1100, 500));
}

TEST_F(LayoutEditing, SelectionFromTheOtherCanvasDropsTheGroup)
{
    const auto a = screen(1000, 1000, 200, 200);
    const auto b = screen(1400, 1000, 200, 200);
    drag(realEditor, 400, 400, 500, 200);
    ASSERT_EQ(realEditor.multiSelection().size(), 2u);
    realEditor.syncSelection(false);
    EXPECT_EQ(realEditor.multiSelection().size(), 2u) << "the current screen is a member";
    realEditor.syncSelection(true);
    EXPECT_TRUE(realEditor.multiSelection().empty());
    EXPECT_FALSE(a->multiSelected || b->multiSelected);
}
