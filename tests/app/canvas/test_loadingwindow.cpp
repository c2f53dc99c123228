// The loading window, drawn by its render loop in both styles and captured for a person
// to look at, and the modal cover under it.
#include "canvastestsupport.h"

#include "app/canvas/loadcoverwidget.h"
#include "app/canvas/loadingwindow.h"
#include "app/common/stylename.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QtTest>

#include <gtest/gtest.h>

using namespace canvastest;

namespace {

// A channel value as the clear divides it: v / 256, stored in 8 bits.
int cleared(int v)
{
    // Adding 0.5 rounds to the nearest step. Values up to 128 come back unchanged, higher ones
    // lose one: 238 gives 237.07, stored as 237, and 0xFF gives 254.
    return int(v / 256.0 * 255.0 + 0.5);
}

struct StyleCase
{
    const char *style;
    QColor background;
    QColor border;
    QColor text;
    int slotIndex;
};

// Puts the style back when the test's scope ends, also when a failed ASSERT returns early, so
// later tests do not inherit it. It must be constructed before the first style change.
class StyleRestorer
{
public:
    StyleRestorer() : m_saved(currentStyleName()) {}
    ~StyleRestorer() { setCurrentStyleName(m_saved); }

private:
    QString m_saved;
};

} // namespace

TEST(LoadingWindow, IsDrawnInTheColoursOfEachStyle)
{
    StyleRestorer restore;
    // Background and border pass through cleared() because they are compared within 2 steps per
    // channel. The text colour is given as it is and matched with a tolerance of 40.
    const StyleCase cases[] = {
        {"Light", QColor(cleared(0xFF), cleared(0xFF), cleared(0xFF)), QColor(cleared(238), cleared(238), cleared(242)),
         QColor(0x29, 0x29, 0x29), 6},
        {"Dark", QColor(cleared(0x18), cleared(0x1D), cleared(0x24)), QColor(cleared(43), cleared(51), cleared(61)),
         QColor(0xF1, 0xF1, 0xF1), 7},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE(c.style);
        // Set before the window is constructed, so the style is in place whenever the window reads
        // it.
        setCurrentStyleName(c.style);
        loadingwindow window;
        const QRect area(slot(c.slotIndex), QSize(loadingwindow::kWidth, loadingwindow::kHeight));
        window.setGeometry(area);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Starting without a prepared animation must be a harmless no-op that leaves the later,
        // real start working.
        window.StartDraw();
        EXPECT_FALSE(window.isDrawing()) << "nothing before prepareAnimation";
        window.prepareAnimation("The project is loading");
        window.StartDraw();
        ASSERT_GT(window.frameCount(), 1);
        ASSERT_TRUE(waitFor([&] { return window.framesPresented() >= 3; }));

        QImage picture;
        // A presented frame may reach the screen a little later, so the capture is repeated until
        // background, border and text all match. The 20 by 20 square lies inside the border and
        // must match in all 400 pixels. The last capture stays in picture even if the wait times
        // out.
        const bool drawn = waitFor([&] {
            picture = grabScreen(area);
            return countColour(picture, QRect(2, 2, 20, 20), c.background, 2) == 400 &&
                   countColour(picture, QRect(0, 0, 320, 1), c.border, 2) > 300 &&
                   countColour(picture, QRect(0, 20, 200, 60), c.text, 40) > 30;
        });
        // Saved before the checks, so a failing run still leaves a picture to look at.
        savePicture(picture, QString("loading-window-%1").arg(c.style));
        EXPECT_TRUE(drawn);
        // The wait's conditions are checked again one by one, so a failure names the part that is
        // wrong.
        EXPECT_EQ(countColour(picture, QRect(2, 2, 20, 20), c.background, 2), 400) << "the background";
        EXPECT_GT(countColour(picture, QRect(0, 0, 320, 1), c.border, 2), 300) << "the top border";
        EXPECT_GT(countColour(picture, QRect(0, 99, 320, 1), c.border, 2), 300) << "the bottom border";
        EXPECT_GT(countColour(picture, QRect(0, 20, 200, 60), c.text, 40), 30) << "the text, left of the picture";
        // The picture (blue dots) sits right of the text.
        EXPECT_GT(countColour(picture, QRect(160, 0, 160, 100), QColor(0, 120, 215), 60), 10);

        window.StopDraw();
        EXPECT_FALSE(window.renderData()) << "the device goes with the stop";
        // Read after the stop, so the two further frames can only come from the new start, which
        // needs no second prepareAnimation.
        const long long stopped = window.framesPresented();
        window.StartDraw();
        EXPECT_TRUE(waitFor([&] { return window.framesPresented() >= stopped + 2; })) << "a new device";
    }
}

// A project that opens at once stops the window right after it starts: what it showed
// meanwhile is its picture, not black.
TEST(LoadingWindow, StoppedAtOnceItHasShownItsPicture)
{
    StyleRestorer restore;
    setCurrentStyleName("Dark");
    const QColor background(cleared(0x18), cleared(0x1D), cleared(0x24));
    loadingwindow window;
    const QRect area(slot(10), QSize(loadingwindow::kWidth, loadingwindow::kHeight));
    window.setGeometry(area);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.prepareAnimation("The project is loading");
    window.StartDraw();
    window.StopDraw();
    // Start and stop follow each other directly, so the one frame has to be presented before
    // StopDraw returns.
    EXPECT_EQ(window.framesPresented(), 1);
    QImage picture;
    // Nothing draws any more; the wait only gives the screen time to show that frame, which must
    // outlast the stop.
    EXPECT_TRUE(waitFor([&] {
        picture = grabScreen(area);
        return countColour(picture, QRect(2, 2, 20, 20), background, 2) == 400;
    })) << "the background";
    savePicture(picture, "loading-window-stopped-at-once");
}

TEST(LoadingWindow, KeepsItsFirstTextAndPlacesThePairCentred)
{
    loadingwindow window;
    window.resize(loadingwindow::kWidth, loadingwindow::kHeight);
    window.prepareAnimation("first");
    window.prepareAnimation("second");
    // A second prepareAnimation does not replace the text.
    EXPECT_EQ(window.shownText(), "first");

    // 320 wide, text 100 and picture 40: the pair of 155 pixels is centred.
    EXPECT_DOUBLE_EQ(loadingwindow::textLeft(320, 100, 40), 160 - 77.5);
    // The pair is 100 + 15 + 40 = 155 wide, with a gap of 15. It starts at 82.5, so the picture
    // starts at 82.5 + 100 + 15 = 197.5.
    EXPECT_DOUBLE_EQ(loadingwindow::gifLeft(320, 100, 40), 160 + 37.5);
    // A text wider than the window: the pair is placed as if it fitted.
    EXPECT_DOUBLE_EQ(loadingwindow::textLeft(320, 400, 40), 0);
    // The pair is now 455 wide and would start at -67.5. Only the text is held at 0; the picture
    // keeps its computed place, -67.5 + 400 + 15 = 347.5.
    EXPECT_DOUBLE_EQ(loadingwindow::gifLeft(320, 400, 40), 160 + 187.5);

    // Right and bottom are left plus width and top plus height, not QRect's inclusive right() and
    // bottom(). The result here is (440, 350).
    EXPECT_EQ(loadingwindow::centredOn(QRect(100, 50, 1000, 700)), QPoint((100 + 1100 - 320) / 2, (50 + 750 - 100) / 2));
}

TEST(LoadCover, IsATranslucentModalCover)
{
    QWidget main;
    main.setGeometry(QRect(slot(8), QSize(300, 200)));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Declared after main, so it is destroyed first and the widget it was given outlives it.
    loadcoverwidget cover(&main);
    EXPECT_EQ(cover.objectName(), "loadcoverwidget");
    EXPECT_EQ(cover.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(cover.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(cover.windowFlags().testFlag(Qt::FramelessWindowHint));
    // 0.7 falls between 178/255 and 179/255, so an exact comparison would fail.
    EXPECT_NEAR(cover.windowOpacity(), 0.7, 0.01); // kept in 8 bits
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(cover.graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);

    cover.setGeometry(main.geometry());
    cover.show();
    EXPECT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == &cover; }));
    // grab() renders the widget itself, so neither the window opacity nor what lies beneath the
    // cover enters this picture.
    const QImage painted = cover.grab().toImage();
    savePicture(painted, "load-cover");
    const QColor middle = painted.pixelColor(painted.width() / 2, painted.height() / 2);
    EXPECT_LT(middle.red(), 200) << "dimmed, not left white";
    cover.hide();
}
