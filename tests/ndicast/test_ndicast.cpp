// NdiCastTool: the pace by screen size and the source names, the window's texts and
// states, and the virtual screen of Xvfb published and received over our NDI layer, in
// this process and from the program itself.
#include "support/ndiloopback.h"
#include "support/testenvironment.h"

#include "mainwindow.h"
#include "screencapture.h"
#include "screensender.h"

#include "platform/ndi/ndifinder.h"
#include "platform/ndi/ndiruntime.h"
#include "platform/ndi/ndireceiver.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Receives the source "HOST (ScreenN)" once it is announced; the frame taken into frame.
bool receiveScreen(int screenNumber, ndi::VideoFrame &frame, std::unique_ptr<ndi::Receiver> &receiver)
{
    // Screen numbers start at 1 here, while ScreenSender counts from index 0: index 0 goes out as
    // "Screen1", so a test that sends index 1 asks for 2.
    const std::string name = ndi::Runtime::hostName() + " (Screen" + std::to_string(screenNumber) + ")";
    const std::shared_ptr<ndi::Finder> finder = ndi::Runtime::directory();
    if (!finder) return false;
    std::string url;
    // The condition also stores the result: an empty address means not announced yet, so once the
    // wait succeeds url holds the address the receiver needs.
    if (!testenv::waitServing([&] { return !(url = finder->urlOf(name)).empty(); }, 30000)) return false;
    ndi::ReceiverSettings settings;
    settings.source = {name, url};
    receiver = ndi::Receiver::create(settings);
    // A receiver that could not be made fails at once, without the wait. Otherwise short captures
    // are repeated, and results other than a video frame are passed over. The caller gets the
    // receiver as well, so it can go on capturing from the same connection.
    return receiver && testenv::waitServing([&] { return receiver->capture(&frame, 50) == ndi::FrameVideo; }, 30000);
}

// A red window near the bottom right of the virtual screen, away from where the windows
// of other test programs on the same display appear.
struct RedPatch
{
    RedPatch()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // On a 1920x1080 screen at 0, 0, right() is 1919 and bottom() is 1079, so the patch starts
        // at 1619, 929 and ends at 1818, 1028, clear of the screen's edges.
        area = QRect(screen.right() - 300, screen.bottom() - 150, 200, 100);
        // Without a frame the painted area is exactly area, which the tests use to look up pixels;
        // staying on top keeps other windows from covering it.
        widget.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        widget.setStyleSheet("background: #ff0000;");
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, Qt::red);
        widget.setPalette(palette);
        widget.setGeometry(area);
        widget.show();
        exposed = QTest::qWaitForWindowExposed(&widget);
    }
    QRect area;
    QWidget widget;
    bool exposed = false;
};

// Expects four bytes a pixel in the order blue, green, red, alpha, and a point inside the frame.
// Rows are found by lineStride, which may be more than the width times 4: with a stride of 7680,
// pixel 10, 2 starts at byte 15400. The colour limits are loose because NDI video is compressed
// with loss; alpha still has to be exactly 255.
bool redAt(const ndi::VideoFrame &frame, int x, int y)
{
    const uint8_t *p = frame.data + size_t(y) * size_t(frame.lineStride) + size_t(x) * 4;
    return p[2] > 200 && p[1] < 50 && p[0] < 50 && p[3] == 255;
}

struct NdiCast : testing::Test
{
    // Runs before each TEST_F body, so the port is chosen before that test sends or looks for a
    // source. The plain TEST cases publish nothing and do without it.
    void SetUp() override { testenv::useOwnNdiDiscoveryPort(); }
};

TEST(NdiCastPace, TheIntervalFollowsTheScreensSizeAndSourcesAreNamedByNumber)
{
    // The sizes stand in pairs on both sides of each step: 2559 and 2560 share the height 1440 yet
    // give 33 and 40 ms, so it is the width that moves the pace. The steps amount to about 30, 25
    // and 20 frames a second.
    struct Case
    {
        QSize size;
        int interval;
    } cases[] = {{{1920, 1080}, 33}, {{2559, 1440}, 33}, {{2560, 1440}, 40}, {{3839, 2160}, 40},
                 {{3840, 2160}, 50}, {{7680, 4320}, 50}};
    for (const Case &c : cases) EXPECT_EQ(ScreenSender::frameIntervalMs(c.size), c.interval) << c.size.width();
    EXPECT_EQ(ScreenSender::sourceNameFor(0), "Screen1");
    EXPECT_EQ(ScreenSender::sourceNameFor(1), "Screen2");
}

TEST(NdiCastCapture, AScreenPastTheListGivesNoPictureAndTheScreenItsSize)
{
    ScreenCapture capture;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The list has a single entry, so index 1 is the first one past its end and -1 lies before its
    // start; both must give a null image.
    capture.setScreens({{0, screen}});
    EXPECT_TRUE(capture.captureScreen(1, 1.0).isNull());
    EXPECT_TRUE(capture.captureScreen(-1, 1.0).isNull());
    const QImage whole = capture.captureScreen(0, 1.0);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(whole.size(), screen.size());
    EXPECT_EQ(qAlpha(whole.pixel(0, 0)), 255);
    const QImage half = capture.captureScreen(0, 0.5);
    // The second argument scales both sides: a 1920x1080 screen at 0.5 gives 960x540.
    EXPECT_EQ(half.size(), screen.size() / 2);
}

TEST(NdiCastCapture, ThePlainImageRequestGivesTheSamePictureWithoutSharedMemory)
{
    RedPatch patch;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Set before the capture object exists, so that it holds for the whole life of the object, and
    // unset below so that later tests in this process are not affected.
    qputenv("VELAMOR_NO_XSHM", "1");
    ScreenCapture plain;
    plain.setScreens({{0, screen}});
    // The patch shows once the X server has painted it.
    QImage picture;
    // Each round takes a new picture, because one taken before the patch is painted can never turn
    // red. The comparison is exact, alpha included, since no video compression lies between the
    // screen and this image.
    EXPECT_TRUE(testenv::waitServing([&] {
        picture = plain.captureScreen(0, 1.0);
        return !picture.isNull() && picture.pixel(patch.area.center()) == qRgb(255, 0, 0);
    }));
    qunsetenv("VELAMOR_NO_XSHM");
    EXPECT_FALSE(plain.usesSharedMemory());
}

TEST(NdiCastWindow, TheTextsAreTranslatedAndTheFpsColourFollowsTheRate)
{
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(":/chinese.qm"));
    // Installed before the window is built, so that texts looked up in its constructor already
    // come from the catalogue.
    QCoreApplication::installTranslator(&chinese);
    {
        MainWindow window;
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Velamor NDI 发送器"));
        const auto *button = window.findChild<QPushButton *>("startStopButton");
        ASSERT_TRUE(button);
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        // The flags gather over all labels, since the order of findChildren is of no interest
        // here; one matching label is enough for each.
        bool titleInEnglish = false, statusReady = false;
        for (const QLabel *label : labels) {
            titleInEnglish |= label->objectName() == "titleLabel" && label->text() == "Velamor NDI Sender";
            statusReady |= label->text() == QString::fromUtf8("状态：就绪");
        }
        EXPECT_TRUE(titleInEnglish) << "the title bar's title is not in the catalogue";
        EXPECT_TRUE(statusReady);
        const auto *combo = window.findChild<QComboBox *>();
        ASSERT_TRUE(combo);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(combo->itemText(0),
                  QString::fromUtf8("屏幕 1 - %1x%2").arg(screen.width()).arg(screen.height()));
    }
    // Removed only after the window's scope has closed. The tests that follow look for English
    // texts such as "Stop Sending" and would fail with the catalogue still in place.
    QCoreApplication::removeTranslator(&chinese);

    // The three rates fall into three different colours. 24.6 still gets the middle one, although
    // written without decimals it reads 25, as the last check shows.
    EXPECT_EQ(MainWindow::fpsColour(24.6), "#FFA726");
    EXPECT_EQ(MainWindow::fpsColour(14.9), "#FF6B6B");
    EXPECT_EQ(MainWindow::fpsColour(30), "#66BB6A");
    EXPECT_EQ(QString::number(24.6, 'f', 0), "25");
}

TEST_F(NdiCast, StartPublishesTheVirtualScreenAsScreen1AndStopEndsIt)
{
    RedPatch patch;
    MainWindow window;
    window.show();
    // The main window was shown after the patch and could cover it, so the patch is raised again
    // before anything is captured.
    patch.widget.raise();
    auto *button = window.findChild<QPushButton *>("startStopButton");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(window.sender()->isSending());
    EXPECT_EQ(button->text(), "Stop Sending");

    ndi::VideoFrame frame;
    std::unique_ptr<ndi::Receiver> receiver;
    ASSERT_TRUE(receiveScreen(1, frame, receiver));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(frame.xres, screen.width());
    EXPECT_EQ(frame.yres, screen.height());
    EXPECT_EQ(frame.fourCC, ndi::kFourCCBGRA);
    // The first frame may be older than the painted patch, so frames are taken until one shows it.
    // Screen coordinates serve as frame coordinates because the frame has the screen's full size.
    EXPECT_TRUE(testenv::waitServing([&] {
        receiver->capture(&frame, 20);
        return redAt(frame, patch.area.center().x(), patch.area.center().y());
    }));
    // Frames keep coming, and the window learns their rate.
    int received = 0;
    // Both conditions are needed: frames that arrive show that sending goes on, and a rate above 0
    // shows that the sender has measured it.
    EXPECT_TRUE(testenv::waitServing([&] {
        if (receiver->capture(&frame, 20) == ndi::FrameVideo) ++received;
        return received >= 15 && window.sender()->currentFps() > 0;
    }, 60000));

    QTest::mouseClick(button, Qt::LeftButton);
    // Read straight after the click, with no wait between: stopping has to be complete when the
    // click returns, not merely asked for.
    EXPECT_FALSE(window.sender()->isSending());
    EXPECT_FALSE(window.sender()->isRunning());
    EXPECT_EQ(button->text(), "Start Sending");
}

TEST_F(NdiCast, AStartWithoutTheNdiLayerStaysStopped)
{
    // The variable covers just the start call, so the layer is available again for the tests after
    // this one.
    qputenv("VELAMOR_NDI_UNAVAILABLE", "1");
    ScreenSender sender;
    sender.startSending();
    qunsetenv("VELAMOR_NDI_UNAVAILABLE");
    EXPECT_FALSE(sender.isSending());
    EXPECT_FALSE(sender.isRunning());
}

TEST_F(NdiCast, AnotherScreenWhileSendingRenamesTheSource)
{
    ScreenSender sender;
    int changes = 0;
    QObject::connect(&sender, &ScreenSender::screenChanged, [&](int) { ++changes; });
    sender.setScreenIndex(0);
    sender.startSending();
    ASSERT_TRUE(sender.isSending());
    ndi::VideoFrame frame;
    std::unique_ptr<ndi::Receiver> first;
    ASSERT_TRUE(receiveScreen(1, frame, first));
    sender.setScreenIndex(1);
    // The count must be exactly 1, so the first setScreenIndex(0), made before sending began, must
    // not have raised the signal. It is checked again after the stop to catch a late second
    // signal.
    EXPECT_TRUE(testenv::waitServing([&] { return changes == 1; }));
    const std::string second = ndi::Runtime::hostName() + " (Screen2)";
    EXPECT_TRUE(testenv::waitServing([&] { return !ndi::Runtime::directory()->urlOf(second).empty(); }));
    EXPECT_TRUE(sender.isSending());
    sender.stopSending();
    EXPECT_EQ(changes, 1);
}

// The label whose text begins with prefix (the window's labels have no names).
QString labelText(const MainWindow &window, const QString &prefix)
{
    // Gives the first match, or an empty string if there is none. The prefixes used are English,
    // so no translator may be installed.
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->text().startsWith(prefix)) return label->text();
    return {};
}
QString fpsText(const MainWindow &window)
{
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->text().endsWith(" FPS")) return label->text();
    return {};
}

TEST_F(NdiCast, TheSecondXScreenChosenInTheWindowIsWhatGoesOut)
{
    // The test's X server has two X screens, each with a root of its own at 0, 0.
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Needs a display with two X screens; with a single one the test ends here rather than fail
    // later for a less clear reason.
    ASSERT_EQ(screens.size(), 2);
    const QRect second = screens.at(1)->geometry();
    QWidget patch;
    patch.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    patch.setAutoFillBackground(true);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, Qt::red);
    patch.setPalette(palette);
    // Asking for the id creates the native window. Before that windowHandle() is null, and the
    // screen could not be set on the next line.
    patch.winId();
    patch.windowHandle()->setScreen(screens.at(1));
    const QRect area(second.x() + 100, second.y() + 80, 200, 100);
    patch.setGeometry(area);
    patch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch));

    MainWindow window;
    window.show();
    auto *combo = window.findChild<QComboBox *>();
    ASSERT_TRUE(combo);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QString("Screen 2 - %1x%2").arg(second.width()).arg(second.height()));
    QTest::mouseClick(window.findChild<QPushButton *>("startStopButton"), Qt::LeftButton);
    ASSERT_TRUE(window.sender()->isSending());

    ndi::VideoFrame frame;
    std::unique_ptr<ndi::Receiver> receiver;
    ASSERT_TRUE(receiveScreen(2, frame, receiver));
    EXPECT_EQ(QSize(frame.xres, frame.yres), second.size());
    EXPECT_TRUE(testenv::waitServing([&] {
        receiver->capture(&frame, 20);
        // The frame starts at 0, 0 whatever the screen's place on the desktop, so the screen's
        // origin is taken off. With the second screen at 1920, 0 the patch's centre is 2119, 129
        // and its place in the frame 199, 129.
        return redAt(frame, area.center().x() - second.x(), area.center().y() - second.y());
    }));
    EXPECT_TRUE(testenv::waitServing([&] {
        receiver->capture(&frame, 20);
        return labelText(window, "Status:") == "Status: Sending screen..." && fpsText(window) != "0 FPS";
    }, 60000)) << labelText(window, "Status:").toStdString() << " " << fpsText(window).toStdString();
}

TEST_F(NdiCast, CapturesThatFailShowNoRateAndSaySo)
{
    MainWindow window;
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("startStopButton"), Qt::LeftButton);
    ASSERT_TRUE(window.sender()->isSending());
    // A rate above 0 must be seen first; otherwise "0 FPS" below could be the text from before the
    // first measurement.
    EXPECT_TRUE(testenv::waitServing([&] { return window.sender()->currentFps() > 0; }, 60000));
    // The screen goes away under the sender: every capture fails from now on.
    window.sender()->setScreenIndex(7);
    EXPECT_TRUE(testenv::waitServing([&] {
        return labelText(window, "Status:") == "Status: Screen capture failed" && fpsText(window) == "0 FPS";
    }, 60000)) << labelText(window, "Status:").toStdString() << " " << fpsText(window).toStdString();
    // Failed captures do not end the sending: the window reports them while the source stays up.
    EXPECT_TRUE(window.sender()->isSending());
}

TEST_F(NdiCast, TheProgramUnderXvfbPublishesItsScreen)
{
    QProcess program;
    // A copy of this process's environment, so the program opens the same display; the added
    // variable reaches the child alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELAMOR_NDICAST_START", "1");
    program.setProcessEnvironment(environment);
    program.start(VELAMOR_NDICAST_PROGRAM, {"0"});
    ASSERT_TRUE(program.waitForStarted());
    // Waits for a whole line, as readLine could otherwise return the first part of it.
    ASSERT_TRUE(testenv::waitServing([&] { return program.canReadLine(); }, 60000));
    EXPECT_EQ(program.readLine().trimmed(), "NdiCastTool: sending");

    ndi::VideoFrame frame;
    std::unique_ptr<ndi::Receiver> receiver;
    ASSERT_TRUE(receiveScreen(1, frame, receiver));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(frame.xres, screen.width());
    EXPECT_EQ(frame.yres, screen.height());
    receiver.reset();
    program.terminate();
    // terminate() only asks on this platform, so the program has to end by itself within the
    // limit.
    EXPECT_TRUE(program.waitForFinished(30000));
}

} // namespace
