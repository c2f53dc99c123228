// The Output dock's play, pause and stop buttons as the screen shows them, in windows of
// below full HD up to the whole screen.
#include "../mainwindow/shelltestsupport.h"
#include "../screenink.h"

#include "app/layout/outputmanagement.h"
#include "app/mainwindow/dockwidgetpanel.h"
#include "app/mainwindow/mainwindow.h"
#include "zvrender/project/zvscheme.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

struct WindowSize
{
    int width, height;
};

class OutputDockTest : public ::testing::TestWithParam<WindowSize>
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=false", "style=3", "showFPS=false"});
        setCurScheme(nullptr);
        window = makeMainWindow();
        ASSERT_TRUE(window);
        window->setGeometry(0, 0, GetParam().width, GetParam().height);
        // A resize may reach the window late, so the test goes on once the size has really
        // arrived.
        ASSERT_TRUE(waitFor([&] { return window->size() == QSize(GetParam().width, GetParam().height); }));
        ASSERT_TRUE(window->openProject(env.copySampleProject()));
    }
    void TearDown() override { closeProjectAndWindow(window); }

    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
};

// Strong blue with little red counts as icon: (30, 120, 200) passes, while white fails because its
// red is 255.
bool isIconBlue(QRgb p)
{
    return qBlue(p) >= 150 && qRed(p) <= 120;
}

// The icon's inner pixels of the button's own picture (its blue, away from its smoothed
// edges) that the screen does not show.
int iconPixelsMissing(const QImage &own, const QImage &shown, int *iconPixels)
{
    const QImage x = own.convertToFormat(QImage::Format_RGB32), y = shown.convertToFormat(QImage::Format_RGB32);
    *iconPixels = 0;
    int missing = 0;
    // The loops leave out the outermost row and column, so the 3 x 3 neighbourhood read below
    // stays inside the picture.
    for (int r = 1; r + 1 < x.height(); ++r)
        for (int c = 1; c + 1 < x.width(); ++c) {
            const QRgb p = x.pixel(c, r);
            bool inner = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) inner = inner && isIconBlue(x.pixel(c + dx, r + dy));
            if (!inner) continue;
            ++*iconPixels;
            // A pixel beyond the edge of the screen picture counts as missing, so a cut-off button
            // fails as a covered one does. The bounds are tested first because pixel() needs a
            // valid position.
            if (r >= y.height() || c >= y.width() || screenink::distance(p, y.pixel(c, r)) > 60) ++missing;
        }
    return missing;
}

} // namespace

// Compares two pictures of each button, one taken from the screen and one drawn by the button
// itself. Icon pixels found in the second but not in the first mean that something covers or clips
// the button.
TEST_P(OutputDockTest, ThePlayButtonsShowWhole)
{
    OutputManagement *panel = window->outputPanel();
    ASSERT_TRUE(panel);
    QWidget *dock = window->panel(MainWindow::Output);
    ASSERT_TRUE(dock && dock->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Twenty waits of 30 ms keep the event loop running for at least 600 ms, so late layout and
    // painting are done before the grab.
    for (int i = 0; i < 20; ++i) QTest::qWait(30);
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/layout";
    QDir().mkpath(dir);
    const QString name = QStringLiteral("output-dock-%1x%2").arg(GetParam().width).arg(GetParam().height);
    screenink::grabOnScreen(dock, dock->rect()).save(dir + "/" + name + ".png");

    const QRect inDock(QPoint(0, 0), dock->size());
    for (QPushButton *button : {panel->pauseButton(), panel->playButton(), panel->stopButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QRect place(button->mapTo(dock, QPoint(0, 0)), button->size());
        EXPECT_TRUE(inDock.contains(place)) << "the button lies outside its dock: " << place.bottom() << " in a dock "
                                            << dock->height() << " high";
        // What the screen shows where the button is, against the button's own picture.
        const QImage shown = screenink::grabOnScreen(button, button->rect());
        // grab() renders the widget by itself, so whatever lies over it on the screen does not
        // appear here.
        const QImage own = button->grab().toImage();
        int iconPixels = 0;
        EXPECT_EQ(iconPixelsMissing(own, shown, &iconPixels), 0)
            << "something lies over the button (" << name.toStdString() << ")";
        // Without this lower bound, a button with no blue icon at all would pass the check above
        // with zero missing pixels.
        EXPECT_GT(iconPixels, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OutputDockTest,
                         ::testing::Values(WindowSize{1300, 800}, WindowSize{1640, 1000}, WindowSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize> &info) {
                             // Test names may hold letters, digits and underscores, so the size is
                             // written as 1300x800.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
