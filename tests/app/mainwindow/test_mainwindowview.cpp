// The main window after a project opened: the View menu over the dock panels, the
// layout files, the language switch and the two themes.
#include "peerclient.h"
#include "shelltestsupport.h"
#include "../screenink.h"

#include "app/canvas/loadingwindow.h"
#include "app/canvas/loadingui.h"
#include "app/common/shellvalues.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvmenu.h"
#include "app/layout/outputmanagement.h"
#include "app/mainwindow/dockwidgetpanel.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/trayicon.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"
#include "app/library/medialibrarywidget.h"
#include "app/webview/webviewmanager.h"
#include "zvrender/element/zvelement.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "app/programs/programmanagementwidget.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QBuffer>
#include <QCryptographicHash>
#include <QCursor>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <QTest>
#include <QTranslator>
#include <QUuid>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Builds a main window with the sample project open for each test, drives it through its own
// actions, buttons and signals or a peer connection, and reads the result back from panels, files,
// palettes and pixels. Much of what a trigger causes arrives through the event loop, so such tests
// poll with waitFor before they assert. The current scheme, the translator and the language number
// are process-wide; TearDown puts them back after the window has gone. Tests about the next start
// destroy the window themselves and make a second one on the same environment.
class ProjectWindowTest : public ::testing::Test
{
protected:
    // The settings must be on disk before makeMainWindow, since the window takes its language,
    // theme and auto-save from them. A failed ASSERT here makes gtest skip the test body, while
    // TearDown still runs.
    void SetUp() override
    {
        // language=0 gives the English titles and style=4 the Light theme that the tests below
        // expect at the start.
        env.seedSettings({"language=0", "autosave=true", "style=4"});
        setCurScheme(nullptr);
        window = makeMainWindow();
        ASSERT_TRUE(window->openProject(env.copySampleProject()));
    }
    void TearDown() override
    {
        // The window goes first, while its scheme and translator are still in place. A test that
        // has already reset it leaves a null pointer, which reset() accepts.
        window.reset();
        setCurScheme(nullptr);
        // A language switch leaves its translator installed in the application, where it would
        // outlive this window and translate the next test's texts.
        QCoreApplication::removeTranslator(appTranslator);
        uiLanguage = 1;
    }

    // A copy of the five flags, so a snapshot taken while docked stays comparable after the panel
    // has floated or closed.
    struct Enabled
    {
        bool floatOn, dockOn, autoHideOn, hideOn, showOn;
    };
    // Refreshes the actions before reading them, so the flags describe the panel as it is now. The
    // returned values are matched to the struct's fields by position: float, dock, auto-hide,
    // hide, show.
    Enabled enabledOf(int panel)
    {
        window->enableActions();
        const MainWindow::PanelActions &a = window->panelActionsOf(panel);
        return {a.floatAction->isEnabled(), a.dockAction->isEnabled(), a.autoHideAction->isEnabled(),
                a.hideAction->isEnabled(), a.showAction->isEnabled()};
    }

    // Declared before the window, so it is destroyed after it, and the window never outlives the
    // folders and settings it works on.
    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// Takes one panel through floating, another through closing and a third through losing its
// closable feature, then expects a single restore to bring all panels back.
TEST_F(ProjectWindowTest, ViewMenuFollowsThePanelsAndRestoresTheDefaultLayout)
{
    ZvMenu *view = window->viewMenuWidget();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isEnabled());
    // Only entries with a submenu are collected; plain entries of the View menu, such as the
    // restore action, do not count as panels.
    QStringList titles;
    for (QAction *action : view->actions())
        if (action->menu()) titles << action->menu()->title().trimmed();
    EXPECT_EQ(titles, (QStringList{"Program editor", "Playback progress", "Attribute", "Program management",
                                   "Media library", "Output"}));
    // Panels are numbered from 1, so the loop includes kPanelCount itself.
    for (int n = 1; n <= MainWindow::kPanelCount; ++n)
        EXPECT_TRUE(window->panelActionsOf(n).noCaptionAction->isChecked()) << "panel " << n;

    // A docked, open panel can be floated or hidden; docking it or showing it would change
    // nothing, so both are off.
    const auto docked = enabledOf(MainWindow::ProgramEditor);
    EXPECT_TRUE(docked.floatOn);
    EXPECT_FALSE(docked.dockOn);
    EXPECT_FALSE(docked.autoHideOn) << "no auto-hide in the docking library";
    EXPECT_TRUE(docked.hideOn);
    EXPECT_FALSE(docked.showOn);

    window->panelActionsOf(MainWindow::ProgramEditor).floatAction->trigger();
    // The float is awaited before the flags are read, as enabledOf would otherwise still see a
    // docked panel.
    ASSERT_TRUE(waitFor([&] { return window->panel(MainWindow::ProgramEditor)->isFloating(); }));
    const auto floating = enabledOf(MainWindow::ProgramEditor);
    EXPECT_FALSE(floating.floatOn);
    EXPECT_TRUE(floating.dockOn);
    EXPECT_FALSE(floating.autoHideOn);

    // Output is closed while the editor still floats, so the restore further down has both kinds
    // of displaced panel to put back.
    window->panelActionsOf(MainWindow::Output).hideAction->trigger();
    EXPECT_TRUE(window->panel(MainWindow::Output)->isClosed());
    const auto hidden = enabledOf(MainWindow::Output);
    // The four flags are joined, so one of them being on is enough to fail: a closed panel offers
    // Show and nothing else.
    EXPECT_FALSE(hidden.floatOn || hidden.dockOn || hidden.autoHideOn || hidden.hideOn);
    EXPECT_TRUE(hidden.showOn);

    // Without "closable" a panel can be neither hidden nor, once closed, shown again.
    window->panelActionsOf(MainWindow::Attribute).closableAction->trigger();
    EXPECT_FALSE(window->panel(MainWindow::Attribute)->panelFeatures() & DockWidgetPanel::DockPanelClosable);
    EXPECT_FALSE(enabledOf(MainWindow::Attribute).hideOn);
    // Output was closed above and kept its closable feature, so its Show entry must survive the
    // change made to Attribute.
    EXPECT_TRUE(enabledOf(MainWindow::Output).showOn) << "other panels keep theirs";

    // Found by object name, so the lookup does not depend on the language of the entry's text.
    QAction *restore = nullptr;
    for (QAction *action : view->actions())
        if (action->objectName() == "restoreLayoutAction") restore = action;
    ASSERT_TRUE(restore);
    restore->trigger();
    // The editor is the panel that was floating, so its return marks the end of the restore; the
    // loop then checks the others, with Output among them.
    ASSERT_TRUE(waitFor([&] { return !window->panel(MainWindow::ProgramEditor)->isFloating(); }));
    for (int n = 1; n <= MainWindow::kPanelCount; ++n) {
        EXPECT_FALSE(window->panel(n)->isClosed()) << n;
        EXPECT_FALSE(window->panel(n)->isFloating()) << n;
    }
    // The default places: the library left of the editor, the output column right of it.
    const QPoint editor = window->panel(MainWindow::ProgramEditor)->mapTo(window.get(), QPoint(0, 0));
    // Panels may sit in different dock containers, so their corners are compared in the main
    // window's coordinates.
    EXPECT_LT(window->panel(MainWindow::MediaLibrary)->mapTo(window.get(), QPoint(0, 0)).x(), editor.x());
    EXPECT_GT(window->panel(MainWindow::Output)->mapTo(window.get(), QPoint(0, 0)).x(), editor.x());
    EXPECT_GT(window->panel(MainWindow::ProgramManagement)->mapTo(window.get(), QPoint(0, 0)).y(), editor.y());
    EXPECT_GT(window->panel(MainWindow::PlayProgress)->mapTo(window.get(), QPoint(0, 0)).y(),
              window->panel(MainWindow::Attribute)->mapTo(window.get(), QPoint(0, 0)).y());
}

// Floats and docks each panel in turn, and after each round compares the places of all panels,
// because one docked wrongly also pushes its neighbours aside.
TEST_F(ProjectWindowTest, DockPutsAFloatingPanelBackInItsPlaceOfTheDefaultLayout)
{
    // Panel n is stored at index n - 1, as a rectangle in window coordinates.
    auto placesNow = [this] {
        std::array<QRect, MainWindow::kPanelCount> places;
        for (int n = 1; n <= MainWindow::kPanelCount; ++n)
            places[size_t(n - 1)] = QRect(window->panel(n)->mapTo(window.get(), QPoint(0, 0)), window->panel(n)->size());
        return places;
    };
    // Each edge may be off by two pixels: a left edge of 300 matches 302 but not 303.
    auto near = [](const QRect &a, const QRect &b) {
        return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
               std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
    };
    // The places once the window has laid out what is pending (title rows the panels hide).
    auto settled = [&] {
        // Handling one layout request can post another, for instance when a title row hides, so a
        // single pass could measure a half-finished layout.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return placesNow();
    };
    // Before the first layout the editor has an empty size, and defaults taken then would match
    // nothing later.
    ASSERT_TRUE(waitFor([&] { return !window->panel(MainWindow::ProgramEditor)->size().isEmpty(); }));
    // Taken once, before the first float. Each round is held against these same places, so small
    // shifts cannot add up unnoticed from panel to panel.
    const auto defaults = settled();
    for (int n = 1; n <= MainWindow::kPanelCount; ++n) {
        SCOPED_TRACE(window->panel(n)->windowTitle().toStdString());
        window->enableActions();
        window->panelActionsOf(n).floatAction->trigger();
        ASSERT_TRUE(waitFor([&] { return window->panel(n)->isFloating(); }));
        // Refreshed again now that the panel floats; the Dock entry was off while it was docked.
        window->enableActions();
        ASSERT_TRUE(window->panelActionsOf(n).dockAction->isEnabled());
        window->panelActionsOf(n).dockAction->trigger();
        ASSERT_TRUE(waitFor([&] { return !window->panel(n)->isFloating(); }));
        // Every attempt lets the layout settle and then compares all panels, so places that arrive
        // late still count until the wait runs out.
        const bool back = waitFor([&] {
            const auto now = settled();
            for (size_t i = 0; i < now.size(); ++i)
                if (!near(now[i], defaults[i])) return false;
            return true;
        });
        const auto now = placesNow();
        // When the wait succeeded, back makes each check pass. After a timeout, only the panels
        // still out of place are reported, with their present and default rectangles.
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_TRUE(back || near(now[i], defaults[i]))
                << "panel " << i + 1 << " at " << now[i].x() << "," << now[i].y() << " " << now[i].width() << "x"
                << now[i].height() << ", by default " << defaults[i].x() << "," << defaults[i].y() << " "
                << defaults[i].width() << "x" << defaults[i].height();
    }
}

TEST_F(ProjectWindowTest, AFileAPeerSendsShowsInTheLibraryAtOnceAndGoesWhenItDeletesIt)
{
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    // The PNG is encoded in memory, so the size and MD5 announced below describe exactly the bytes
    // the server hands out.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // The controller serves the file on loopback; the program connects back for it.
    QTcpServer files;
    // Port 0 lets the system pick a free port; serverPort() supplies the real one for the message.
    ASSERT_TRUE(files.listen(QHostAddress::LocalHost, 0));
    // Runs inside the event loop, that is during the waits below. disconnectFromHost closes only
    // after the written bytes have been sent, so the picture arrives whole.
    QObject::connect(&files, &QTcpServer::newConnection, &files, [&] {
        QTcpSocket *socket = files.nextPendingConnection();
        socket->write(bytes);
        socket->disconnectFromHost();
    });
    // The same id announces the element, finds its row and deletes it at the end.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    // The message carries only the description of the file; its content travels over the announced
    // port. Port and size are sent as text, not as JSON numbers.
    peer.send("sendelementfileinfo",
              {{"targetid", ""},
               {"port", QString::number(files.serverPort())},
               {"elements", QJsonArray{QJsonObject{
                                {"id", id}, {"filename", "pushed.png"}, {"filesize", QString::number(bytes.size())},
                                {"md5", md5}}}}});

    FBaseTreeWidget *tree = window->mediaLibrary()->materialTree();
    ASSERT_TRUE(waitFor([&] { return tree->findItemByGuid(id.toStdWString()) != nullptr; }))
        << "the received file has no row";
    // This pointer is good only until the element is deleted, which is why the last check looks
    // the id up again instead of using the row.
    QTreeWidgetItem *row = tree->findItemByGuid(id.toStdWString());
    EXPECT_EQ(row->parent(), nullptr) << "at the top level, as announced";
    ASSERT_NE(tree->rowWidget(row), nullptr);
    EXPECT_EQ(tree->rowWidget(row)->name(), "pushed.png");
    // Waited for separately, as the row may exist before its picture does.
    EXPECT_TRUE(waitFor([&] { return !tree->rowWidget(row)->picture().isNull(); })) << "its thumbnail shows";

    peer.send("deleteelement",
              {{"elements", QJsonArray{QJsonObject{{"folderid", ""}, {"ids", QJsonArray{QJsonObject{{"id", id}}}}}}}});
    EXPECT_TRUE(waitFor([&] { return tree->findItemByGuid(id.toStdWString()) == nullptr; }))
        << "the deleted element keeps its row";
}

// The Output dock shows the preview of what the outputs show and its three buttons, and
// they act on the real-time program when clicked where they are drawn.
TEST_F(ProjectWindowTest, TheOutputDockShowsItsPreviewAndItsButtonsWhichPlayPauseAndStop)
{
    DockWidgetPanel *dock = window->panel(MainWindow::Output);
    ASSERT_TRUE(dock);
    ASSERT_TRUE(waitFor([&] { return dock->isVisible() && !dock->size().isEmpty(); }));
    OutputManagement *panel = window->outputPanel();
    ASSERT_TRUE(panel);
    QWidget *preview = panel->findChild<QWidget *>("widget_output");
    ASSERT_TRUE(preview);
    // Seen: inside the dock, on the screen, with room for a picture.
    auto seenInDock = [&](QWidget *w) {
        // A widget squeezed below 8 pixels either way does not count as seen, even if Qt calls it
        // visible.
        if (!w->isVisible() || w->width() < 8 || w->height() < 8) return false;
        const QRect inDock(w->mapTo(dock, QPoint(0, 0)), w->size());
        // The centre has to lie inside the dock, so a slightly cut edge is accepted; an empty
        // visible region means the widget is wholly clipped or covered.
        return dock->rect().contains(inDock.center()) && !w->visibleRegion().isEmpty();
    };
    EXPECT_TRUE(waitFor([&] { return seenInDock(preview); })) << "the preview does not show";
    // The screen shows what a widget draws of itself (its opaque pixels; the rest is its
    // parent's), but for a few pixels.
    auto shownAsDrawn = [](QWidget *w) {
        const QImage own = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage seen = screenink::grabOnScreen(w, w->rect()).convertToFormat(QImage::Format_RGB32);
        // Both images are read at the same coordinates below, so unequal sizes have to be turned
        // away first.
        if (own.size() != seen.size() || own.isNull()) return false;
        int opaque = 0, differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                // Where the widget is translucent the screen shows a blend with its parent, which
                // its own picture cannot predict.
                if (qAlpha(own.pixel(x, y)) < 255) continue;
                ++opaque;
                if (screenink::distance(own.pixel(x, y), seen.pixel(x, y)) > 24) ++differing;
            }
        // Fewer than one opaque pixel in twenty may differ: of 1000, 49 pass and 50 fail. Asking
        // for at least one opaque pixel keeps a fully transparent grab from passing.
        return opaque > 0 && differing * 20 < opaque;
    };
    // The real-time scene of the open project, the one the dock's buttons start and stop.
    const auto scene = getCurScheme()->getRealScence();
    struct Step
    {
        const char *button;
        bool playingAfter;
    };
    // Pause and stop both end with the scene not playing, so the second play is needed for stop to
    // have something to stop.
    for (const Step &step : {Step{"pushButton_play", true}, Step{"pushButton_pause", false},
                             Step{"pushButton_play", true}, Step{"pushButton_stop", false}}) {
        SCOPED_TRACE(step.button);
        auto *button = panel->findChild<QPushButton *>(step.button);
        ASSERT_TRUE(button);
        ASSERT_TRUE(waitFor([&] { return seenInDock(button); })) << "the button does not show";
        // Clicked where the window draws it, as a pointer would.
        QWidget *top = button->window();
        const QPoint at = button->mapTo(top, button->rect().center());
        // childAt returns the topmost child at that point, so a widget laid over the button's
        // centre would be returned instead of it.
        ASSERT_EQ(top->childAt(at), button) << "something else lies over the button";
        // And on the screen: the preview's window may reach under the buttons' row.
        EXPECT_TRUE(waitFor([&] { return shownAsDrawn(button); })) << "the screen does not show the button whole";
        // QTest delivers the event straight to the button, whatever covers it; the checks above
        // are what prove that a real pointer would reach it.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        EXPECT_TRUE(waitFor([&] { return scene->isPlaying() == step.playingAfter; }));
    }
}

// Saves and reloads the panel and tool bar layouts under several file names, checking both the
// suffix rule and what is really written.
TEST_F(ProjectWindowTest, LayoutFilesAreXmlTextByTheirSuffixAndLoadBack)
{
    struct Case
    {
        const char *name;
        bool xml;
    };
    // The suffix counts in either case and only the last one decides: panels.layout.xml is XML,
    // while panels.fi and a name without a suffix are not.
    const Case cases[] = {{"panels.XML", true}, {"panels.layout.xml", true}, {"panels.fi", false}, {"panels", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The prefixes keep the two files apart without touching the suffix under test.
        const QString panels = env.folder(QString("p-") + c.name), tools = env.folder(QString("t-") + c.name);
        EXPECT_EQ(DemoDockWindow::isXmlLayoutFile(panels), c.xml);
        ASSERT_TRUE(window->savePanelLayout(panels));
        ASSERT_TRUE(window->saveToolBarLayout(tools));
        EXPECT_EQ(testenv::readFile(panels).startsWith("<?xml"), c.xml);
        EXPECT_EQ(testenv::readFile(tools).startsWith("<?xml"), c.xml);
        // Output is hidden after the save, so only a load that really applies the file can open it
        // again. That also leaves it open for the next case's save.
        window->panelActionsOf(MainWindow::Output).hideAction->trigger();
        ASSERT_TRUE(window->loadPanelLayout(panels));
        EXPECT_FALSE(window->panel(MainWindow::Output)->isClosed()) << "the saved layout had it open";
        EXPECT_TRUE(window->loadToolBarLayout(tools));
    }
    testenv::writeFile(env.folder("junk.xml"), "not a layout");
    // Content that is no layout and a file that does not exist must both be reported as false.
    EXPECT_FALSE(window->loadPanelLayout(env.folder("junk.xml")));
    EXPECT_FALSE(window->loadPanelLayout(env.folder("missing.fi")));
}

TEST_F(ProjectWindowTest, LanguageSwitchRebuildsTheMenusAndDeletesTheOldOnes)
{
    QMenu *language = menuNamed(window->menuBarWidget(), "languageMenu");
    ASSERT_TRUE(language);
    // QPointer turns null when its object is deleted, so the test can watch the old menus go
    // without touching freed memory.
    QPointer<QMenu> oldProject = menuNamed(window->menuBarWidget(), "projectMenu");
    QPointer<QMenu> oldView = window->viewMenuWidget();
    QPointer<QAction> oldFloat = window->panelActionsOf(1).floatAction;
    ASSERT_TRUE(oldProject);
    // An icon's cache key stays the same while its data is shared, so equal keys after the switch
    // show that the icon was reused.
    const qint64 openIcon = entry(oldProject, 1)->icon().cacheKey();
    auto *lock = window->findChild<QPushButton *>("lockButton");
    ASSERT_TRUE(lock);
    const qint64 lockIcon = lock->icon().cacheKey();
    // Made before the switch, so its menu has to follow the new language while it exists.
    TrayIcon tray(window.get());
    ASSERT_EQ(tray.menu()->actions().size(), 1);

    // The language in use: nothing is reloaded, the menus stay.
    entry(language, 0)->trigger();
    // Gives a rebuild that was merely queued the chance to run, so the comparison below would
    // notice it.
    QCoreApplication::processEvents();
    EXPECT_EQ(menuNamed(window->menuBarWidget(), "projectMenu"), oldProject.data());

    // Entry 2 is Korean. The language menu belongs to the build being replaced, so its pointer is
    // not used after this and the new one is fetched by name.
    entry(language, 2)->trigger();
    ASSERT_TRUE(waitFor([&] { return oldProject.isNull() && oldView.isNull(); }))
        << "the menus of the previous build are deleted";
    EXPECT_TRUE(oldFloat.isNull()) << "and the View actions with them";
    EXPECT_EQ(uiLanguage, 2);
    // The engine numbers languages in its own way: menu entry 2 becomes 7 here, and entry 3
    // becomes 4 further down.
    EXPECT_EQ(engineLanguage.load(), 7);
    EXPECT_EQ(menuTitles(window->menuBarWidget()),
              (QStringList{"프로젝트(&P)", "소재(&M)", "화면 모드(&S)", "설정(&S)", "언어(&L)", "도움말(&H)",
                           "보기(&V)", "모양(&A)"}));
    // The icons are the ones of the first build, not decoded again.
    EXPECT_EQ(entry(menuNamed(window->menuBarWidget(), "projectMenu"), 1)->icon().cacheKey(), openIcon);
    lock = window->findChild<QPushButton *>("lockButton");
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->icon().cacheKey(), lockIcon);
    QMenu *rebuilt = menuNamed(window->menuBarWidget(), "languageMenu");
    ASSERT_TRUE(rebuilt);
    // Exactly one entry may be checked: entry 2 is expected on, and 0, 1 and 3 off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(entry(rebuilt, i)->isChecked(), i == 2) << i;
    // Project controls stay on, panel titles follow.
    EXPECT_TRUE(menuNamed(window->menuBarWidget(), "projectMenu")->isEnabled());
    EXPECT_TRUE(window->toolBarActionList().at(2)->isEnabled());
    EXPECT_EQ(window->panel(MainWindow::MediaLibrary)->windowTitle(), "미디어 라이브러리");
    EXPECT_EQ(window->toolBarActionList().at(4)->toolTip(), "출력 열기[Ctrl+Alt+O]");
    EXPECT_TRUE(waitFor([&] { return tray.menu()->actions().value(0)->text() == "복원"; }))
        << "the tray menu follows";
    // Each panel follows too, not only the frame around it.
    auto buttonText = [&](QWidget *panel, const char *name) {
        // A missing panel or button yields a text naming it, so the comparison fails with a
        // readable message instead of a null access.
        auto *button = panel ? panel->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
        return button ? button->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    };
    EXPECT_EQ(buttonText(window->programEditor(), "pushButton_real"), "실시간 모드");
    EXPECT_EQ(buttonText(window->programManagement(), "pbtn_programSchedual"), "프로그램 일정");
    ASSERT_TRUE(window->playProgress());
    EXPECT_EQ(window->playProgress()->tabs()->tabText(0), "실시간");
    ASSERT_TRUE(window->outputPanel());
    EXPECT_EQ(window->outputPanel()->pauseButton()->toolTip(), "일시 정지");

    entry(rebuilt, 3)->trigger();
    // The new titles are awaited before the next lookup, so that the language menu fetched then
    // belongs to the Vietnamese build.
    ASSERT_TRUE(waitFor([&] { return menuTitles(window->menuBarWidget()).value(0) == "&Dự án"; }));
    EXPECT_EQ(engineLanguage.load(), 4);
    entry(menuNamed(window->menuBarWidget(), "languageMenu"), 0)->trigger();
    ASSERT_TRUE(waitFor([&] { return menuTitles(window->menuBarWidget()).value(0) == "&Project"; }));
    EXPECT_TRUE(waitFor([&] { return tray.menu()->actions().value(0)->text() == "Restore"; }));
}

TEST_F(ProjectWindowTest, ThemesRestyleTheFrameAndAreKeptForTheNextStart)
{
    EXPECT_EQ(currentTheme, "Light");
    EXPECT_TRUE(window->lightAction()->isChecked());
    saveScreenshot(window.get(), "project-light");
    // The address is kept to tell the same style object from a new one of the same kind.
    const QStyle *style = QApplication::style();
    ASSERT_EQ(style->objectName(), "fusion");

    // No wait follows: the checks below expect the whole switch, including the closed waiting
    // message, to be done when trigger() returns.
    window->darkAction()->trigger();
    EXPECT_EQ(currentTheme, "Dark");
    EXPECT_EQ(QApplication::style(), style) << "Fusion in use is kept: a new one polishes every widget again";
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x2b, 0x33, 0x3d)) << "the dark palette";
    EXPECT_EQ(currentStyleName(), "Dark") << "the render loops take the same theme";
    EXPECT_TRUE(window->darkAction()->isChecked());
    EXPECT_FALSE(window->lightAction()->isChecked());
    // Title bar and status bar each have a sheet of their own, looked up by theme and name, so
    // both are compared.
    EXPECT_EQ(window->titleBarWidget()->styleSheet(), styleSheetFor("Dark", "TitleStyle"));
    EXPECT_EQ(window->statusBar()->styleSheet(), styleSheetFor("Dark", "QStatusBar"));
    EXPECT_FALSE(loadingWindow()) << "the waiting message is gone once the frame is restyled";
    saveScreenshot(window.get(), "project-dark");

    // The theme in use again: nothing to wait for.
    window->setStyleType(DemoDockWindow::StyleDark);
    EXPECT_FALSE(loadingWindow());

    // The first window is gone before the second is made, as in a restart.
    window.reset();
    auto again = makeMainWindow();
    EXPECT_EQ(currentTheme, "Dark") << "auto save keeps the theme";
    saveScreenshot(again.get(), "startpage-dark");
}

TEST_F(ProjectWindowTest, WithAutoSaveOffEveryStartIsDarkAndTheStoredLookIsRemoved)
{
    // The seeded setting is on, so one trigger turns it off.
    window->autoSaveAction()->trigger();
    EXPECT_FALSE(window->autoSaveAction()->isChecked());
    window.reset();
    // Opened after the window's end, so it reads what a later start would find. The look's keys
    // must be absent, not just empty.
    const QSettings ini(env.iniPath(), QSettings::IniFormat);
    EXPECT_FALSE(ini.value("autosave").toBool());
    EXPECT_FALSE(ini.contains("style"));
    EXPECT_FALSE(ini.contains("geometry"));
    auto again = makeMainWindow();
    EXPECT_EQ(currentTheme, "Dark");
    EXPECT_FALSE(again->autoSaveAction()->isChecked());
}

TEST_F(ProjectWindowTest, FpsTwiceReturnsToTheFirstState)
{
    QAction *fps = window->toolBarActionList().at(3);
    // The starting state is read rather than assumed, so the test holds with the display on or off
    // at first.
    const bool first = showFps();
    // Icons are compared by their pixels, so the check is about what the user sees and not about
    // which icon object is set.
    const QImage firstIcon = fps->icon().pixmap(32, 32).toImage();
    fps->trigger();
    EXPECT_NE(showFps(), first);
    EXPECT_NE(fps->icon().pixmap(32, 32).toImage(), firstIcon);
    fps->trigger();
    EXPECT_EQ(showFps(), first);
    EXPECT_EQ(fps->icon().pixmap(32, 32).toImage(), firstIcon);
}

TEST_F(ProjectWindowTest, AnElementChangedByItsWebPageShowsTheChangeInItsLibraryRow)
{
    mediaLibraryWidget *library = window->mediaLibrary();
    ASSERT_TRUE(library);
    FBaseTreeWidget *tree = library->materialTree();
    ASSERT_GT(tree->topLevelItemCount(), 0) << "the sample project has media";
    // The first top-level row is enough: the test needs some element with a row, whichever it is.
    QTreeWidgetItem *row = tree->topLevelItem(0);
    const std::shared_ptr<ZvElement> element = tree->elementOfItem(row);
    ASSERT_TRUE(element);
    ASSERT_TRUE(tree->rowWidget(row));

    // Changes the element alone. The row keeps its old name until the signal below, which shows
    // that the signal and not polling updates it.
    element->setName(L"Renamed by its page");
    EXPECT_NE(tree->rowWidget(row)->name(), "Renamed by its page") << "nothing told the row yet";
    // The row is checked right after the emit without a wait, so the update has to happen within
    // the signal call.
    emit WebViewManager::getInstance().webviewChanged(element);
    EXPECT_EQ(tree->rowWidget(row)->name(), "Renamed by its page");
}

// A disabled entry reads as disabled in both themes: its text is drawn, and fainter than
// an enabled entry's (the menus' style sheets set one text colour for every state).
TEST_F(ProjectWindowTest, DisabledViewEntriesAreDrawnFainterInBothThemes)
{
    // Light comes twice so that the way back from Dark is covered too, not only the first switch.
    for (const char *theme : {"Light", "Dark", "Light"}) {
        SCOPED_TRACE(theme);
        (QLatin1String(theme) == QLatin1String("Dark") ? window->darkAction() : window->lightAction())->trigger();
        ASSERT_TRUE(waitFor([&] { return currentTheme == QLatin1String(theme) && !loadingWindow(); }));
        window->enableActions();
        const MainWindow::PanelActions &actions = window->panelActionsOf(MainWindow::ProgramEditor);
        // Float and auto-hide sit in the same submenu, one enabled and one disabled, so both are
        // drawn with one style sheet and can be compared in one shot.
        ASSERT_TRUE(actions.floatAction->isEnabled());
        ASSERT_FALSE(actions.autoHideAction->isEnabled());
        QMenu *panelMenu = nullptr;
        // The submenu is recognised by the action it holds, so its title does not matter.
        for (QAction *action : window->viewMenuWidget()->actions())
            if (action->menu() && action->menu()->actions().contains(actions.floatAction)) panelMenu = action->menu();
        ASSERT_TRUE(panelMenu);

        const screenink::MenuInks inks = screenink::popUpAndMeasure(panelMenu, actions.floatAction, actions.autoHideAction);
        screenink::save(inks.shot, QStringLiteral("view-menu-disabled-%1").arg(theme));
        screenink::expectDrawnFainter(inks);
        // A panel submenu made under the first theme follows every later switch.
        EXPECT_EQ(QColor(inks.enabled.background).name(),
                  QLatin1String(theme) == QLatin1String("Dark") ? QStringLiteral("#303541") : QStringLiteral("#f8f8f8"));
    }
}
