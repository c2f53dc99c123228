// The main window on a fixture project with a seeded settings file: what it shows at
// start, and the way out through the &Project menu.
#include "shelltestsupport.h"

#include "app/common/shellvalues.h"
#include "app/common/zvmenu.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/startpage.h"
#include "net/zvcommandserver.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTcpServer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Gives each test a fresh environment but no window: tests hold theirs in a local variable, so it
// is destroyed at the end of the test body, before TearDown() clears the current project and
// before env shuts the servers down.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be written before makeMainWindow(), which the test bodies call; the expected texts,
        // theme and frame-rate setting rest on these values.
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        setCurScheme(nullptr);
    }
    void TearDown() override
    {
        setCurScheme(nullptr);
        // A process-wide value that outlives the fixture, so it is put back for the next test.
        uiLanguage = 1;
    }

    ShellEnvironment env;
};

} // namespace

TEST_F(MainWindowTest, StartsOnTheStartPageWithProjectControlsOff)
{
    auto window = makeMainWindow();
    EXPECT_EQ(window->titleText()->text(), "Velamor");
    EXPECT_TRUE(window->isStartPageShown());
    EXPECT_EQ(currentTheme, "Light") << "the seeded style 4";
    EXPECT_FALSE(showFps()) << "the seeded showFPS";

    EXPECT_EQ(menuTitles(window->menuBarWidget()),
              (QStringList{"&Project", "&Material", "&Screen mode", "&Setting", "&Language", "&Help", "&View",
                           "&Appearance"}));
    EXPECT_TRUE(window->versionText()->text().startsWith("Version:V2.2"));
    // The Help entries start programs: commands, not settings with a check box.
    QMenu *help = menuNamed(window->menuBarWidget(), "helpMenu");
    ASSERT_TRUE(help);
    // ASSERT rather than EXPECT: the checks below rest on this count, and the test stops if it is
    // wrong.
    ASSERT_EQ(help->actions().size(), 2);
    for (QAction *entry : help->actions()) {
        EXPECT_FALSE(entry->isCheckable()) << entry->text().toStdString();
        EXPECT_TRUE(entry->icon().isNull()) << entry->text().toStdString();
    }

    // The tool bar: only FPS works without a project; the output tool tips carry their keys.
    const QList<QAction *> &tools = window->toolBarActionList();
    ASSERT_EQ(tools.size(), 7);
    // By position in the bar: index 3 is FPS, and indexes 4 and 5 are the output tools whose tips
    // are checked next.
    const bool enabled[] = {false, false, false, true, false, false, false};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tools.at(i)->isEnabled(), enabled[i]) << "tool " << i;
    EXPECT_EQ(tools.at(4)->toolTip(), "Open output port[Ctrl+Alt+O]");
    EXPECT_EQ(tools.at(5)->toolTip(), "Close output port[Ctrl+Alt+C]");
    // The project-bound menus stay in the bar, as the title list above shows, but are disabled.
    for (const char *name : {"projectMenu", "materialMenu", "viewMenu"})
        EXPECT_FALSE(menuNamed(window->menuBarWidget(), name)->isEnabled()) << name;

    // After the first tick the status line names the server and the loads.
    window->UpdateStatus();
    EXPECT_TRUE(window->statusText()->text().startsWith("Server status:on-line CPU: "))
        << window->statusText()->text().toStdString();
    EXPECT_TRUE(window->statusText()->text().contains("Memory: "));
    saveScreenshot(window.get(), "startpage-light");
}

// Restored from minimised, as at every start, the window keeps the menus it built: the
// same objects, titles and enabling.
TEST_F(MainWindowTest, RestoringFromMinimisedKeepsTheMenusItBuilt)
{
    auto window = makeMainWindow();
    const QStringList titles = menuTitles(window->menuBarWidget());
    // A QPointer turns null when its object is destroyed, which is how a rebuilt menu is told from
    // a kept one; comparing titles alone would not show it.
    QPointer<QMenu> project = menuNamed(window->menuBarWidget(), "projectMenu");
    QPointer<QMenu> view = static_cast<QMenu *>(window->viewMenuWidget());
    ASSERT_TRUE(project);
    ASSERT_TRUE(view);

    window->showMinimized();
    QCoreApplication::processEvents();
    window->showMaximized();
    // The window system applies window states in its own time, so the restored state is waited
    // for.
    ASSERT_TRUE(waitFor([&] { return window->isVisible() && !window->isMinimized(); }));
    QCoreApplication::processEvents();
    // processEvents() does not carry out deleteLater() requests, so they are delivered explicitly.
    // Otherwise a menu already replaced could still be alive and the check below would pass
    // wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(project) << "the menus were built again";
    // The kept menu must also still be the one in the bar, not merely alive beside a new one.
    EXPECT_EQ(menuNamed(window->menuBarWidget(), "projectMenu"), project.data());
    EXPECT_EQ(static_cast<QMenu *>(window->viewMenuWidget()), view.data());
    EXPECT_EQ(menuTitles(window->menuBarWidget()), titles);
    for (const char *name : {"projectMenu", "materialMenu", "viewMenu"})
        EXPECT_FALSE(menuNamed(window->menuBarWidget(), name)->isEnabled()) << name;

    // Shown again by the program itself, it builds them anew, as before.
    window->hide();
    window->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The counterpart of the check above: here the old menu must be gone, which also proves that
    // the QPointer notices a rebuild.
    EXPECT_FALSE(project);
    EXPECT_EQ(menuTitles(window->menuBarWidget()), titles);
}

// Opening a project in the language of the first show keeps the menus built then, and
// turns on the ones the start page had off.
TEST_F(MainWindowTest, OpeningAProjectKeepsTheMenusOfTheFirstShowAndTurnsThemOn)
{
    const QString project = env.copySampleProject();
    auto window = makeMainWindow();
    const QStringList titles = menuTitles(window->menuBarWidget());
    QPointer<QMenu> projectMenu = menuNamed(window->menuBarWidget(), "projectMenu");
    ASSERT_TRUE(projectMenu);

    ASSERT_TRUE(window->openProject(project));
    // As in the test above, pending deletions run first, so that a replaced menu would show as a
    // null pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(projectMenu) << "the menus were built again";
    EXPECT_EQ(menuNamed(window->menuBarWidget(), "projectMenu"), projectMenu.data());
    EXPECT_EQ(menuTitles(window->menuBarWidget()), titles);
    for (const char *name : {"projectMenu", "materialMenu", "viewMenu"})
        EXPECT_TRUE(menuNamed(window->menuBarWidget(), name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, TheStatusLineSaysWhenAnotherProgramHoldsTheCommandPort)
{
    QTcpServer other;
    // Port 0 takes any free port. The listener is a local variable, so it holds that port until
    // the test ends.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    ZvCommandServer *server = ZvCommandServer::instance();
    // The environment has already started the server on a port of its own; it has to stop before
    // it can be sent to the occupied one.
    server->shutdown();
    server->setListenAddress(QHostAddress::LocalHost);
    // The precondition of the test: starting on a port in use must fail, or the status line would
    // have nothing to report.
    ASSERT_FALSE(server->init(other.serverPort()));

    auto window = makeMainWindow();
    window->UpdateStatus();
    const QString text = window->statusText()->text();
    // With port 41234 the line starts "Server status:off-line (port 41234 in use) CPU: ".
    EXPECT_TRUE(text.startsWith(QStringLiteral("Server status:off-line (port %1 in use) CPU: ").arg(other.serverPort())))
        << text.toStdString();
}

TEST_F(MainWindowTest, OpensAProjectAndQuitsByTheMenuSavingWhatItWrites)
{
    // A copy, because this test changes the file's time and lets the program save over it.
    const QString project = env.copySampleProject();
    auto window = makeMainWindow();
    ASSERT_TRUE(window->openProject(project));
    ASSERT_TRUE(getCurScheme());
    EXPECT_FALSE(window->isStartPageShown());
    EXPECT_EQ(window->titleText()->text(), "sample");
    EXPECT_TRUE(window->menusAreEnabled());
    for (QAction *tool : window->toolBarActionList()) EXPECT_TRUE(tool->isEnabled()) << tool->text().toStdString();
    // Panels are numbered from 1 up to and including kPanelCount, and their object names carry the
    // same number.
    for (int n = 1; n <= MainWindow::kPanelCount; ++n) {
        ASSERT_TRUE(window->panel(n)) << n;
        EXPECT_EQ(window->panel(n)->objectName(), QString("_qtn_widget_panel_id_%1").arg(n));
        EXPECT_FALSE(window->panel(n)->isClosed());
    }
    saveScreenshot(window.get(), "project-light");

    // Exit from &Project: the box asks, Yes saves, and the window goes.
    QMenu *projectMenu = menuNamed(window->menuBarWidget(), "projectMenu");
    ASSERT_TRUE(projectMenu);
    // Entries are found by their data, not by their text; 7 is the exit entry.
    QAction *exit = entry(projectMenu, 7);
    ASSERT_TRUE(exit);
    // An old time on the file shows whether the save wrote it again.
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // In place before the trigger, because trigger() returns only after the box has been answered.
    BoxAnswerer answer("Yes");
    exit->trigger();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Tips");
    EXPECT_EQ(answer.text(), "Do you need to save the project?");
    EXPECT_EQ(sorted(answer.buttons()), (QStringList{"Cancel", "No", "Yes"}));
    EXPECT_FALSE(window->isVisible());
    // The file was dated two days back, so a rewritten one is newer than yesterday and an
    // untouched one is not. The margin of a day leaves no room for the clock resolution of the
    // file system to matter.
    EXPECT_GT(QFileInfo(project).lastModified(), old.addDays(1));

    // The window is destroyed before the settings are read, so that anything written on the way
    // out is already in the file.
    window.reset();
    const QSettings ini(env.iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("style").toString(), "4");
    EXPECT_EQ(ini.value("language").toInt(), 0);
    EXPECT_EQ(ini.value("showFPS").toBool(), false);
    EXPECT_TRUE(ini.contains("geometry"));
    const QByteArray exePath = testenv::readFile(env.dataRoot() + "config/exepath.txt");
    // Written under the data root: the path of the running executable, here the test program
    // itself, and a line break.
    EXPECT_EQ(exePath, QCoreApplication::applicationFilePath().toUtf8() + "\n");
}

TEST_F(MainWindowTest, ClosingWithoutAProjectAsksOnlyYesOrCancelAndCancelKeepsTheWindow)
{
    auto window = makeMainWindow();
    {
        // In a block of its own: an answerer serves a single box, so the second close() needs a
        // new one with another button.
        BoxAnswerer answer("Cancel");
        window->close();
        // close() has returned by now, so the box is gone; these are the texts the answerer kept.
        EXPECT_EQ(answer.text(), "Confirm exit?");
        EXPECT_EQ(sorted(answer.buttons()), (QStringList{"Cancel", "Yes"}));
        // Cancel has to refuse the close event, which leaves the window on screen.
        EXPECT_TRUE(window->isVisible());
    }
    BoxAnswerer answer("Yes");
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, AProjectThatCannotBeLoadedLeavesTheStartPage)
{
    // The elements are never closed, so the file is not well-formed XML.
    testenv::writeFile(env.folder("broken.vlprj"), "<project name=\"x\"><unclosed>");
    auto window = makeMainWindow();
    // The failure is reported in a modal box; without an answerer openProject() would not return.
    BoxAnswerer answer("OK");
    EXPECT_FALSE(window->openProject(env.folder("broken.vlprj")));
    EXPECT_TRUE(answer.answered());
    // A failed load must leave no trace: the start page stays, no project is current and the menus
    // remain off.
    EXPECT_TRUE(window->isStartPageShown());
    EXPECT_FALSE(getCurScheme());
    EXPECT_FALSE(window->menusAreEnabled());
}
