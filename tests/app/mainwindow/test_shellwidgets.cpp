// The shell's shared pieces: the style table, message boxes, menus, the default panel
// sizes and the tool launcher.
#include "programwindows.h"
#include "shelltestsupport.h"

#include "app/common/roundpixmapcorners.h"
#include "app/common/shellvalues.h"
#include "app/common/styletable.h"
#include "app/common/tipswindow.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/common/zvmenu.h"
#include "app/common/zvmessagebox.h"
#include "app/mainwindow/docklayout.h"
#include "app/mainwindow/externaltoollauncher.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSet>
#include <QLabel>
#include <QLayout>
#include <QLockFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

using namespace shelltest;

// Each theme holds 40 keys: the 38 listed below, which both have in common, and two more of its
// own.
TEST(StyleTable, BothThemesHoldTheirKeysAndUnknownOnesAreEmpty)
{
    ShellEnvironment env;
    const QStringList common = {
        "WindowBorder", "ScreenManagement", "DisplayTableView", "MedSearchLineEdit", "QStatusBar", "QPushButtonMenu",
        "QToolButtonMenu", "QPushButtonPlay", "QPushButtonPause", "QPushButtonStop", "QPushButtonInsert",
        "QPushButtonDelete", "QPushButtonModeSwitch", "TitleStyle", "menuStyle", "PlainTextEdit", "slider",
        "zoneAttrWidget", "QPushButton", "listWidget_group", "QScrollArea", "QScrollBarVertical",
        "QScrollBarHorizontal", "QCheckBox", "QTabbar_Normal", "QTreeWidget_Material", "treeWidget_Compilation",
        "listWidget_graphics", "listWidget_ToolWidget", "listWidget_VedioCaptureWidget", "listWidget_Material",
        "listWidget_program", "QPushButtonPreviewLeft", "QPushButtonPreviewRight", "ProjectManagementToolButton",
        "GroupButton", "mediaScrollArea", "ToolQPushButton"};
    for (const char *theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        // Stops the test here if a theme is missing, before at() is asked for it on the next line.
        ASSERT_EQ(styleTable.count(theme), 1u);
        EXPECT_EQ(styleTable.at(theme).size(), 40u);
        for (const QString &key : common) EXPECT_FALSE(styleSheetFor(theme, key).isEmpty()) << key.toStdString();
    }
    EXPECT_TRUE(styleSheetFor("Dark", "TitleStyle").contains("#181e26"));
    EXPECT_TRUE(styleSheetFor("Light", "TitleStyle").contains("#fafafa"));
    EXPECT_FALSE(styleSheetFor("Dark", "QSpinBox").isEmpty());
    // GroupLabel belongs to the Light theme alone, and asking the Dark theme for it gives an empty
    // string rather than the Light rule. An unknown theme such as "Blue" gives the same empty
    // result, so callers need no check of their own.
    EXPECT_TRUE(styleSheetFor("Dark", "GroupLabel").isEmpty());
    EXPECT_FALSE(styleSheetFor("Light", "GroupLabel").isEmpty());
    EXPECT_TRUE(styleSheetFor("Blue", "menuStyle").isEmpty());

    // A repeated group starts afresh; an unreadable file leaves the table alone.
    testenv::TempDir dir;
    // Traced through the file: the first Dark group gives a, the second Dark group discards it and
    // gives b, and c follows after that group has closed but still goes to Dark. The table ends
    // with b and c only.
    testenv::writeFile(dir.filePath("style.xml"),
                       "<styleconfig><Dark><a style=\"x\"/></Dark><Dark><b style=\"y\"/></Dark><c style=\"z\"/></styleconfig>");
    StyleTable table;
    loadStyleTable(dir.filePath("style.xml"), table);
    // Asked with count() because operator[] could add the key it looks for, which would upset the
    // size check at the end.
    EXPECT_EQ(table["Dark"].count("a"), 0u);
    EXPECT_EQ(table["Dark"]["b"], "y");
    EXPECT_EQ(table["Dark"]["c"], "z") << "keys after a group's end still belong to it";
    // The same table is passed again, so its two keys, b and c, must survive the failed load.
    loadStyleTable(dir.filePath("missing.xml"), table);
    EXPECT_EQ(table["Dark"].size(), 2u);
}

// The result is the position of the clicked button among those really added, not the position of
// its argument. An empty label adds no button and takes no number.
TEST(MessageBox, ButtonsAreCountedAmongThoseAddedAndStyledWhenShown)
{
    struct Case
    {
        const char *name;
        QString first, second, third;
        QString click;
        int expected;
        // In alphabetical order, because the labels found in the box are sorted before the
        // comparison.
        QStringList shown;
    };
    // In the second case the first label is empty, so Save becomes button 0 and Discard button 1,
    // although Discard is the third argument. In the last case nothing is clicked, and the result
    // is -1.
    const Case cases[] = {
        {"one button", "OK", "", "", "OK", 0, {"OK"}},
        {"empty first", "", "Save", "Discard", "Discard", 1, {"Discard", "Save"}},
        {"closed without a button", "A", "B", "", "", -1, {"A", "B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the box opens: showWithButtons returns only once the box has its
        // result, so nothing after that call could answer it.
        BoxAnswerer answer(c.click);
        const int result = ZvMessageBox::showWithButtons(nullptr, QMessageBox::Information, "Title", "Text", c.first,
                                                         c.second, c.third, 0, -1);
        EXPECT_EQ(result, c.expected);
        QStringList shown = answer.buttons();
        shown.sort();
        EXPECT_EQ(shown, c.shown);
    }

    ZvMessageBox box;
    // The button is added without the shared rule. Showing the box is what applies the rule and
    // the minimum width, so buttons added at any time before show() are covered.
    QPushButton *late = box.addButton("Late", QMessageBox::AcceptRole);
    EXPECT_NE(late->styleSheet(), QString(ZvMessageBox::buttonRule));
    box.show();
    EXPECT_EQ(late->styleSheet(), QString(ZvMessageBox::buttonRule));
    EXPECT_GE(late->minimumWidth(), 80);
    box.hide();
}

// Padding adds trailing spaces until the text is at least 30 pixels wider than the widest entry so
// far. The order in which entries are added therefore matters.
TEST(Menu, EntriesArePaddedToTheWidestSoFarAndCheckMarksStayCheckable)
{
    ShellEnvironment env;
    ZvMenu menu("Title");
    QAction *wide = menu.addPaddedAction("A rather long entry text");
    const QFontMetrics metrics(menu.font());
    EXPECT_GE(metrics.horizontalAdvance(wide->text()), menu.widest() + 30);
    QAction *narrow = menu.addPaddedAction("Short");
    EXPECT_GE(metrics.horizontalAdvance(narrow->text()), menu.widest() + 30);
    // With its last character taken off, the text must fall short of the limit. That proves the
    // padding stops at the first space that reaches it.
    EXPECT_LT(metrics.horizontalAdvance(narrow->text().chopped(1)), menu.widest() + 30) << "a space too many";
    EXPECT_TRUE(narrow->text().startsWith("Short "));
    // Wider than the limit without any padding, so it must come back unchanged, with no space
    // added and nothing cut off.
    const QString longer = "An entry that is very much wider than the widest one so far, by far";
    EXPECT_EQ(menu.padText(longer), longer) << "already wide enough";

    QAction *check = menu.addCheckableAction("Check", true);
    EXPECT_TRUE(check->isCheckable());
    EXPECT_TRUE(check->isChecked());
    // Unchecking must change the state only. The action stays checkable and still carries an icon,
    // so it can be checked again.
    setActionChecked(check, false);
    EXPECT_TRUE(check->isCheckable());
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(check->icon().isNull());
    EXPECT_EQ(menu.styleSheet(), styleSheetFor(currentTheme, "menuStyle"));
}

// Width is shared between wide and narrow, height between tall and shortH, and each pair depends
// on its own dimension only.
TEST(DockLayout, DefaultSizesFollowTheWindow)
{
    struct Case
    {
        int width, height;
        DockLayoutSizes expected;
    };
    // 1640 x 1000 with a 34 px title row and a 36 px tool bar leaves 930.
    const Case cases[] = {{1640, 1000 - 34 - 36, {1260, 380, 620, 310}}, {1200, 630, {921, 278, 420, 210}}, {0, 0, {0, 0, 0, 0}}};
    // The 1640 by 930 case gives 1260 + 380 across and 620 + 310 down. At 1200 wide the same
    // proportions give 921.95 and 278.05, expected as 921 and 278: fractions are dropped, so the
    // two add up to 1199, one pixel less than the window. A window of size zero gives zeros.
    for (const Case &c : cases) {
        const DockLayoutSizes s = defaultDockLayoutSizes(c.width, c.height);
        EXPECT_EQ(s.wide, c.expected.wide) << c.width;
        EXPECT_EQ(s.narrow, c.expected.narrow) << c.width;
        EXPECT_EQ(s.tall, c.expected.tall) << c.height;
        EXPECT_EQ(s.shortH, c.expected.shortH) << c.height;
    }
}

namespace {

// The launcher raises a running NdiCastTool instead of looking for its file, so the tests
// that launch it take turns across test programs, each once no sender runs.
class NdiCastTurn
{
public:
    NdiCastTurn() : m_lock(QDir::temp().filePath(QStringLiteral("velamor-tests-ndicast.lock")))
    {
        // Zero turns off expiry by age. With QLockFile's default of 30 seconds, another test
        // program could take over the lock while a slow test still holds it.
        m_lock.setStaleLockTime(0);
        // Waits up to five minutes for the lock and only then up to two minutes for a running
        // sender to end. The order matters: once the lock is held, no other test that takes turns
        // can start a new sender in between.
        m_held = m_lock.tryLock(300000) &&
                 testenv::waitServing([] { return !isProcessRunning("NdiCastTool"); }, 120000);
    }
    // False if either wait ran out. Tests must check it before launching, since a sender that is
    // still running would change what the launcher does.
    bool held() const { return m_held; }

private:
    // Released when the object is destroyed, so a turn lasts as long as the scope it is declared
    // in.
    QLockFile m_lock;
    bool m_held = false;
};

} // namespace

TEST(ToolLauncher, FindsRunningProgramsByFileNameInAnyCaseAndReportsAMissingOne)
{
    NdiCastTurn turn;
    ASSERT_TRUE(turn.held()) << "another test's NDI sender never ended";
    EXPECT_TRUE(isProcessRunning("test_shell"));
    EXPECT_TRUE(isProcessRunning("TEST_SHELL"));
    // A name that is merely the beginning of a running program's name must not match; the whole
    // name is compared.
    EXPECT_FALSE(isProcessRunning("test_shel"));
    EXPECT_FALSE(raiseWindowTitled("no window has this title 7f3a"));

    ShellEnvironment env;
    testenv::TempDir programs;
    // The programs folder is empty, so neither tool can be found and each launch has to end in the
    // error box.
    InitWorkspaceFolders(programs.widePath(), env.dataRoot().toStdWString());
    for (int tool : {0, 1}) {
        BoxAnswerer answer("OK");
        launchExternalTool(tool);
        EXPECT_TRUE(answer.answered()) << tool;
        // Before the translator is installed the box speaks Chinese. The same launch is repeated
        // below with catalogue 0 and must then speak English.
        EXPECT_EQ(answer.title(), "错误");
        const QString program = tool == 0 ? "ZvTranscodingTool" : "NdiCastTool";
        EXPECT_EQ(answer.text(), QString("找不到 %1\n\n路径: %2").arg(program, programs.path()));
    }
    // The boxes speak the interface's language like every other text.
    ASSERT_TRUE(appTranslator->load(catalogueFor(0)));
    QCoreApplication::installTranslator(appTranslator);
    {
        BoxAnswerer answer("OK");
        launchExternalTool(1);
        EXPECT_EQ(answer.title(), "Error");
        EXPECT_EQ(answer.text(), QString("Cannot find NdiCastTool\n\nPath: %1").arg(programs.path()));
    }
    // The translator acts on the whole application, so it is taken out again before other tests in
    // this process run.
    QCoreApplication::removeTranslator(appTranslator);
    BoxAnswerer none("OK");
    launchExternalTool(2);
    // Gives a box that was only queued the chance to open, so that the check below does not pass
    // too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(none.answered()) << "other values do nothing";
}

namespace {

// The process ids of the programs running from this file.
QSet<qint64> processesOf(const QString &program)
{
    // Matches on the executable behind each process, not on its name. The path is made canonical
    // because /proc/<pid>/exe names the real file, while a test may start the program through a
    // link.
    QSet<qint64> pids;
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // Only entries that are numbers are processes. This also skips /proc/self, which would
        // otherwise stand for the calling process.
        if (numeric && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == target) pids.insert(pid);
    }
    return pids;
}

} // namespace

// From the English interface the NDI sender opens in English, centred on the screen the
// main window is on rather than over its corner.
TEST(ToolLauncher, TheNdiSenderOpensInTheInterfacesLanguageCentredOnItsScreen)
{
    ShellEnvironment env;
    testenv::TempDir programs;
    InitWorkspaceFolders(programs.widePath(), env.dataRoot().toStdWString());
    // The launcher looks for NdiCastTool in the programs folder, so a link of that name leads it
    // to the built sender.
    ASSERT_TRUE(QFile::link(VELAMOR_NDICAST_PROGRAM, programs.filePath("NdiCastTool")));
    NdiCastTurn turn;
    ASSERT_TRUE(turn.held()) << "another test's NDI sender never ended";

    QWidget mainWindow;
    mainWindow.resize(640, 480);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // In the corner of the screen the window's centre is far from the screen's, so a sender
    // centred on the window or placed at its corner would fail the position check.
    mainWindow.move(screen->availableGeometry().topLeft());
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // Puts the pointer on the same screen as the main window, so that both point to one screen
    // even where several are attached.
    QCursor::setPos(mainWindow.geometry().center());

    const int language = uiLanguage;
    uiLanguage = 0;
    BoxAnswerer none("OK");
    launchExternalTool(1);
    // Restored straight after the launch, before any ASSERT can leave the test and let the changed
    // language reach later tests.
    uiLanguage = language;
    EXPECT_FALSE(none.answered()) << none.text().toStdString();

    QSet<qint64> pids;
    // The lambda keeps the set it tested, so pids holds the processes found when the wait ended.
    // The turn made sure no sender ran before, so the single one expected is the one launched
    // here.
    ASSERT_TRUE(testenv::waitServing([&] { return !(pids = processesOf(VELAMOR_NDICAST_PROGRAM)).isEmpty(); }, 60000));
    ASSERT_EQ(pids.size(), 1);
    const qint64 pid = *pids.begin();
    ProgramWindows windows(pid);
    ASSERT_TRUE(windows.connected());
    QList<ProgramWindows::Window> shown;
    // The outcome is stored, not asserted at once, because the sender has to be ended either way.
    // Leaving here would keep it running and block the next test that waits for its turn.
    const bool appeared = testenv::waitServing([&] {
        shown = windows.shown();
        // The emptiness check must come first, as last() needs an entry. A window can show before
        // it has its title, so the wait goes on until the title is there.
        return !shown.isEmpty() && !shown.last().title.isEmpty();
    }, 60000);
    if (appeared) {
        const ProgramWindows::Window &window = shown.last();
        EXPECT_EQ(window.title, "Velamor NDI Sender");
        const QPoint centre = screen->availableGeometry().center();
        // QRect::center() gives whole pixels, so odd and even sizes can differ by one.
        EXPECT_LE(std::abs(window.geometry.center().x() - centre.x()), 1) << window.geometry.x();
        EXPECT_LE(std::abs(window.geometry.center().y() - centre.y()), 1) << window.geometry.y();
    }
    ::kill(pid_t(pid), SIGTERM);
    // Waits for the process to be gone while the turn is still held, so the next test does not
    // meet a sender that is still closing.
    EXPECT_TRUE(testenv::waitServing([&] { return !processesOf(VELAMOR_NDICAST_PROGRAM).contains(pid); }, 60000));
    ASSERT_TRUE(appeared) << "no window of the sender";
}

TEST(TitleBar, ActsOnItsTargetOnlyAndShowsHelpWhenGiven)
{
    ShellEnvironment env;
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    // Owned by its parent, which deletes it at the end of the test.
    auto *bar = new ZvCustomTitleBar(&owner);
    EXPECT_EQ(bar->title(), "Untitled");
    // isHidden() is used because the owner is not shown yet: isVisible() would be false for every
    // child, hidden on purpose or not.
    EXPECT_TRUE(bar->helpButton()->isHidden());
    EXPECT_TRUE(bar->maximizeButton()->isHidden());
    owner.show();

    // Without a target the buttons do nothing, and dragging moves the owner.
    bar->closeButton()->click();
    EXPECT_TRUE(owner.isVisible());
    const QPoint start = owner.pos();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Built by hand so that it carries the held left button and the global position. The pointer
    // goes from (10, 10) to (40, 30) within the bar, so the owner must move by (30, 20).
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), bar->mapToGlobal(QPoint(40, 30)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(owner.pos(), start + QPoint(30, 20));

    bar->setHelpText("Help text");
    EXPECT_FALSE(bar->helpButton()->isHidden());
    bar->setTitle("Dialog");
    EXPECT_EQ(bar->title(), "Dialog");
    // The same click that did nothing above now closes the owner, because it has become the
    // target.
    bar->setTargetWindow(&owner);
    bar->closeButton()->click();
    EXPECT_FALSE(owner.isVisible());

    applyPopWindowStyle(&owner);
    EXPECT_EQ(owner.objectName(), "popWindow");
    EXPECT_EQ(owner.styleSheet(), styleSheetFor(currentTheme, "WindowBorder"));
}

TEST(TipsWindow, ShowsItsTextOnTopAndClosesOnOk)
{
    ShellEnvironment env;
    tipsWindow tips(QStringLiteral("The media is busy."));
    // Checked before applyPopWindowStyle, which replaces the object name with "popWindow".
    // Anything that looks the window up by name has to allow for that.
    EXPECT_EQ(tips.objectName(), "tipsWindow");
    EXPECT_TRUE(tips.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(tips.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tips.findChild<QLabel *>("labelText")->text(), "The media is busy.");
    EXPECT_EQ(tips.findChild<QPushButton *>("pushButton")->text(), "OK");
    EXPECT_EQ(tips.titleBar()->title(), "Tips");
    EXPECT_TRUE(tips.findChild<QLayout *>("horizontalLayout_titleBar"));
    applyPopWindowStyle(&tips);
    tips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips));
    QTest::mouseClick(tips.button(), Qt::LeftButton);
    EXPECT_FALSE(tips.isVisible()) << "OK closes it";
    EXPECT_EQ(tips.objectName(), "popWindow");
}

// The picture is changed in place. It starts fully opaque, so the rounding itself has to bring in
// the transparency.
TEST(RoundPixmapCorners, CutsTheCornersOutsideTheRadiusAndKeepsTheSize)
{
    QPixmap picture(40, 30);
    picture.fill(Qt::red);
    roundPixmapCorners(picture, 10);
    ASSERT_EQ(picture.size(), QSize(40, 30));
    const QImage shown = picture.toImage();
    // With radius 10 the top left arc is centred on (10, 10). Pixel (1, 1) has its middle 8.5 away
    // in both directions, about 12 in all, so it is cut; pixel (8, 8) is about 2 away and stays
    // pure red.
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(1, 1)})
        EXPECT_EQ(qAlpha(shown.pixel(corner)), 0) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(20, 0), QPoint(0, 15), QPoint(20, 15), QPoint(39, 15), QPoint(8, 8)})
        EXPECT_EQ(shown.pixel(inside), qRgba(255, 0, 0, 255)) << inside.x() << "," << inside.y();

    // A null pixmap has no pixels to round and must stay null, not turn into an empty picture.
    QPixmap none;
    roundPixmapCorners(none, 10);
    EXPECT_TRUE(none.isNull());
}
