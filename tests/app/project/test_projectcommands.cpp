// The &Project commands of the main window on a copy of the sample project: what they
// write, what the user sees, and what stays as it was when something fails.
#include "../mainwindow/shelltestsupport.h"
#include "../screenink.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/canvas/loadcoverwidget.h"
#include "app/canvas/loadingwindow.h"
#include "app/canvas/loadingui.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"
#include "app/library/medialibrarywidget.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/startpage.h"
#include "app/programs/newproject.h"
#include "app/output/outputport.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programs/programmanagementwidget.h"
#include "app/project/projectcommands.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/projecttaskpool.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <tuple>

using namespace shelltest;

namespace {

// Gives 0 when the file cannot be examined, so the auto-save test rules out 0 before it compares.
// A file replaced by a rename shows another inode, while one rewritten in place keeps its own;
// that difference is how the tests below tell whether a save took place.
ino_t inodeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Every test runs on a fixture object of its own, with its own copy of the project and its own
// window. The current scheme and the settings store, however, are shared by the whole process, so
// SetUp and TearDown must put both back to a known state.
class ProjectCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        // Clears a project that an earlier test may have left current, so that the window is built
        // with none open.
        setCurScheme(nullptr);
        SettingsStore &settings = settingsInstance();
        // Remembered before the two setters below, because TearDown has to give the shared store
        // its old values back.
        saved = {settings.autoSave(), settings.canvasPlayDefault()};
        settings.setAutoSave(true);
        settings.setCanvasPlayDefault(false);
        project = env.copySampleProject();
        window = makeMainWindow();
        // Borrowed from the window: the pointer is good only until the window is reset.
        commands = window->projectCommands();
    }
    void TearDown() override
    {
        // The window goes first, while the current scheme, the settings and the environment are
        // still there for its destructor. From here on the commands pointer must not be used.
        window.reset();
        setCurScheme(nullptr);
        settingsInstance().setAutoSave(saved.autoSave);
        settingsInstance().setCanvasPlayDefault(saved.playDefault);
    }

    struct
    {
        bool autoSave, playDefault;
    } saved{};
    ShellEnvironment env;
    QString project;
    // Declared after env, and members are destroyed in reverse order, so the environment outlives
    // the window even without the reset in TearDown.
    std::unique_ptr<MainWindow> window;
    ProjectCommands *commands = nullptr;
};

} // namespace

TEST_F(ProjectCommandsTest, BothProjectExtensionsOpenThroughTheOneLoader)
{
    const QString old = env.folder("project/sample.zvproj");
    ASSERT_TRUE(QFile::copy(project, old));
    // The second round opens its file while the first project is still open, so this also covers
    // replacing one by the other. Both files have the base name "sample", hence the one expected
    // title.
    for (const QString &path : {project, old}) {
        ASSERT_TRUE(window->openProject(path)) << path.toStdString();
        ASSERT_TRUE(getCurScheme());
        EXPECT_EQ(window->titleText()->text(), "sample");
        EXPECT_FALSE(window->isStartPageShown());
    }
}

// The project file is a pipe that the window's own timer fills: the load can end only
// if the window serves its events while the task runs, and the cover is up meanwhile.
TEST_F(ProjectCommandsTest, WhileAProjectLoadsTheWindowServesItsEventsUnderTheCover)
{
    QFile source(project);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Read in advance, since the pipe holds nothing itself and the timer has to supply these
    // bytes.
    const QByteArray text = source.readAll();
    const QString pipe = QFileInfo(project).absolutePath() + "/piped.vlprj";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // Both flags are set by the timer's handler, which runs on this thread from inside
    // openProject, so they need no lock.
    bool sent = false, coverUp = false;
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        if (sent) return;
        // Looked at anew on every try until the text is sent, so the value that remains is the one
        // from the moment the load was waiting for its data.
        coverUp = loadingCover() && loadingCover()->isVisible() && loadingWindow() && loadingWindow()->isVisible();
        // Only while the load has the pipe open: a writer alone would wait for ever.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        // Opening a pipe for writing without blocking fails as long as nobody reads it; the next
        // tick, 10 ms later, tries again. Once it is open the flag is cleared, so that a text
        // larger than the pipe's buffer is written whole, the writer waiting for the reader to
        // make room.
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        QFile writer;
        // AutoCloseHandle makes the writer close the descriptor at the end of this handler. The
        // reader needs that close to see the end of the file; with the descriptor left open it
        // would go on waiting for more.
        sent = writer.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && writer.write(text) == text.size();
    });
    feeder.start(10);
    // Should the window not serve its events, the pipe ends empty after a while and the
    // load fails instead of hanging the test.
    std::mutex mutex;
    std::condition_variable finished;
    bool over = false;
    // The thread uses the locals above by reference and must be joined before they go. No ASSERT
    // may stand between here and the join: it would return early and destroy a thread that is
    // still joinable, which ends the whole program.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked before the first wait and after each wake-up, so a notification
        // sent early is not lost and a spurious one does no harm. Only when 60 seconds pass with
        // over still false does the thread go on to the pipe.
        if (finished.wait_for(lock, std::chrono::seconds(60), [&] { return over; })) return;
        // Opening the write end and closing it with nothing written releases a reader that is
        // stuck on the pipe and gives it an empty file. If nobody reads, the open fails at once
        // and there is nothing to close.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    // No box is expected here. The answerer stands by so that a failed load cannot leave a modal
    // box waiting for ever, and the check below makes sure that it had nothing to answer.
    BoxAnswerer answer("OK");
    const bool opened = window->openProject(pipe);
    {
        // Set under the mutex so that the change cannot fall between the watchdog's look at the
        // flag and its going to sleep, where the notification would be missed.
        std::lock_guard<std::mutex> lock(mutex);
        over = true;
    }
    finished.notify_one();
    watchdog.join();

    EXPECT_TRUE(opened);
    EXPECT_TRUE(sent) << "the timer filled the pipe while the load waited for it";
    EXPECT_TRUE(coverUp) << "the loading cover and window were up meanwhile";
    EXPECT_FALSE(answer.answered());
    EXPECT_EQ(window->titleText()->text(), "piped");
    EXPECT_FALSE(loadingCover()) << "the cover is gone once the project is open";
}

// Each open writes how long the project file took to load to the debug log.
TEST_F(ProjectCommandsTest, EveryOpenLogsHowLongTheLoadTook)
{
    static const QRegularExpression line(QStringLiteral("ZvScheme::LoadProject duration \\d+\n"));
    // Adds up the matches in all the debug logs, so it makes no difference which file a line lands
    // in. The pattern ends with the line break, so a line counts only once it is written to its
    // end.
    auto logged = [&] {
        int count = 0;
        const QDir folder(env.dataRoot() + "log");
        for (const QString &name : folder.entryList({"Debug_*.txt"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) count += int(QString::fromUtf8(file.readAll()).count(line));
        }
        return count;
    };
    // Lines may be there already, so the test goes by the difference: with 3 before, two opens
    // must give 5.
    const int before = logged();
    ASSERT_TRUE(window->openProject(project));
    // The same path again: it must be loaded afresh, not passed over because it is already open.
    ASSERT_TRUE(window->openProject(project));
    EXPECT_EQ(logged(), before + 2);
}

// A project opened again is fitted to the view as at its first open, as the fit button
// fits it, not left at the default view with its zones in a corner.
TEST_F(ProjectCommandsTest, AReopenedProjectsCanvasIsFittedAsAtFirstOpen)
{
    // Asks for the current scheme at each call, so after the second open it reads the new
    // project's canvas and not the one that was replaced.
    auto view = [] {
        const auto canvas = getCurScheme()->realCanvas;
        return std::make_tuple(canvas->getZoom(), canvas->getViewX(), canvas->getViewY());
    };
    // A few frames of the loop the open started: it fits the view before its first one.
    auto drawnAfterOpen = [&] {
        D3DMainWidget *canvas = window->programEditor()->realCanvas();
        // Counted from after the open: if 10 frames were presented by then, the wait ends at the
        // 13th. The view is read only afterwards, because before those frames it may not be fitted
        // yet.
        const long long before = canvas->framesPresented();
        return waitFor([&] { return canvas->framesPresented() > before + 2; }, 60000);
    };
    ASSERT_TRUE(window->openProject(project));
    ASSERT_TRUE(drawnAfterOpen());
    const auto first = view();
    ASSERT_TRUE(window->openProject(project));
    ASSERT_TRUE(drawnAfterOpen());
    EXPECT_EQ(view(), first) << "zoom " << std::get<0>(view()) << ", at first open " << std::get<0>(first);
    // Found by its object name, so the name in the editor's form and the one here must stay the
    // same.
    auto *fit = window->programEditor()->findChild<QPushButton *>("pushButton_real_selfAdaption");
    ASSERT_TRUE(fit);
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(view(), first) << "the fit button fits it otherwise";
}

// The real-time canvas's picture: the box around what is drawn in colour (the program's
// pictures), not the grey of the axis lines and frames.
QRect colouredBox(const QImage &picture)
{
    // One known pixel format, so that the three channels can be compared alike whatever the grab
    // delivered.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Starts as a null rectangle, which a union ignores: the first coloured pixel becomes the box.
    // For a picture without colour it stays null, with a width of 0. Pixels at x = 10 and x = 30
    // give a width of 21, both ends included.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The spread between the strongest and the weakest channel tells colour from grey:
            // (128,128,128) has a spread of 0 and is skipped, (200,60,60) has 140 and counts.
            // Edges that are only slightly tinted stay below the limit of 80.
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 80)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Closed and opened again from its tile on the start page, as a person does it: the
// canvas shows the program as large as at the first open, not in a corner of it.
TEST_F(ProjectCommandsTest, AProjectClosedAndReopenedFromItsStartPageTileIsFitted)
{
    D3DMainWidget *canvas = nullptr;
    auto drawnAfterOpen = [&] {
        // Stored in the outer variable as well, since the grabs below use it; fetching it at each
        // call makes the second picture come from the canvas the editor has then.
        canvas = window->programEditor()->realCanvas();
        const long long before = canvas->framesPresented();
        return waitFor([&] { return canvas->framesPresented() > before + 5; }, 60000);
    };
    auto view = [] {
        const auto c = getCurScheme()->realCanvas;
        return std::make_tuple(c->getZoom(), c->getViewX(), c->getViewY());
    };
    // The two pictures are kept here for a person to look at; the checks work on the images in
    // memory.
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/project";
    QDir().mkpath(dir);
    // The sample's still picture on the real-time canvas too, so that there is a program to see.
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Cuts the zone out as plain text, so the marker has to match the sample file to the
        // letter, attribute order included. A marker that is not found gives -1, which the
        // assertion below catches before anything is cut.
        const int from = text.indexOf("<zone canvasType=\"2\" guid=\"5a3e1e00-0000-4000-8000-000000000022\"");
        const int to = text.indexOf("</zone>", from);
        ASSERT_TRUE(from > 0 && to > from);
        // The 7 is the length of "</zone>", so the closing tag comes along: with from at 100 and
        // to at 400 the copy is 307 characters long.
        QString zone = text.mid(from, to + 7 - from);
        // The copy goes to canvas type 0 and gets a guid of its own, so that it does not share one
        // with the zone it was taken from.
        zone.replace("canvasType=\"2\" guid=\"5a3e1e00-0000-4000-8000-000000000022\"",
                     "canvasType=\"0\" guid=\"5a3e1e00-0000-4000-8000-0000000000d2\"");
        // The empty scene element closes itself with "/>". It becomes an opening tag, the zone and
        // a closing "</scence>", the element's name spelled as the file format has it. The
        // assertion below stops the test if the sample no longer contains this text, since the
        // replacement would then change nothing.
        const QString real = "canvasType=\"0\" lock=\"0\" thumbnail=\"\" used=\"0\"/>";
        ASSERT_TRUE(text.contains(real));
        text.replace(real, "canvasType=\"0\" lock=\"0\" thumbnail=\"\" used=\"0\">" + zone + "</scence>");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    ASSERT_TRUE(window->openProject(project));
    ASSERT_TRUE(drawnAfterOpen());
    // Taken before the project is closed, as the scheme it is read from is gone afterwards.
    const auto first = view();
    const QImage firstPicture = screenink::grabOnScreen(canvas, canvas->rect());
    firstPicture.save(dir + "/reopen-first-open.png");
    const QRect firstBox = colouredBox(firstPicture);
    // Keeps the last comparison meaningful: with a first box of width 0, a reopened canvas of any
    // width would pass it.
    ASSERT_GT(firstBox.width(), canvas->width() / 4) << "the first open shows the program large";

    // Saved as it closes: the start page then holds its tile.
    BoxAnswerer answer("Yes");
    ASSERT_TRUE(commands->closeProject());
    StartPage *start = window->startPageWidget();
    ASSERT_TRUE(start && start->isVisible());
    QListWidget *tiles = start->projectList();
    ASSERT_TRUE(waitFor([&] { return tiles->isVisible() && tiles->count() > 0; }));
    // The rectangle is in the coordinates of the viewport, not of the list, so the search for the
    // child and the mapping below both start from the viewport.
    const QRect tile = tiles->visualItemRect(tiles->item(0));
    // Where a person double-clicks: on the tile's own widget over the row.
    QWidget *onTile = tiles->viewport()->childAt(tile.center());
    ASSERT_TRUE(onTile);
    // Mouse events carry positions relative to the widget that gets them: a centre of (60,50) on a
    // child placed at (10,10) becomes (50,40).
    const QPoint at = onTile->mapFrom(tiles->viewport(), tile.center());
    QTest::mouseClick(onTile, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(onTile, Qt::LeftButton, Qt::NoModifier, at);
    // Closing left no current scheme, so one that exists here can only come from the tile.
    ASSERT_TRUE(waitFor([&] { return getCurScheme() && window->programEditor()->isVisible(); }));
    ASSERT_TRUE(drawnAfterOpen());
    const QImage again = screenink::grabOnScreen(canvas, canvas->rect());
    again.save(dir + "/reopen-from-tile.png");
    EXPECT_EQ(view(), first) << "zoom " << std::get<0>(view()) << ", at first open " << std::get<0>(first);
    const QRect box = colouredBox(again);
    // Measured on the picture, so a program drawn small is caught even if the view's numbers
    // agree. A tenth is allowed for: 500 px at first asks for at least 450 now.
    EXPECT_GE(box.width(), firstBox.width() * 9 / 10) << "the program shows " << box.width() << " px wide, at first "
                                                       << firstBox.width();
}

// A saved project's recent-project record names its picture, and that picture is there.
TEST_F(ProjectCommandsTest, ASavedProjectsRecordNamesAPictureThatExists)
{
    ASSERT_TRUE(window->openProject(project));
    FBaseTreeWidget *tree = window->mediaLibrary()->materialTree();
    // The library's thumbnails are what the project's picture is made of.
    ASSERT_TRUE(waitFor([&] {
        // A row without a widget is passed over, and one whose picture is still null keeps the
        // wait going. An empty tree does not count as ready, though the loop finds nothing amiss
        // in it.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const MaterialList *row = tree->rowWidget(tree->topLevelItem(i));
            if (row && row->picture().isNull()) return false;
        }
        return tree->topLevelItemCount() > 0;
    }, 120000));
    ASSERT_TRUE(window->saveProject());
    std::vector<RecentProjectRecord> records;
    loadRecentProjects(records);
    // Both paths are made canonical before they are compared, so that a link or a differently
    // spelled folder in the record still names the same file.
    const QString saved = QFileInfo(project).canonicalFilePath();
    auto record = std::find_if(records.begin(), records.end(), [&](const RecentProjectRecord &r) {
        return QFileInfo(QString::fromStdWString(r.path)).canonicalFilePath() == saved;
    });
    ASSERT_NE(record, records.end());
    const QString picture = QString::fromStdWString(record->thumbnail);
    ASSERT_FALSE(picture.isEmpty());
    // A QImage made from a path is null both when the file is missing and when it cannot be
    // decoded, so one check covers the two.
    EXPECT_FALSE(QImage(picture).isNull()) << picture.toStdString() << " is not a picture";
}

TEST_F(ProjectCommandsTest, ADamagedFileShowsTheBoxAndKeepsTheOpenProject)
{
    ASSERT_TRUE(window->openProject(project));
    // Kept to compare the object itself: a project that was closed and loaded again with equal
    // contents would not pass.
    const auto before = getCurScheme();
    // The library's list is shared by the process and not held by the scheme, so its size is
    // checked separately for rows that a failed load added or took away. It must not be empty, or
    // a loss could not show.
    const size_t libraryRows = ZvElementManager::GetInstance().m_Collections.size();
    ASSERT_GT(libraryRows, 0u);

    testenv::writeFile(env.folder("broken.vlprj"), "<project name=\"broken\"><unclosed>");
    // Well formed, but a thousand displays would be a thousand output windows.
    QByteArray crowded = "<project name=\"crowded\"><monitors>";
    for (int i = 0; i < 1000; ++i) crowded += "<monitor realW=\"1920\" realH=\"1080\"/>";
    testenv::writeFile(env.folder("crowded.vlprj"), crowded + "</monitors></project>");
    // Three ways to fail, one message: text that is not well formed, a file that does not exist,
    // and a well-formed file that is refused for its contents. The checks repeat after each, so a
    // failure that leaves damage behind shows at its own path.
    for (const QString &path : {env.folder("broken.vlprj"), env.folder("missing.vlprj"), env.folder("crowded.vlprj")}) {
        BoxAnswerer answer("OK");
        EXPECT_FALSE(window->openProject(path));
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), "tips");
        EXPECT_EQ(answer.text(), "Loading failed, the file is damaged or lost!");
        EXPECT_EQ(getCurScheme(), before) << path.toStdString();
        EXPECT_EQ(window->titleText()->text(), "sample");
        EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), libraryRows);
        EXPECT_TRUE(window->menusAreEnabled());
    }
}

TEST_F(ProjectCommandsTest, AutoSaveReplacesTheFileWholeAndOnlyWhenItMay)
{
    ASSERT_TRUE(window->openProject(project));
    // One minute, in milliseconds. The test does not wait for the timer but calls the auto-save
    // itself.
    EXPECT_EQ(commands->autoSaveTimer()->interval(), 60000);
    EXPECT_TRUE(commands->autoSaveTimer()->isActive());

    // Renamed over the old file, never rewritten in place: a new inode, a whole file, no
    // temporary left beside it.
    const ino_t before = inodeOf(project);
    ASSERT_NE(before, ino_t(0));
    // True here means only that a save was started. Its result comes from waitForAutoSave, which
    // has to return before the inode or the file is looked at.
    ASSERT_TRUE(commands->autoSaveNow());
    ASSERT_TRUE(commands->waitForAutoSave());
    EXPECT_NE(inodeOf(project), before);
    EXPECT_TRUE(ZvScheme::LoadProject(project.toStdWString())) << "the auto-saved file loads";
    setCurScheme(nullptr);
    ASSERT_TRUE(window->openProject(project));
    // The pattern also matches any file whose name goes on after "sample.vlprj", so a temporary
    // named that way would turn up in the list.
    EXPECT_EQ(QDir(QFileInfo(project).absolutePath()).entryList({"sample.vlprj*"}, QDir::Files),
              QStringList{"sample.vlprj"});

    // A folder stored without its "/" still gives folder + "/" + name + ".vlprj".
    const auto scheme = getCurScheme();
    scheme->setPathAndName(QFileInfo(project).absolutePath().toStdWString(), L"sample");
    // Were the parts joined without the slash, "/x/project" and "sample" would give
    // "/x/projectsample.vlprj", and this file would keep its inode.
    const ino_t second = inodeOf(project);
    ASSERT_TRUE(commands->autoSaveNow());
    ASSERT_TRUE(commands->waitForAutoSave());
    EXPECT_NE(inodeOf(project), second);

    // Off in the settings, without a folder, or while another project command runs:
    // nothing starts.
    settingsInstance().setAutoSave(false);
    EXPECT_FALSE(commands->autoSaveNow());
    settingsInstance().setAutoSave(true);
    scheme->setPathAndName(L"", L"sample");
    EXPECT_FALSE(commands->autoSaveNow());
    // The folder is given back because the save below needs somewhere to write.
    scheme->setPathAndName(QFileInfo(project).absolutePath().toStdWString() + L"/", L"sample");
    // The save waits behind a task that the attempt lets go, so that the attempt is made
    // while the save runs however quickly the machine writes.
    std::promise<void> gate;
    // A shared future can be copied into the task's lambda, while the promise stays here to be
    // fulfilled by the attempt.
    std::shared_future<void> opened = gate.get_future().share();
    auto held = runProjectTask([opened] { opened.wait(); });
    // Starts as true so that the check at the end fails, and does not pass by default, if the
    // attempt never came.
    bool attempted = false, startedDuringSave = true;
    // A timer of 0 ms fires only when events are served, and the next to do so is saveProject as
    // it waits. The gate opens after the attempt; opened before it, the save might be over by the
    // time the auto-save is tried.
    QTimer::singleShot(0, [&] {
        startedDuringSave = commands->autoSaveNow();
        attempted = true;
        gate.set_value();
    });
    EXPECT_TRUE(window->saveProject());
    // Waits until the held task has ended.
    held.get();
    ASSERT_TRUE(attempted) << "the attempt came while the save ran";
    EXPECT_FALSE(startedDuringSave) << "an auto-save never overlaps a save";
}

TEST_F(ProjectCommandsTest, SaveAsWritesTheNewFileAndPackReportsTheOutcome)
{
    ASSERT_TRUE(window->openProject(project));
    const QString folder = env.folder("elsewhere");
    QDir().mkpath(folder);
    {
        // Made before the call, since the box is modal and the call comes back only once somebody
        // has answered it.
        BoxAnswerer answer("OK");
        window->slot_SaveAsProject(folder, "copy");
        EXPECT_EQ(answer.text(), "success!");
    }
    EXPECT_TRUE(QFileInfo::exists(folder + "/copy.vlprj"));
    EXPECT_EQ(QString::fromStdWString(getCurScheme()->getName()), "copy");
    EXPECT_EQ(window->titleText()->text(), "copy");
    {
        // A name that is no file name writes nothing and says so.
        BoxAnswerer answer("OK");
        // Followed literally from "elsewhere", this name would lead one folder up, which is where
        // the test looks for a stray file.
        window->slot_SaveAsProject(folder, "../escape");
        EXPECT_EQ(answer.text(), "The project could not be saved.");
        EXPECT_FALSE(QFileInfo::exists(env.folder("escape.vlprj")));
    }
    QDir().mkpath(env.folder("packs"));
    struct Case
    {
        const char *name;
        const char *text;
    };
    // The good name and the bad one go through the same call and differ only in the text reported.
    // A pack gets a folder of its own name with the project inside: "pack" ends up as
    // packs/pack/pack.vlprj.
    for (const Case &c : {Case{"pack", "success!"}, Case{"../pack", "The project could not be exported."}}) {
        BoxAnswerer answer("OK");
        window->slot_PackProjectProject(env.folder("packs"), c.name, false);
        EXPECT_EQ(answer.text(), c.text) << c.name;
    }
    EXPECT_TRUE(QFileInfo::exists(env.folder("packs/pack/pack.vlprj")));
}

TEST_F(ProjectCommandsTest, CloseProjectCancelKeepsEverythingNoReturnsToTheStartPageYesSavesFirst)
{
    ASSERT_TRUE(window->openProject(project));
    const auto scheme = getCurScheme();
    {
        BoxAnswerer answer("Cancel");
        EXPECT_FALSE(commands->closeProject());
        EXPECT_EQ(answer.text(), "Do you need to save the project?");
        // Sorted because the order of a box's buttons depends on the platform and the style.
        EXPECT_EQ(sorted(answer.buttons()), (QStringList{"Cancel", "No", "Yes"}));
        EXPECT_EQ(getCurScheme(), scheme);
        EXPECT_FALSE(window->isStartPageShown());
    }
    // Connected only after the cancelled attempt, so the counts belong to the closing with "No"
    // alone: one signal before the change and one after it.
    int aboutToChange = 0, changed = 0;
    QObject::connect(window.get(), &MainWindow::projectAboutToChange, [&] { ++aboutToChange; });
    QObject::connect(window.get(), &MainWindow::projectChanged, [&] { ++changed; });
    const ino_t before = inodeOf(project);
    {
        BoxAnswerer answer("No");
        EXPECT_TRUE(commands->closeProject());
    }
    EXPECT_FALSE(getCurScheme());
    EXPECT_TRUE(window->isStartPageShown());
    EXPECT_FALSE(window->menusAreEnabled());
    EXPECT_EQ(window->titleText()->text(), "Velamor");
    // The same inode serves twice: it must be unchanged after "No" here and different after "Yes"
    // at the end.
    EXPECT_EQ(inodeOf(project), before) << "No saves nothing";
    EXPECT_EQ(aboutToChange, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(commands->autoSaveNow()) << "no project, no auto-save";

    ASSERT_TRUE(window->openProject(project));
    EXPECT_TRUE(window->menusAreEnabled());
    {
        BoxAnswerer answer("Yes");
        EXPECT_TRUE(commands->closeProject());
    }
    EXPECT_NE(inodeOf(project), before) << "Yes saved the project first";
    EXPECT_FALSE(getCurScheme());
}

TEST_F(ProjectCommandsTest, AReceivedProjectLivesInTheDataRootUnderOneFileNameAndOpensNoOutputs)
{
    // Playing by default and two monitors to play on: this gives the outputs a reason to open, so
    // that finding them closed later says something.
    settingsInstance().setCanvasPlayDefault(true);
    // Each entry is width x height + x + y: two screens of 640x360 side by side, the second
    // starting at x = 640.
    qputenv("VELAMOR_FAKE_MONITORS", "640x360+0+0,640x360+640+0");
    ASSERT_TRUE(window->openProject(project));
    const QByteArray text = testenv::readFile(project);
    QString received = QString::fromUtf8(text);
    // The peer's name tries to leave the data root.
    received.replace(QRegularExpression("name=\"sample\""), "name=\"../../outside\"");
    // The ordinary open above may have opened outputs. They are closed first, so that any found
    // open afterwards would come from the received project.
    window->outputPort()->closeOutputPort(true);
    ASSERT_TRUE(window->loadReceivedProject(received));
    qunsetenv("VELAMOR_FAKE_MONITORS");
    const auto scheme = getCurScheme();
    ASSERT_TRUE(scheme);
    EXPECT_EQ(QString::fromStdWString(scheme->getPath()), env.dataRoot());
    // Only the last part of "../../outside" is left as the name; the folder is the data root,
    // whatever the text says.
    EXPECT_EQ(QString::fromStdWString(scheme->getName()), "outside");
    EXPECT_FALSE(window->outputPort()->isOutputOpen()) << "a received project never opens the outputs";
    EXPECT_TRUE(window->outputPort()->windows().isEmpty());

    // The name is tried on the disk too: the auto-save builds its path from the scheme's folder
    // and name, so this is where a name with folders in it would get out.
    ASSERT_TRUE(commands->autoSaveNow());
    ASSERT_TRUE(commands->waitForAutoSave());
    EXPECT_TRUE(QFileInfo::exists(env.dataRoot() + "outside.vlprj"));
    EXPECT_FALSE(QFileInfo::exists(env.folder("outside.vlprj")));

    BoxAnswerer answer("OK");
    EXPECT_FALSE(window->loadReceivedProject("<project"));
    EXPECT_EQ(answer.text(), "Loading failed, the file is damaged or lost!");
    EXPECT_EQ(getCurScheme(), scheme);
}

TEST_F(ProjectCommandsTest, NewProjectSavesTheOpenOneAndRefusesANameThatIsNoFileName)
{
    ASSERT_TRUE(window->openProject(project));
    const ino_t before = inodeOf(project);
    const QString folder = env.folder("new");
    QDir().mkpath(folder);
    // No answerer stands by, as the open project is saved here without a question, unlike in
    // closeProject.
    window->slot_newProject(folder, "fresh");
    EXPECT_NE(inodeOf(project), before) << "the open project was saved first";
    ASSERT_TRUE(getCurScheme());
    EXPECT_EQ(QString::fromStdWString(getCurScheme()->getName()), "fresh");
    EXPECT_EQ(window->titleText()->text(), "fresh");
    EXPECT_TRUE(window->menusAreEnabled());

    const auto fresh = getCurScheme();
    BoxAnswerer answer("OK");
    // A slash would make "a" a folder, so the name is refused, and the project made just before
    // stays the current one.
    window->slot_newProject(folder, "a/b");
    EXPECT_EQ(answer.text(), "New project failed!");
    EXPECT_EQ(getCurScheme(), fresh);
}

TEST_F(ProjectCommandsTest, ANewProjectsLibraryStartsWithTheThreeSamplePictures)
{
    const QString folder = env.folder("new");
    QDir().mkpath(folder);
    window->slot_newProject(folder, "fresh");
    ASSERT_TRUE(getCurScheme());
    FBaseTreeWidget *tree = window->mediaLibrary()->materialTree();
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (const MaterialList *row = tree->rowWidget(tree->topLevelItem(i))) names << row->name();
    // Compared as a list, so the order of the rows counts as well as their names.
    EXPECT_EQ(names, (QStringList{"test1.png", "test2.png", "test3.png"}));
    // The names are expected at once, but the pictures may come later, hence the wait. Here a row
    // without a widget counts as not ready, unlike in the test of the saved record.
    EXPECT_TRUE(waitFor([&] {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const MaterialList *row = tree->rowWidget(tree->topLevelItem(i));
            if (!row || row->picture().isNull()) return false;
        }
        return tree->topLevelItemCount() == 3;
    })) << "each sample shows its picture";
}

TEST_F(ProjectCommandsTest, ANewProjectIsOnDiskAsSoonAsItIsMade)
{
    ASSERT_TRUE(window->openProject(project));
    const QString folder = env.folder("made");
    QDir().mkpath(folder);
    bool filled = false;
    QTimer dialogs;
    // The dialog is modal and may hold up the menu click until it is closed, so it is filled in
    // from a timer, which keeps firing while the dialog serves events.
    QObject::connect(&dialogs, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<NewProject *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || filled) return;
        // Set before the typing, so that a tick arriving in the middle of it does not start over
        // in the same fields.
        filled = true;
        // Emptied first, since the keys typed would otherwise be added to a text that is already
        // there.
        dialog->nameEdit()->clear();
        QTest::keyClicks(dialog->nameEdit(), "Evening show");
        dialog->pathEdit()->clear();
        QTest::keyClicks(dialog->pathEdit(), folder);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    dialogs.start(20);
    ASSERT_TRUE(clickMenuEntry(window->menuBarWidget(), "projectMenu", 0)) << "&Project > New";
    ASSERT_TRUE(waitFor([&] {
        return getCurScheme() && QString::fromStdWString(getCurScheme()->getName()) == "Evening show";
    }));
    dialogs.stop();

    // Written before anything else happens: nothing waits for a save or the auto-save.
    const QString file = folder + "/Evening show.vlprj";
    ASSERT_TRUE(QFileInfo::exists(file));
    // Read back from the disk without the window, which shows that the file holds a whole project
    // and not just that its name exists.
    const auto reopened = ZvScheme::LoadProject(file.toStdWString());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getName(), L"Evening show");
    std::vector<RecentProjectRecord> recent;
    loadRecentProjects(recent);
    ASSERT_FALSE(recent.empty());
    // Cleaned on both sides so that a doubled slash or a "." in the stored path makes no
    // difference.
    EXPECT_EQ(QDir::cleanPath(QString::fromStdWString(recent.front().path)), QDir::cleanPath(file));
}

TEST_F(ProjectCommandsTest, TheRecentSubmenuShowsSixPathsAndAsksBeforeReplacingTheOpenProject)
{
    ASSERT_TRUE(window->openProject(project));
    QStringList paths;
    // More than the menu shows, so that the cut is tested too: of recent8 down to recent1, only
    // recent8 to recent3 may appear.
    for (int i = 1; i <= 8; ++i) {
        const QString path = env.folder(QStringLiteral("project/recent%1.vlprj").arg(i));
        ASSERT_TRUE(QFile::copy(project, path));
        updateProjectListEntry(path.toStdWString(), L"");
        paths.prepend(path);
    }
    // The list was changed directly and not through the window, so the menu is asked to catch up.
    window->rebuildRecentProjectsMenu();
    QMenu *projectMenu = menuNamed(window->menuBarWidget(), "projectMenu");
    ASSERT_TRUE(projectMenu);
    QMenu *recent = nullptr;
    for (QAction *action : projectMenu->actions())
        if (action->menu()) recent = action->menu();
    ASSERT_TRUE(recent);
    QStringList shown;
    for (QAction *action : recent->actions()) shown << action->text().trimmed();
    // An ASSERT, because the second entry is taken by its index below.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown, paths.mid(0, 6)) << "the newest first, by their paths";

    const ino_t before = inodeOf(project);
    // Entry 1 is recent7, as recent8 is the newest. The "No" lets the change go ahead without a
    // save, where "Cancel" would keep the open project.
    BoxAnswerer answer("No");
    recent->actions().at(1)->trigger();
    EXPECT_EQ(answer.text(), "Do you need to save the project?");
    EXPECT_EQ(inodeOf(project), before) << "No saves nothing";
    EXPECT_EQ(window->titleText()->text(), "recent7") << "the second entry, opened";
}

// A project opened in place of another is the one that the panels edit, through their
// buttons as a person clicks them: a new group of the program panel and the mute of the
// program editor land in it, and the project that went keeps what it had.
TEST_F(ProjectCommandsTest, AProjectOpenedInPlaceOfAnotherIsTheOneItsPanelsEdit)
{
    ASSERT_TRUE(window->openProject(project));
    // Holding the pointer keeps the first project alive after it has been replaced, so that it can
    // still be examined at the end.
    const std::shared_ptr<ZvScheme> first = getCurScheme();
    ASSERT_TRUE(first);
    // The same file gives two separate objects with the same contents, so a difference found
    // between them later comes from the clicks alone.
    ASSERT_TRUE(window->openProject(project));
    const std::shared_ptr<ZvScheme> second = getCurScheme();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);

    auto groupCount = [](const ZvScheme &scheme) {
        std::list<std::wstring> names;
        scheme.getScenceGroupNames(names);
        return names.size();
    };
    // Both are counted before the click: a group that landed in the wrong project would show in
    // the first count and be missing from the second.
    const size_t firstGroups = groupCount(*first);
    const size_t secondGroups = groupCount(*second);
    programManagementWidget *programs = window->programManagement();
    ASSERT_TRUE(programs && programs->insertButton());
    QTest::mouseClick(programs->insertButton(), Qt::LeftButton);
    EXPECT_EQ(groupCount(*second), secondGroups + 1);
    EXPECT_EQ(groupCount(*first), firstGroups);

    // The button toggles, so the result is compared with the state before the click and not with a
    // fixed value.
    const bool firstMuted = first->isSoundOff();
    const bool secondMuted = second->isSoundOff();
    auto *mute = window->programEditor()->findChild<QPushButton *>("pushButton_sceneVolume");
    ASSERT_TRUE(mute);
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(second->isSoundOff(), !secondMuted);
    EXPECT_EQ(first->isSoundOff(), firstMuted);
}
