// The output port of the main window on a project with two displays: the windows at the
// displays' rectangles, the keys, the tool bar icons, the peers' requests without echo,
// screens that go and come back, and the running program driven by an outside controller
// and closed with a peer listening.
#include "../mainwindow/peerclient.h"
#include "../mainwindow/programwindows.h"
#include "../mainwindow/shelltestsupport.h"

#include "app/canvas/d3dfinalwidget.h"
#include "app/mainwindow/mainwindow.h"
#include "app/output/outputport.h"
#include "app/project/projectcommands.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/foundation/installationconfig.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Odd sizes and places, so that no window of another test running beside takes them.
const QRect kFirst(97, 611, 321, 181);
const QRect kSecond(431, 611, 321, 181);

void giveDisplays(const std::shared_ptr<ZvScheme> &scheme, const QList<QRect> &places)
{
    scheme->displays.clear();
    for (const QRect &r : places)
        scheme->displays.push_back(std::make_shared<ZvDisplay>(r.x(), r.y(), r.width(), r.height(), r.x(), r.y(),
                                                               uint32_t(r.width()), uint32_t(r.height()), L"D", 1,
                                                               true));
    scheme->publishDisplays();
}

QList<QRect> windowRects(const OutputPort &port)
{
    QList<QRect> rects;
    for (D3DFinalWidget *window : port.windows())
        if (window->isVisible()) rects << window->geometry();
    return rects;
}

bool isOutputNotice(const QJsonObject &message)
{
    return message.value("method").toString() == "outputactionnotify";
}

class OutputPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        setCurScheme(nullptr);
        savedPlayDefault = settingsInstance().canvasPlayDefault();
        settingsInstance().setCanvasPlayDefault(false);
        window = makeMainWindow();
        port = window->outputPort();
        ASSERT_TRUE(window->openProject(env.copySampleProject()));
        giveDisplays(getCurScheme(), {kFirst, kSecond});
        openIcon = window->toolBarActionList().at(4);
    }
    void TearDown() override
    {
        window.reset();
        setCurScheme(nullptr);
        settingsInstance().setCanvasPlayDefault(savedPlayDefault);
    }

    bool windowsShown(const QList<QRect> &places)
    {
        return waitFor([&] { return windowRects(*port) == places; });
    }
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(window.get(), key, modifiers);
    }
    // What the tool bar shows: the open port's icon differs from the closed one's.
    qint64 openIconKey() const { return openIcon->icon().cacheKey(); }

    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
    OutputPort *port = nullptr;
    QAction *openIcon = nullptr;
    bool savedPlayDefault = false;
};

} // namespace

TEST_F(OutputPortTest, CtrlAltOOpensAWindowOnEachDisplayAndPeersHearItOnce)
{
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    const QString closedIcon = openIcon->icon().name();
    const qint64 closedKey = openIconKey();

    pressKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(port->windows().isEmpty()) << "Ctrl+Alt+Shift+O is not the key";

    pressKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(windowsShown({kFirst, kSecond}));
    EXPECT_TRUE(port->isOutputOpen());
    EXPECT_TRUE(window->isOutputRequested());
    EXPECT_NE(openIconKey(), closedKey) << "the tool bar shows the open port";
    EXPECT_EQ(viewableWindowsAt(kFirst), 1);
    EXPECT_EQ(viewableWindowsAt(kSecond), 1);
    for (D3DFinalWidget *output : port->windows()) {
        EXPECT_EQ(output->minimumSize(), output->maximumSize());
        EXPECT_TRUE(output->currentScreen());
    }

    // Open already: the key does nothing.
    pressKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(port->windows().size(), 2);

    pressKey(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(port->windows().isEmpty());
    EXPECT_FALSE(port->isOutputOpen());
    EXPECT_FALSE(window->isOutputRequested());

    // The peer heard "1" once, then "0".
    bool found = false;
    const QList<QJsonObject> before = peer.until(
        [](const QJsonObject &m) { return PeerClient::isAction(m, "outputactionnotify", "0"); }, &found);
    ASSERT_TRUE(found);
    int opened = 0;
    for (const QJsonObject &m : before) opened += PeerClient::isAction(m, "outputactionnotify", "1") ? 1 : 0;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(waitFor([] { return viewableWindowsAt(kFirst) == 0 && viewableWindowsAt(kSecond) == 0; }));
    saveScreenshot(window.get(), "output-closed-light");
}

// A window costs what its screens need: the display that a screen lies on draws, the
// one without a screen is shown black and makes no device, surface or frame buffers.
TEST_F(OutputPortTest, ADisplayWithoutScreensIsShownBlackWithoutADevice)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    scheme->screens.clear();
    scheme->screens.push_back(std::make_shared<ZvScreenStencil>(kFirst.x(), kFirst.y(), uint32_t(kFirst.width()),
                                                                uint32_t(kFirst.height()), 1, 1));
    scheme->publishScreens();
    port->openOutputPort(true);
    ASSERT_TRUE(windowsShown({kFirst, kSecond}));
    D3DFinalWidget *drawing = port->windows().at(0);
    D3DFinalWidget *idle = port->windows().at(1);
    ASSERT_TRUE(waitFor([&] { return drawing->framesPresented() > D3DFinalWidget::kWarmUpFrames; }, 60000));
    EXPECT_EQ(idle->renderData(), nullptr);
    EXPECT_EQ(idle->framesPresented(), 0);
    EXPECT_EQ(idle->deviceFailures(), 0);
    EXPECT_EQ(viewableWindowsAt(kSecond), 1);
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, kSecond.x(), kSecond.y(), kSecond.width(), kSecond.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    int black = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) black += shown.pixel(x, y) == 0xff000000u ? 1 : 0;
    EXPECT_EQ(black, shown.width() * shown.height()) << "the idle window is black";
    port->closeOutputPort(true);
    EXPECT_TRUE(port->windows().isEmpty());
}

TEST_F(OutputPortTest, APeersRequestsOpenAndCloseWithoutEcho)
{
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    const qint64 closedKey = openIconKey();
    peer.send("outputaction", QJsonObject{{"action", "1"}});
    ASSERT_TRUE(windowsShown({kFirst, kSecond}));
    EXPECT_TRUE(port->isOutputOpen());
    EXPECT_TRUE(waitFor([&] { return openIconKey() != closedKey; })) << "the tool bar shows the open port";
    const qint64 openKey = openIconKey();
    // Any value but "1" closes; a close of closed outputs leaves the closed icons.
    peer.send("outputaction", QJsonObject{{"action", "7"}});
    peer.send("outputaction", QJsonObject{{"action", "0"}});
    ASSERT_TRUE(waitFor([&] { return port->windows().isEmpty(); }));
    EXPECT_FALSE(port->isOutputOpen());
    EXPECT_TRUE(waitFor([&] { return openIconKey() != openKey; })) << "the tool bar shows the closed port";

    // The window's own "0" is the first output notice the peer receives: nothing echoed
    // its two requests.
    window->closeOutputPort(false);
    bool found = false;
    const QList<QJsonObject> before = peer.until(isOutputNotice, &found);
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::none_of(before.begin(), before.end(), isOutputNotice));
}

TEST_F(OutputPortTest, ClosingTheProjectClosesTheOutputsAndSaysZero)
{
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    window->openOutputPort(false);
    ASSERT_TRUE(windowsShown({kFirst, kSecond}));
    bool found = false;
    peer.until([](const QJsonObject &m) { return PeerClient::isAction(m, "outputactionnotify", "1"); }, &found);
    ASSERT_TRUE(found);

    BoxAnswerer answer("No");
    ASSERT_TRUE(window->projectCommands()->closeProject());
    EXPECT_TRUE(port->windows().isEmpty());
    EXPECT_FALSE(port->isOutputOpen());
    peer.until([](const QJsonObject &m) { return PeerClient::isAction(m, "outputactionnotify", "0"); }, &found);
    EXPECT_TRUE(found);

    // Without a project the keys open nothing and tell nobody.
    pressKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(port->isOutputOpen());
    EXPECT_TRUE(port->windows().isEmpty());
}

TEST_F(OutputPortTest, ScreensThatGoCloseTheirWindowsAndTheRequestOutlivesThem)
{
    // Opened twice in a row: the windows are made anew, one per display.
    window->openOutputPort(false);
    window->openOutputPort(false);
    ASSERT_TRUE(windowsShown({kFirst, kSecond}));
    EXPECT_TRUE(waitFor([] { return viewableWindowsAt(kFirst) == 1 && viewableWindowsAt(kSecond) == 1; }));
    const qint64 openKey = openIconKey();
    QScreen *screen = port->windows().first()->currentScreen();
    ASSERT_TRUE(screen);

    // Xvfb has one monitor: both windows stand on it, and each removal takes one.
    port->onScreenRemoved(screen);
    EXPECT_EQ(port->windows().size(), 1);
    EXPECT_TRUE(port->isOutputOpen());
    EXPECT_EQ(openIconKey(), openKey) << "the open icons stay while a window remains";

    // The last one closed by the window system: closed icons, the request stays.
    port->windows().first()->close();
    EXPECT_TRUE(port->windows().isEmpty());
    EXPECT_FALSE(port->isOutputOpen());
    EXPECT_TRUE(window->isOutputRequested());
    EXPECT_NE(openIconKey(), openKey);

    // A zone signal 8 needs open outputs; a new screen brings them back only for a
    // project with one display.
    emit signalEmitterInstance->sendZoneSignal(8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(port->windows().isEmpty());
    port->onScreenAdded(screen);
    EXPECT_TRUE(port->windows().isEmpty());
    giveDisplays(getCurScheme(), {kFirst});
    port->onScreenAdded(screen);
    ASSERT_TRUE(windowsShown({kFirst}));
    EXPECT_TRUE(port->isOutputOpen());

    // Zone signal 8 rebuilds open outputs for the new display list.
    giveDisplays(getCurScheme(), {kFirst, kSecond});
    emit signalEmitterInstance->sendZoneSignal(8);
    ASSERT_TRUE(windowsShown({kFirst, kSecond}));
}

TEST_F(OutputPortTest, DefaultPlaybackOpensTheOutputsOnlyWhenThePcHasMoreThanOneScreen)
{
    const QString path = QString::fromStdWString(getCurScheme()->getPath()) + "two.vlprj";
    ASSERT_TRUE(getCurScheme()->SaveProjectTo(getCurScheme()->getPath(), L"two"));
    settingsInstance().setCanvasPlayDefault(true);
    struct Case
    {
        const char *monitors;
        int windows;
    };
    for (const Case &c : {Case{"1920x1080+0+0", 0}, Case{"1920x1080+0+0,1280x720+1920+0", 2}}) {
        qputenv("VELAMOR_FAKE_MONITORS", c.monitors);
        window->closeOutputPort(true);
        ASSERT_TRUE(window->openProject(path));
        qunsetenv("VELAMOR_FAKE_MONITORS");
        EXPECT_EQ(port->windows().size(), c.windows) << c.monitors;
        EXPECT_EQ(port->isOutputOpen(), c.windows > 0);
    }
}

TEST(OutputPortProgram, AnOutsideControllerOpensTheOutputsOfTheRunningProgram)
{
    ShellEnvironment env;
    // The project the program opens at start: the sample with two displays.
    const QString project = env.copySampleProject();
    {
        const auto scheme = ZvScheme::LoadProject(project.toStdWString());
        ASSERT_TRUE(scheme);
        giveDisplays(scheme, {kFirst, kSecond});
        ASSERT_TRUE(scheme->SaveProjectTo(scheme->getPath(), L"twodisplays"));
    }
    const QString twoDisplays = QFileInfo(project).absolutePath() + "/twodisplays.vlprj";
    const QString root = env.folder("home/.local/share/TAVIK/ZvRender/");
    QDir().mkpath(root + "config");
    testenv::writeFile(root + "config/ZvShow.ini", "[General]\nlanguage=0\n");

    QProcess program;
    program.setProcessEnvironment(programEnvironment(env));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setReadChannel(QProcess::StandardOutput);
    program.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", {twoDisplays});
    ASSERT_TRUE(program.waitForStarted(30000));
    QByteArray output;
    const int port = waitForCommandPort(program, output, "main window shown with the project", 180000);
    ASSERT_GT(port, 0) << output.constData();
    EXPECT_EQ(viewableWindowsAt(kFirst, program.processId()), 0) << "one screen: nothing opens by itself";

    const InstallationConfig &install = InstallationConfig::instance();
    QProcess controller;
    controller.setProcessChannelMode(QProcess::MergedChannels);
    controller.start("/usr/bin/python3",
                     {QString(VELAMOR_OUTPUT_TESTS_DIR) + "/open_outputs.py", "--port", QString::number(port), "--cert",
                      root + "config/vlserver.crt", "--user", QString::fromStdWString(install.defaultLoginUser),
                      "--password", QString::fromStdWString(install.defaultLoginPassword)});
    ASSERT_TRUE(controller.waitForFinished(120000));
    const QByteArray said = controller.readAll();
    EXPECT_EQ(controller.exitCode(), 0) << said.constData();
    EXPECT_TRUE(said.contains("OK")) << said.constData();

    EXPECT_TRUE(waitFor([&] {
        return viewableWindowsAt(kFirst, program.processId()) == 1 && viewableWindowsAt(kSecond, program.processId()) == 1;
    }, 120000)) << "the outputs of both displays";
    program.kill();
    program.waitForFinished(30000);
}

TEST(OutputPortProgram, ClosingTheProgramTellsAPeerTwiceThatTheOutputsClosed)
{
    ShellEnvironment env;
    const QString root = env.folder("home/.local/share/TAVIK/ZvRender/");
    QDir().mkpath(root + "config");
    testenv::writeFile(root + "config/ZvShow.ini", "[General]\nlanguage=0\n");
    QProcess program;
    QProcessEnvironment vars = programEnvironment(env);
    // The program's leak check at exit would name the graphics driver that Qt unloads
    // before it; the test programs' own checks cover the code.
    vars.insert("ASAN_OPTIONS", vars.value("ASAN_OPTIONS") + ":detect_leaks=0");
    program.setProcessEnvironment(vars);
    program.setReadChannel(QProcess::StandardOutput);
    // Peers log in only while a project is open.
    program.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", {env.copySampleProject()});
    ASSERT_TRUE(program.waitForStarted(30000));
    QByteArray output;
    const int port = waitForCommandPort(program, output, "main window shown with the project", 180000);
    ASSERT_GT(port, 0) << output.constData();

    // A peer over TLS that writes down every output notice it hears.
    const InstallationConfig &install = InstallationConfig::instance();
    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start("/usr/bin/python3",
               {QString(VELAMOR_OUTPUT_TESTS_DIR) + "/record_output_actions.py", "--port", QString::number(port),
                "--cert", root + "config/vlserver.crt", "--user", QString::fromStdWString(install.defaultLoginUser),
                "--password", QString::fromStdWString(install.defaultLoginPassword)});
    QByteArray heard;
    ASSERT_TRUE(waitFor([&] {
        heard += peer.readAll();
        return heard.contains("ready") || peer.state() == QProcess::NotRunning;
    }, 120000));
    ASSERT_TRUE(heard.contains("ready")) << heard.constData();

    // Closed as a person closes it: the close button, then Return on the question whether
    // to save the project.
    ProgramWindows windows(program.processId());
    ASSERT_TRUE(windows.connected());
    QString why;
    ASSERT_TRUE(windows.closeMainWindowWithReturn([&] { return program.state() == QProcess::NotRunning; }, 120000, &why))
        << why.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // The close and the window's end each said so, in that order.
    // The peer may have ended with the program already.
    ASSERT_TRUE(waitFor([&] { return peer.state() == QProcess::NotRunning; }, 120000));
    heard += peer.readAll();
    QStringList actions;
    for (const QByteArray &line : heard.split('\n'))
        if (line.startsWith("action ")) actions << QString::fromUtf8(line.mid(7)).trimmed();
    EXPECT_EQ(actions, (QStringList{"0", "0"})) << heard.constData();
    EXPECT_TRUE(heard.contains("OK")) << heard.constData();
}
