// The full-screen output windows and the output preview, drawn for real under Xvfb and
// read back from the X server.
#include "canvastestsupport.h"

#include "app/canvas/d3dfinalwidget.h"
#include "app/canvas/d3doutputwidget.h"
#include "app/layout/outputmanagement.h"

#include "zvrender/foundation/settingsstore.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace canvastest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kDigit(0, 255, 0); // the digit pictures are green

// Counts Qt's complaint about a swap into a window the screen does not show, from any
// thread, while it lives: a window that starts its loop before the windowing system has
// shown it must not present into it.
class UnshownSwapWatch
{
public:
    UnshownSwapWatch()
    {
        s_count = 0;
        s_previous = qInstallMessageHandler(&UnshownSwapWatch::handle);
    }
    ~UnshownSwapWatch() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.contains(QLatin1String("non-exposed window"))) ++s_count;
        if (s_previous) s_previous(type, context, text);
    }
    static inline std::atomic<int> s_count{0};
    static inline QtMessageHandler s_previous = nullptr;
};

class OutputWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsStore &settings = settingsInstance();
        saved = {settings.fps(), settings.outputType(), settings.enableOutpFps()};
        settings.setFps(60);
        settings.setOutputType(1);
        settings.setEnableOutpFps(false);
    }
    void TearDown() override
    {
        SettingsStore &settings = settingsInstance();
        settings.setFps(saved.fps);
        settings.setOutputType(saved.outputType);
        settings.setEnableOutpFps(saved.showRate);
    }

    // A window for a display at desktop, its screen showing output rectangle output.
    std::unique_ptr<D3DFinalWidget> windowFor(const std::shared_ptr<ZvDisplay> &display)
    {
        auto window = std::make_unique<D3DFinalWidget>();
        window->display = display;
        return window;
    }

    struct
    {
        int fps, outputType;
        bool showRate;
    } saved{};
    OutputProject project;
};

bool framesReach(const D3DRenderBase &widget, long long count)
{
    return waitFor([&] { return widget.framesPresented() >= count; });
}

// A move with the left button held, as the window system reports it during a drag.
void dragTo(QWidget *widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

TEST_F(OutputWindows, AWindowShowsItsZoneAndItsMeasuredRate)
{
    settingsInstance().setEnableOutpFps(true);
    const QRect desktop(slot(0), QSize(320, 180));
    const auto display = project.addDisplay(desktop);
    project.addScreen(desktop, QRect(0, 0, 320, 180));
    project.mapRegions();
    project.addZone(kRed, 160, 0, 160, 180); // the right half

    auto window = windowFor(display);
    window->showOnDisplay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->geometry(), desktop);
    EXPECT_EQ(window->currentScreen(), QGuiApplication::primaryScreen());
    ASSERT_TRUE(framesReach(*window, 30));
    ASSERT_TRUE(waitFor([&] { return window->shownFps() > 0; }, 30000)) << "a rate after the first second";
    ASSERT_TRUE(framesReach(*window, window->framesPresented() + 3));

    QImage picture;
    const QRect digits(0, 180 - 32, 40, 32);
    const bool drawn = waitFor([&] {
        picture = grabScreen(desktop);
        return countColour(picture, QRect(160, 0, 160, 180), kRed) == 160 * 180 &&
               countColour(picture, digits, kDigit, 100) > 40;
    });
    savePicture(picture, "output-window-zone-and-rate");
    EXPECT_TRUE(drawn);
    EXPECT_EQ(countColour(picture, QRect(160, 0, 160, 180), kRed), 160 * 180);
    EXPECT_GT(countColour(picture, digits, kDigit, 100), 40) << "two digits at the bottom left";
    EXPECT_EQ(countColour(picture, QRect(0, 0, 160, 148), kBlack), 160 * 148) << "nothing else on the left";
    EXPECT_EQ(countColour(picture, QRect(40, 148, 120, 32), kBlack), 120 * 32) << "nothing beside the digits";
    window->StopDraw();
    EXPECT_FALSE(window->isDrawing());
}

// An output window starts its loop as it is shown, before the windowing system has shown
// it: the loop's first frames, and its measurement of the vertical blank, wait for the
// window to be on the screen.
TEST_F(OutputWindows, NothingIsPresentedBeforeTheWindowIsOnTheScreen)
{
    const UnshownSwapWatch unshown;
    const QRect desktop(slot(1), QSize(160, 90));
    const auto display = project.addDisplay(desktop);
    project.addScreen(desktop, QRect(0, 0, 160, 90));
    project.mapRegions();
    project.addZone(kRed, 0, 0, 160, 90);

    auto window = windowFor(display);
    window->showOnDisplay();
    // This thread handles no event meanwhile, so the word that the window is shown has not
    // reached the window, however soon the server sends it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window->framesPresented() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(window->framesPresented(), 2) << "the loop draws while the window is not shown yet";
    ASSERT_FALSE(window->windowHandle()->isExposed());
    EXPECT_EQ(unshown.count(), 0) << "presented into the window before it was shown";

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QImage picture;
    const bool drawn = waitFor([&] {
        picture = grabScreen(desktop);
        return countColour(picture, picture.rect(), kRed) == 160 * 90;
    });
    savePicture(picture, "output-window-once-shown");
    EXPECT_TRUE(drawn) << "shown, the window shows its zone";
    window->StopDraw();
    EXPECT_EQ(unshown.count(), 0);
}

// An empty window loops at the output rate but presents a frame only a few times a second
// (and when its digits change): the digits it shows are the frames it presented, not the
// passes of its loop.
TEST_F(OutputWindows, TheShownRateCountsPresentedFrames)
{
    settingsInstance().setEnableOutpFps(true);
    const QRect desktop(slot(7), QSize(160, 100));
    const auto display = project.addDisplay(desktop);
    project.addScreen(desktop, QRect(0, 0, 160, 100));
    project.mapRegions();

    auto window = windowFor(display);
    window->showOnDisplay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(waitFor([&] { return window->shownFps() > 0; }, 30000)) << "a rate after the first second";
    EXPECT_LE(window->shownFps(), 8) << "an empty window presents about four frames a second, not 60";

    QImage picture;
    const QRect digits(0, 100 - 32, 40, 32);
    const bool drawn = waitFor([&] {
        picture = grabScreen(desktop);
        return countColour(picture, digits, kDigit, 100) > 40;
    });
    savePicture(picture, "output-window-empty-rate");
    EXPECT_TRUE(drawn) << "the digits at the bottom left";
    EXPECT_LE(window->shownFps(), 8);
    window->StopDraw();
}

TEST_F(OutputWindows, WithoutTheRateOnlyTheZonesAreDrawn)
{
    const QRect desktop(slot(1), QSize(200, 120));
    const auto display = project.addDisplay(desktop);
    // The screen shows canvas units (1000, 500) to (1400, 740) at half size.
    project.addScreen(desktop, QRect(1000, 500, 400, 240));
    project.mapRegions();
    project.addZone(kBlue, 1000, 500, 200, 240); // the left half of the output

    auto window = windowFor(display);
    window->showOnDisplay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(framesReach(*window, 30));
    QImage picture;
    const bool drawn = waitFor([&] {
        picture = grabScreen(desktop);
        return countColour(picture, QRect(0, 0, 100, 120), kBlue) == 100 * 120 &&
               countColour(picture, QRect(100, 0, 100, 120), kBlack) == 100 * 120;
    });
    savePicture(picture, "output-window-half-size");
    EXPECT_TRUE(drawn);
}

TEST_F(OutputWindows, StoppingDuringTheWarmUpDrawsNoFrame)
{
    const QRect desktop(slot(2), QSize(120, 80));
    const auto display = project.addDisplay(desktop);
    auto window = windowFor(display);
    window->showOnDisplay();
    window->StopDraw(); // the warm-up alone lasts 20 blanks
    EXPECT_FALSE(window->isDrawing());
    EXPECT_EQ(window->framesPresented(), 0);
    window->StopDraw();
}

TEST_F(OutputWindows, TwoWindowsDrawSideBySideAndGoAwayWhileDrawing)
{
    settingsInstance().setOutputType(0); // paced by the blank alone
    const QRect left(slot(3), QSize(160, 100));
    const QRect right(slot(3) + QPoint(180, 0), QSize(160, 100));
    const auto d1 = project.addDisplay(left);
    const auto d2 = project.addDisplay(right);
    project.addScreen(left, QRect(0, 0, 160, 100));
    project.addScreen(right, QRect(160, 0, 160, 100));
    project.mapRegions();
    project.addZone(kRed, 80, 0, 160, 100); // across both

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto first = windowFor(d1);
        auto second = windowFor(d2);
        first->showOnDisplay();
        second->showOnDisplay();
        ASSERT_TRUE(framesReach(*first, 5) && framesReach(*second, 5));
        if (round == 0) {
            QImage a, b;
            EXPECT_TRUE(waitFor([&] {
                a = grabScreen(left);
                b = grabScreen(right);
                return countColour(a, QRect(80, 0, 80, 100), kRed) == 80 * 100 &&
                       countColour(b, QRect(0, 0, 80, 100), kRed) == 80 * 100;
            }));
        }
        // Destroyed while drawing, without a StopDraw first.
    }
}

TEST_F(OutputWindows, TheMenuLocksRestoresAndClosesTheWindow)
{
    const QRect desktop(slot(4), QSize(160, 100));
    const auto display = project.addDisplay(desktop);
    auto window = windowFor(display);
    window->showOnDisplay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy closed(window.get(), &D3DFinalWidget::FinalWidgetClosed);

    // An unlocked window follows a left drag; a locked one does not.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    dragTo(window.get(), QPoint(40, 30));
    EXPECT_EQ(window->pos(), desktop.topLeft() + QPoint(30, 20));
    window->applyMenuAction(0);
    EXPECT_TRUE(window->isLocked());
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    dragTo(window.get(), QPoint(50, 50));
    EXPECT_EQ(window->pos(), desktop.topLeft() + QPoint(30, 20));
    window->applyMenuAction(2); // Restore works while locked
    EXPECT_EQ(window->pos(), desktop.topLeft());

    // The right button's menu: "Unlock" while locked, then "Close" closes once.
    QStringList texts;
    QTimer::singleShot(0, [&] {
        QTimer *poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) return;
            poll->stop();
            for (QAction *action : menu->actions()) texts << action->text();
            menu->actions().at(1)->trigger();
            menu->close();
        });
        poll->start(20);
    });
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(texts, (QStringList{"Unlock", "Close", "Restore"}));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST(OutputPreview, TheScreensBoundingBox)
{
    const auto screen = [](int x, int y, int w, int h) {
        auto s = std::make_shared<ZvScreenStencil>(0, 0, 100u, 100u, 1, 1);
        s->setOutputLinked(false);
        s->setOutputX(x);
        s->setOutputY(y);
        s->setOutputWidth(uint32_t(w));
        s->setOutputHeight(uint32_t(h));
        return s;
    };
    auto bounds = D3DOutputWidget::computeScreensBounds({screen(0, 0, 1920, 1080), screen(1920, 0, 1920, 1080)});
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.width, 3840);
    EXPECT_EQ(bounds.height, 1080);
    bounds = D3DOutputWidget::computeScreensBounds({screen(-100, 50, 200, 100), screen(300, -20, 10, 10)});
    EXPECT_EQ(bounds.left, -100);
    EXPECT_EQ(bounds.top, -20);
    EXPECT_EQ(bounds.width, 410);
    EXPECT_EQ(bounds.height, 170);
    bounds = D3DOutputWidget::computeScreensBounds({screen(40, 30, 0, 0)});
    EXPECT_EQ(bounds.width, 0);
    EXPECT_EQ(bounds.height, 0);
}

TEST_F(OutputWindows, ThePreviewFitsEveryScreenAndIsLeftBlack)
{
    project.addScreen(QRect(0, 0, 100, 100), QRect(0, 0, 400, 200));
    project.addScreen(QRect(0, 0, 100, 100), QRect(400, 0, 400, 200));
    project.addZone(kRed, 0, 0, 400, 200);  // the first screen
    project.addZone(kBlue, 400, 0, 400, 200); // the second

    const QRect area(slot(5), QSize(200, 50));
    D3DOutputWidget preview;
    preview.setGeometry(area);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.onFirstShow();
    ASSERT_TRUE(framesReach(preview, 5));
    QImage picture;
    const bool drawn = waitFor([&] {
        picture = grabScreen(area);
        return countColour(picture, QRect(0, 0, 100, 50), kRed) > 90 * 45 &&
               countColour(picture, QRect(100, 0, 100, 50), kBlue) > 90 * 45;
    });
    savePicture(picture, "output-preview");
    EXPECT_TRUE(drawn);

    preview.StopDraw();
    preview.StopDraw(); // the second does nothing
    EXPECT_EQ(preview.blackFramesOnStop(), 1);
    EXPECT_TRUE(waitFor([&] { return countColour(grabScreen(area), QRect(0, 0, 200, 50), kBlack) == 200 * 50; }));

    preview.StartDraw(); // again, with the render data kept
    EXPECT_TRUE(waitFor([&] { return countColour(grabScreen(area), QRect(0, 0, 100, 50), kRed) > 90 * 45; }));
}

TEST_F(OutputWindows, TheOutputDockStartsItsPreviewWhenShown)
{
    project.addScreen(QRect(0, 0, 100, 100), QRect(0, 0, 400, 200));
    project.addZone(kRed, 0, 0, 400, 200);

    // As the main window docks it: nothing but showing the panel starts the preview.
    OutputManagement dock;
    dock.setScheme(project.scheme);
    dock.setGeometry(QRect(slot(6), QSize(360, 330)));
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    auto *preview = dock.findChild<D3DOutputWidget *>(QStringLiteral("widget_output"));
    ASSERT_TRUE(preview);
    ASSERT_TRUE(framesReach(*preview, 5)) << "the shown dock draws its preview";
    const QRect area(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    QImage picture;
    const bool drawn = waitFor([&] {
        picture = grabScreen(area);
        return countColour(picture, picture.rect(), kRed) > area.width() * area.height() / 4;
    });
    savePicture(picture, "output-dock-preview");
    EXPECT_TRUE(drawn) << "the one screen fills the preview's width, in red";
}
