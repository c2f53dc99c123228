// The render widget base: the start/stop contract of its render loop, a device that
// cannot be made, destruction while drawing, the view transform and its clamps.
#include "canvastestsupport.h"

#include "app/canvas/d3dwidget.h"

#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <utility>
#include <vector>

using namespace canvastest;

namespace {

// A canvas whose loop clears to one colour every frameMs, re-laying out on a new size.
class ColourWidget : public D3DWidget
{
public:
    explicit ColourWidget(QColor colour, int frameMs = 16, QWidget *parent = nullptr)
        : D3DWidget(parent), m_colour(colour), m_frameMs(frameMs)
    {
        setCanvas(std::make_shared<ZvCanvas>());
    }
    // The loop calls this class's renderLoop and reads its members, so it has to end while they
    // still exist. The flag is cleared before the wait, because the loop leaves only once it sees
    // running false or its sleep is cut.
    ~ColourWidget() override
    {
        running = false;
        waitRenderTask();
    }

    // One call is one whole run of the loop. It is counted before the device is made, so a run
    // that fails to get one still shows in loops but presents no frame.
    void renderLoop() override
    {
        ++loops;
        if (!createRenderData()) return;
        const auto device = m_RenderData->m_D3DResource;
        // The mask drops the alpha byte that rgb() sets: QColor(0, 0, 255) gives 0xFF0000FF, and
        // 0x0000FF goes to beginFrame.
        const uint32_t colour = uint32_t(m_colour.rgb() & 0xFFFFFF);
        while (running) {
            // The size is taken up here, before beginFrame, so that a frame is never begun with
            // one size and laid out again halfway.
            applyResizeIfChanged();
            device->beginFrame(colour, 3);
            device->endFrame(0);
            // Counted only after endFrame, so a test that waits for a number of frames knows that
            // many have been ended.
            countFrame();
            if (!sleepFor(std::chrono::milliseconds(m_frameMs))) break;
        }
    }

    // Both are atomic because the tests read them while the loop is running; loops is raised by
    // the loop itself.
    std::atomic<int> starts{0};
    std::atomic<int> loops{0};

protected:
    // Refuses a start until the widget is inited, and counts only the starts it accepts. This is
    // what keeps starts at 0 for a StartDraw that comes before onFirstShow.
    bool beginDraw() override
    {
        if (!inited) return false;
        ++starts;
        return true;
    }

private:
    const QColor m_colour;
    const int m_frameMs;
};

// Records the steps that reach the state machine; the first may move lastPoint there.
class StepWidget : public D3DWidget
{
public:
    StepWidget() { setCanvas(std::make_shared<ZvCanvas>()); }
    // Takes the place of the real state machine and leaves lastPoint alone unless jumpToEnd is
    // set. Successive moves in a test are therefore all measured from the same starting point.
    void decideMoveState(int x, int y) override
    {
        steps.emplace_back(x, y);
        // The comma joins both assignments into one statement, so the if governs the pair.
        if (jumpToEnd) edit.lastPoint[0] = endX, edit.lastPoint[1] = endY;
    }
    std::vector<std::pair<int, int>> steps;
    bool jumpToEnd = false;
    int endX = 0, endY = 0;
};

// Asks for at least count, since the loop goes on drawing and may pass the exact number between
// two looks.
bool framesReach(const D3DRenderBase &widget, long long count)
{
    return waitFor([&] { return widget.framesPresented() >= count; });
}

void place(QWidget &widget, int slotIndex, int w = 96, int h = 64)
{
    widget.setGeometry(QRect(slot(slotIndex), QSize(w, h)));
}

} // namespace

TEST(RenderWidget, StartsOnceOnFirstShowAndStopsWithTheRenderDataKept)
{
    ColourWidget widget(QColor(0, 0, 255));
    place(widget, 0);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    widget.StartDraw(); // before onFirstShow: nothing
    EXPECT_FALSE(widget.isDrawing());
    EXPECT_EQ(widget.starts, 0);

    widget.onFirstShow();
    EXPECT_TRUE(widget.isInited());
    ASSERT_TRUE(framesReach(widget, 3));
    widget.onFirstShow();
    widget.StartDraw();
    EXPECT_EQ(widget.starts, 1) << "a second show or start while drawing starts nothing";
    EXPECT_EQ(widget.loops, 1);

    const QRect area(slot(0), QSize(96, 64));
    // All 96 x 64 = 6144 pixels must be blue, so a clear that covers only part of the window
    // fails.
    EXPECT_TRUE(waitFor([&] { return countColour(grabScreen(area), QRect(0, 0, 96, 64), Qt::blue) == 96 * 64; }));

    widget.StopDraw();
    EXPECT_FALSE(widget.isDrawing());
    const auto data = widget.renderData();
    ASSERT_TRUE(data);
    // Read after StopDraw, when no loop is left to raise it, so it can serve as the base for the
    // checks below.
    const long long stoppedAt = widget.framesPresented();
    widget.StopDraw(); // not drawing: returns at once
    EXPECT_EQ(widget.framesPresented(), stoppedAt);

    // No onFirstShow is needed this time: the widget stayed inited through the stop, so beginDraw
    // accepts the start and starts becomes 2.
    widget.StartDraw();
    ASSERT_TRUE(framesReach(widget, stoppedAt + 3));
    widget.StopDraw();
    EXPECT_EQ(widget.renderData(), data) << "the render data survives a stop and is reused";
    EXPECT_EQ(widget.starts, 2);
}

TEST(RenderWidget, StopDrawCutsThePacingSleepShort)
{
    // A frame budget far beyond any wait: StopDraw must not sit it out.
    ColourWidget widget(QColor(255, 0, 255), 60000);
    place(widget, 1);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.onFirstShow();
    // The loop goes to sleep right after it counts a frame, so once the first frame is seen it is
    // in its 60 second sleep or about to enter it.
    ASSERT_TRUE(framesReach(widget, 1));
    const auto before = std::chrono::steady_clock::now();
    widget.StopDraw();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_FALSE(widget.isDrawing());
    // Half the frame budget: a stop that waited for the sleep to end would fail, while a slow
    // machine still has plenty of room.
    EXPECT_LT(took, std::chrono::seconds(30));
}

TEST(RenderWidget, ADeviceThatCannotBeMadeLeavesTheWidgetBlackAndTheNextShowTriesAgain)
{
    QWidget host;
    host.setGeometry(QRect(slot(2), QSize(120, 80)));
    host.setStyleSheet("background: black");
    auto *widget = new ColourWidget(QColor(0, 255, 0), 16, &host);
    widget->setGeometry(0, 0, 0, 0); // no surface to draw on yet
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Emitted on the render thread: counted there.
    std::atomic<int> failed{0};
    // A direct connection runs the lambda on the emitting thread, hence the atomic counter. The
    // lambda refers to a local variable, so the loop must have ended before this test returns.
    QObject::connect(widget, &D3DRenderBase::deviceFailed, widget, [&] { ++failed; }, Qt::DirectConnection);

    widget->onFirstShow();
    // The checks that follow run as soon as the signal is counted, so they also require the widget
    // to have cleared its state before it emits.
    ASSERT_TRUE(waitFor([&] { return failed == 1; }));
    EXPECT_FALSE(widget->isRunning());
    EXPECT_FALSE(widget->isInited()) << "cleared, so that the next show tries again";
    EXPECT_EQ(widget->deviceFailures(), 1);
    EXPECT_FALSE(widget->renderData());
    EXPECT_EQ(widget->framesPresented(), 0);

    widget->setGeometry(10, 10, 64, 48);
    QCoreApplication::processEvents();
    widget->onFirstShow();
    ASSERT_TRUE(framesReach(*widget, 3));
    // The widget is a child at (10, 10), so its place on the desktop is the host's corner plus
    // that offset.
    const QRect area(slot(2) + QPoint(10, 10), QSize(64, 48));
    EXPECT_TRUE(waitFor([&] { return countColour(grabScreen(area), QRect(0, 0, 64, 48), Qt::green) == 64 * 48; }));
    widget->StopDraw();
}

TEST(RenderWidget, DestroyedWhileDrawingStopsItsLoopFirst)
{
    // Alone, inside a parent that goes away, and two side by side, some before their
    // first frame: the sanitizers see every render data freed after its loop.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        auto *host = new QWidget;
        host->setGeometry(QRect(slot(3), QSize(200, 80)));
        auto *first = new ColourWidget(QColor(200, 0, 0), 1, host);
        auto *second = new ColourWidget(QColor(0, 0, 200), 1, host);
        first->setGeometry(0, 0, 90, 60);
        second->setGeometry(100, 0, 90, 60);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
        first->onFirstShow();
        second->onFirstShow();
        // Six rounds pair both choices in every way: 0 deletes first without waiting for frames, 3
        // does so after frames, 2 and 4 delete only the host without waiting, 1 and 5 after
        // frames.
        if (round % 2) {
            ASSERT_TRUE(framesReach(*first, 2) && framesReach(*second, 2));
        }
        // Deleting a child takes it off its parent's list, so the host then destroys only the
        // second widget.
        if (round % 3 == 0) delete first;
        delete host;
    }
}

TEST(RenderWidget, ANewSizeIsLaidOutByTheNextFrame)
{
    // Inside a panel, as the program holds its canvases: a top-level window's resize
    // reaches the widget only when the window system confirms it.
    QWidget host;
    place(host, 4, 160, 120);
    // Declared after host, so it is destroyed first and leaves its parent; otherwise host would
    // try to delete an object on the stack.
    ColourWidget widget(QColor(0, 128, 128), 16, &host);
    widget.setGeometry(0, 0, 80, 60);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.onFirstShow();
    const auto canvas = widget.canvas();
    ASSERT_TRUE(waitFor([&] { return canvas->getCanvasWidth() == 80 && canvas->getCanvasHeight() == 60; }));
    widget.resize(140, 100); // nothing happens on the GUI thread
    ASSERT_EQ(widget.size(), QSize(140, 100));
    EXPECT_TRUE(waitFor([&] { return canvas->getCanvasWidth() == 140 && canvas->getCanvasHeight() == 100; }));
    EXPECT_TRUE(waitFor([&] { return canvas->viewportWidth == 140 && canvas->viewportHeight == 100; }));
    const QRect area(slot(4), QSize(140, 100));
    EXPECT_TRUE(waitFor([&] { return countColour(grabScreen(area), QRect(0, 0, 140, 100), QColor(0, 128, 128)) == 140 * 100; }));
    widget.StopDraw();
}

TEST(RenderWidget, WidgetAndCanvasPointsMapBothWays)
{
    D3DWidget widget;
    const auto canvas = std::make_shared<ZvCanvas>();
    widget.setCanvas(canvas);
    struct Case
    {
        int zoom, viewX, viewY;
    };
    // A canvas point is zoom times the widget point plus the view position. At zoom 4 and view
    // -4000, x = 17 gives 68 - 4000 = -3932, and back (-3932 + 4000) / 4 = 17. The way back is
    // exact because each product divides evenly.
    for (const Case &c : {Case{1, 0, 0}, Case{4, -4000, -4000}, Case{32, 1234, -56}, Case{7, 3, 5}}) {
        canvas->zoom = c.zoom;
        canvas->setViewPosition(c.viewX, c.viewY);
        for (const auto &[x, y] : {std::pair{0, 0}, std::pair{17, -3}, std::pair{-250, 999}}) {
            double cx = 0, cy = 0;
            int wx = 0, wy = 0;
            EXPECT_EQ(widget.widgetToCanvas(x, y, &cx, &cy), 0);
            EXPECT_EQ(cx, double(c.zoom) * x + c.viewX);
            EXPECT_EQ(widget.canvasToWidget(int(cx), int(cy), &wx, &wy), 0);
            EXPECT_EQ(std::pair(wx, wy), std::pair(x, y)) << "zoom " << c.zoom;
        }
    }
    // Truncation towards zero: -5 units at zoom 4 is -1 pixel, not -2.
    canvas->zoom = 4;
    canvas->setViewPosition(0, 0);
    int wx = 0, wy = 0;
    widget.canvasToWidget(-5, 5, &wx, &wy);
    EXPECT_EQ(wx, -1);
    EXPECT_EQ(wy, 1);
}

TEST(RenderWidget, ZoomStopsAtItsLimitsAndStillAsksForTheScrollBars)
{
    D3DWidget widget;
    const auto canvas = std::make_shared<ZvCanvas>();
    widget.setCanvas(canvas);
    QSignalSpy reload(&widget, &D3DWidget::ReloadScrollValue);
    canvas->zoom = 1;
    // Zoom counts canvas units per pixel, so zooming in lowers it, and 1 is the closest view.
    widget.zoomIn();
    EXPECT_EQ(canvas->getZoom(), 1);
    canvas->zoom = 32;
    widget.zoomOut();
    EXPECT_EQ(canvas->getZoom(), 32);
    widget.zoomIn();
    EXPECT_EQ(canvas->getZoom(), 31);
    widget.resetView();
    EXPECT_EQ(std::pair(canvas->getViewX(), canvas->getViewY()), std::pair(0, 0));
    // Two calls stopped at a limit, one real step and resetView make four; setting canvas->zoom
    // directly emits nothing.
    EXPECT_EQ(reload.count(), 4);
}

TEST(RenderWidget, DraggedPointsAreClampedToTheCanvasArea)
{
    D3DWidget widget;
    const auto canvas = std::make_shared<ZvCanvas>();
    widget.setCanvas(canvas);
    const int ox = canvas->canvasOriginX, oy = canvas->canvasOriginY;
    struct Case
    {
        int zoom;
        int wx, wy;
        double cx, cy;
        int expectWx, expectWy;
        double expectCx, expectCy;
        bool corrected;
    };
    // The area runs 100000 units right and 50000 down from the origin. The overshoot divided by
    // the zoom is taken off the widget point: 10 units at zoom 4 are 2.5 pixels, so 100 becomes
    // 97.5. In the third row 7 and 9 units at zoom 2 give 13.5 and 14.5, stored as 13 and 14.
    const Case cases[] = {
        {4, 100, 50, ox + 100010.0, oy + 10.0, 97, 50, ox + 100000.0, oy + 10.0, true}, // 97.5 truncated
        {4, 100, 50, ox + 500.0, oy + 600.0, 100, 50, ox + 500.0, oy + 600.0, false},
        {2, 10, 10, ox - 7.0, oy - 9.0, 13, 14, double(ox), double(oy), true},         // both axes, low edges
        {1, 10, 10, ox + 3.0, oy + 50004.0, 10, 6, ox + 3.0, oy + 50000.0, true},
    };
    for (const Case &c : cases) {
        canvas->zoom = c.zoom;
        int wx = c.wx, wy = c.wy;
        double cx = c.cx, cy = c.cy;
        EXPECT_EQ(widget.clampToCanvasArea(&wx, &wy, &cx, &cy), c.corrected);
        EXPECT_EQ(std::pair(wx, wy), std::pair(c.expectWx, c.expectWy));
        EXPECT_EQ(std::pair(cx, cy), std::pair(c.expectCx, c.expectCy));
        // One widget serves all rows, so the second row also shows that insideArea is set again
        // after a clamped point had cleared it.
        EXPECT_EQ(bool(widget.insideArea), !c.corrected);
    }
}

TEST(RenderWidget, TheGroupRectangleStopsAtTheAreaEdge)
{
    D3DWidget widget;
    const auto canvas = std::make_shared<ZvCanvas>();
    widget.setCanvas(canvas);
    canvas->zoom = 2;
    const int ox = canvas->canvasOriginX;
    // 100 units wide, its right edge 20 units from the area's right edge.
    widget.edit.groupRect.setRect(ox + 100000 - 120, 0, 100, 50, 1);
    // The pointer position from which the move is measured: x = 505 means 5 pixels, which is 10
    // units at zoom 2.
    widget.edit.lastPoint[0] = 500;
    widget.edit.lastPoint[1] = 300;

    int x = 505, y = 300; // 10 units right: still inside
    EXPECT_FALSE(widget.clampGroupRect(&x, &y));
    EXPECT_TRUE(widget.insideArea);
    EXPECT_EQ(x, 505);

    x = 530, y = 302; // 60 units right: the right corners would be 40 beyond
    EXPECT_TRUE(widget.clampGroupRect(&x, &y));
    EXPECT_FALSE(widget.insideArea);
    EXPECT_EQ(x, 510) << "pulled back by 40 units = 20 pixels";
    EXPECT_EQ(y, 302);
}

TEST(RenderWidget, ADiagonalStepReachesTheStateMachineVerticalFirst)
{
    StepWidget widget;
    widget.edit.lastPoint[0] = 10;
    widget.edit.lastPoint[1] = 20;
    // A move to the point already held by lastPoint produces no step.
    widget.onPointerMoved(10, 20);
    EXPECT_TRUE(widget.steps.empty());
    widget.onPointerMoved(15, 20);
    widget.onPointerMoved(10, 25);
    EXPECT_EQ(widget.steps, (std::vector<std::pair<int, int>>{{15, 20}, {10, 25}}));

    widget.steps.clear();
    // Both axes change, so the move is split: first y alone to (10, 27), then x to (14, 27).
    widget.onPointerMoved(14, 27);
    EXPECT_EQ(widget.steps, (std::vector<std::pair<int, int>>{{10, 27}, {14, 27}}));

    // A first step that already brought lastPoint to the target ends the split.
    widget.steps.clear();
    widget.jumpToEnd = true;
    widget.endX = 30, widget.endY = 40;
    // The step to (10, 40) sets lastPoint to (30, 40), already the target, so the horizontal step
    // is not sent.
    widget.onPointerMoved(30, 40);
    EXPECT_EQ(widget.steps, (std::vector<std::pair<int, int>>{{10, 40}}));
}
