// Start-up steps of the main program: single instance, crash dumps, the installation's
// ids and the folders and language read from ZvShow.ini.
#include "shelltestsupport.h"
#include "../screenink.h"

#include "app/common/shellvalues.h"
#include "app/mainwindow/crashhandler.h"
#include "app/mainwindow/installationids.h"
#include "app/mainwindow/shellstartup.h"
#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/statictables.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shelltest;

namespace {

// The tests below look up this key to see whether the started program holds its guard. If the
// program's own key differed, each of those waits would run to its full 120 s and fail.
const QString kGuardKey = QStringLiteral("MyUniqueAppKey");

// Starts bin/Velamor on the environment's data root, in English (its errors on ours unless
// the caller merged them into its output).
void startProgramInEnglish(const ShellEnvironment &env, QProcess &program, const QStringList &arguments = {})
{
    QDir().mkpath(env.folder("home/.local/share/TAVIK/ZvRender/config"));
    // Written before the start, because the program reads its language from this file while
    // starting up.
    testenv::writeFile(env.folder("home/.local/share/TAVIK/ZvRender/config/ZvShow.ini"), "[General]\nlanguage=0\n");
    program.setProcessEnvironment(programEnvironment(env));
    // SeparateChannels is QProcess's default, so it stands for a caller that chose nothing. A
    // caller that wants both streams in one must set MergedChannels before calling this function.
    if (program.processChannelMode() == QProcess::SeparateChannels)
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", arguments);
}

} // namespace

TEST(ShellStartup, SecondStartWarnsAndLeavesTheFirstRunningAndAKilledRunLeavesNoGuard)
{
    ShellEnvironment env;
    QProcess first;
    startProgramInEnglish(env, first);
    ASSERT_TRUE(first.waitForStarted(30000));
    ASSERT_TRUE(waitFor([] { return SingleInstanceLock::isHeld(kGuardKey); }, 120000))
        << "the first instance never took the guard";

    // This process is the second start: the same guard, the same warning.
    SingleInstanceLock second(kGuardKey);
    // Has to exist before the call below: the warning is put up and answered inside
    // confirmSingleInstance, and answered() is checked as soon as that returns.
    BoxAnswerer answer("OK");
    EXPECT_FALSE(confirmSingleInstance(second));
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Warning");
    EXPECT_EQ(answer.text(), "Another instance is already running.");
    EXPECT_EQ(answer.buttons(), QStringList{"OK"});
    // A refused start must not keep the guard, since the same object is asked to take it again at
    // the end.
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(first.state(), QProcess::Running);

    // Killed outright, the first leaves nothing that stops the next start.
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    // The guard is polled rather than read once, so a short delay between the death of the process
    // and the release does not fail the test.
    EXPECT_TRUE(waitFor([] { return !SingleInstanceLock::isHeld(kGuardKey); }, 10000));
    EXPECT_TRUE(second.tryLock());
    // Given back at once, because other tests here start programs that take the same key.
    second.unlock();
}

TEST(ShellStartup, TheDaemonAFirstStartLaunchesRestartsTheProgramAfterACrash)
{
    ShellEnvironment env;
    const QString dataRoot = env.folder("home/.local/share/TAVIK/ZvRender/");
    QDir().mkpath(dataRoot + "config");
    testenv::writeFile(dataRoot + "config/ZvShow.ini", "[General]\nlanguage=0\n");
    // A first start: no daemon runs and none has been told where the program is.
    ASSERT_FALSE(QFile::exists(dataRoot + "config/exepath.txt"));
    QProcessEnvironment vars = programEnvironment(env);
    // The test waits for the velamordaemon guard, so the setting that keeps the daemon away must
    // not reach the program.
    vars.remove("VELAMOR_NO_DAEMON");
    vars.insert("VELAMOR_DAEMON_TIMINGS", "500,1000,500,4000");
    ProcessReaper reaper;
    QProcess first;
    first.setProcessEnvironment(vars);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", QStringList());
    ASSERT_TRUE(first.waitForStarted(30000));
    // Reads the file anew on each call, so that the polling below sees lines the daemon has added
    // since.
    const auto daemonLog = [&] { return QString::fromUtf8(testenv::readFile(dataRoot + "log/daemon.log")); };
    // Comparing the holder with the pid of the started process shows that this very program has
    // the guard and not some other one; 0 means that nobody holds it.
    ASSERT_TRUE(waitFor([&] { return guardHolder("MyUniqueAppKey") == first.processId() && guardHolder("velamordaemon") != 0; },
                        120000));
    // The daemon is a process of its own that the QProcess does not control. Its pid is handed
    // over as soon as it is known, so that a later ASSERT that leaves the test cannot lose it.
    reaper.pids << guardHolder("velamordaemon");
    // The program's "start" reaches the daemon it launched.
    ASSERT_TRUE(waitFor([&] { return daemonLog().contains("handleMessagestart\n"); }, 120000)) << daemonLog().toStdString();

    ::kill(pid_t(first.processId()), SIGSEGV);
    ASSERT_TRUE(first.waitForFinished(60000));
    qint64 restarted = 0;
    // After the crash the holder may still read as the old pid or as 0; neither counts as a
    // restart. This is an EXPECT so that the lines below still run and a restarted program gets
    // registered with the reaper.
    EXPECT_TRUE(waitFor([&] {
        restarted = guardHolder("MyUniqueAppKey");
        return restarted != 0 && restarted != first.processId();
    }, 180000)) << daemonLog().toStdString();
    if (restarted != 0) reaper.pids << restarted;
    EXPECT_TRUE(daemonLog().contains("Attempting to start process (autoReStart enabled)"));
}

TEST(ShellStartup, CrashHandlerWritesSignalTimeAndStackIntoTheFolder)
{
    testenv::TempDir dir;
    const QString folder = dir.filePath("crashes");
    // The crash needs a process of its own, as the signal ends whichever process raises it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only what a crashing process would do: install, then die of a signal.
        if (!installCrashHandler(folder)) _exit(3);
        raise(SIGABRT);
        // _exit skips destructors and exit handlers, so the child cannot remove the parent's
        // temporary folder or carry on with the test run. Code 3 means that the handler was not
        // installed, 4 that the process outlived the signal.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An ordinary exit fails here and prints the raw wait status: on Linux code 3 shows as 768 and
    // code 4 as 1024.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT) << "the signal ends the process as before";
    const QStringList dumps = QDir(folder).entryList({"crash-*.txt"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    const QByteArray dump = testenv::readFile(folder + "/" + dumps.first());
    EXPECT_TRUE(dump.startsWith("Velamor crashed: signal 6 (ABRT) at ")) << dump.left(200).constData();
    EXPECT_TRUE(dump.contains("\nStack:\n"));
    // The marker checked above already holds two line ends, so at least two more are needed to
    // pass.
    EXPECT_GT(dump.count('\n'), 3) << "frames follow";
}

TEST(ShellStartup, CrashHandlerIsNotInstalledWithoutItsFolder)
{
    testenv::TempDir dir;
    // A regular file stands where the parent folder should be, so the folder below it cannot be
    // created, whatever rights the user has.
    testenv::writeFile(dir.filePath("file"), "x");
    EXPECT_FALSE(installCrashHandler(dir.filePath("file/crashes")));
}

TEST(ShellStartup, InstallationIdsStayTheSameAndBadOnesAreReplaced)
{
    testenv::TempDir dir;
    const QString path = dir.filePath("config/installation-ids.ini");
    const InstallationIds first = loadInstallationIds(path);
    EXPECT_EQ(first.localClientId.size(), 36);
    EXPECT_EQ(first.installationId.size(), 36);
    EXPECT_NE(first.localClientId, first.installationId);
    const InstallationIds again = loadInstallationIds(path);
    EXPECT_EQ(again.localClientId, first.localClientId);
    EXPECT_EQ(again.installationId, first.installationId);

    {
        // The inner block matters: QSettings writes its pending change at the latest when it is
        // destroyed, which must happen before the ids are loaded again.
        QSettings file(path, QSettings::IniFormat);
        file.setValue("installationId", "../../not-an-id-but-much-longer-than-thirty-six-characters");
    }
    const InstallationIds mended = loadInstallationIds(path);
    // The ids are judged one by one: the good one survives while its neighbour is replaced by a
    // new id, not by the earlier one.
    EXPECT_EQ(mended.localClientId, first.localClientId);
    EXPECT_EQ(mended.installationId.size(), 36);
    EXPECT_NE(mended.installationId, first.installationId);
}

TEST(ShellStartup, PathSettingsFallBackToTheDesktopAndUnknownLanguagesToSourceTexts)
{
    ShellEnvironment env;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(env.folder("projects"));
    // One row gives the ini lines to seed and the values expected after loading. An empty media
    // means that the media folder is not checked for that row.
    struct Case
    {
        const char *name;
        QStringList ini;
        QString project;
        QString media;
        int language;
        int engine;
        bool translated;
    };
    // The interface and engine languages are numbered differently: 1 gives 0, 2 gives 7 and 3
    // gives 4. The unknown 5 gets the engine language of English, 1, but no translator. The folder
    // "gone" is never created, so both paths fall back to the desktop.
    const Case cases[] = {
        {"defaults", {}, desktop, QString(), 1, 0, true},
        {"folders kept", {"ZvSchemPath=" + env.folder("projects"), "ElementPath=" + env.folder("projects"), "language=2"},
         env.folder("projects"), env.folder("projects"), 2, 7, true},
        {"deleted media folder", {"ElementPath=" + env.folder("gone"), "language=3"}, desktop, desktop, 3, 4, true},
        {"unknown language", {"language=5"}, desktop, QString(), 5, 1, false},
        {"English", {"language=0"}, desktop, QString(), 0, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.seedSettings(c.ini);
        loadPathSettings();
        EXPECT_EQ(projectFolderPath, c.project);
        if (!c.media.isEmpty()) {
            EXPECT_EQ(mediaFolderPath, c.media);
        }
        EXPECT_EQ(uiLanguage, c.language);
        EXPECT_EQ(engineLanguage.load(), c.engine);
        EXPECT_EQ(installInterfaceLanguage(), c.translated);
        // Taken off after each row, so that translators do not pile up in the application and
        // colour later rows or tests.
        QCoreApplication::removeTranslator(appTranslator);
    }
    // These globals outlive the test. The interface language goes first, as the engine language is
    // derived from it.
    uiLanguage = 1;
    syncEngineLanguage();
}

// The program opens maximised over the screen's free area, as README says, also where no
// window manager maximises it (the tests' X server runs none); the loading window it
// shows over the main window while the project opens draws its picture, not black.
TEST(ShellStartup, OpensMaximisedWithoutAWindowManagerAndDrawsItsLoadingWindow)
{
    ShellEnvironment env;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    startProgramInEnglish(env, program, {env.copySampleProject()});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Where the program centres it on the main window.
    const QRect loading((available.left() + available.right() - 320) / 2,
                        (available.top() + available.bottom() - 100) / 2, 320, 100);
    QByteArray said;
    bool loadingSeen = false, loadingDrawn = false;
    const bool shown = waitFor([&] {
        // Collected across passes, because the awaited text may arrive split over two reads.
        said += program.readAllStandardOutput();
        if (viewableWindowsAt(loading, program.processId()) == 1) {
            loadingSeen = true;
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, loading.x(), loading.y(), 320, 100).toImage();
            // One look with a background other than black is enough; later looks never take the
            // flag back, so a first black frame does no harm.
            if (screenink::inkIn(shot, shot.rect()).background != qRgb(0, 0, 0)) loadingDrawn = true;
        }
        return said.contains("main window shown");
    }, 180000);
    // Skips the further 30 s wait when the main window was never reported.
    const bool covers = shown && waitFor([&] { return viewableWindowsAt(available, program.processId()) == 1; }, 30000);
    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished(30000);
    // The program is ended and its last output read before the first assertion, so a failure
    // leaves no program running and prints all it said.
    said += program.readAllStandardOutput();
    ASSERT_TRUE(shown) << said.toStdString();
    EXPECT_TRUE(covers) << "no window of the program covers " << available.width() << " x " << available.height()
                        << " at " << available.x() << ", " << available.y();
    EXPECT_FALSE(said.contains("loadingwindow: no OpenGL device")) << "the loading window stayed black";
    EXPECT_FALSE(said.contains("No file name specified")) << "Qt was asked to open a file without a name";
    // Seen only when the project takes long enough to open for a look at the screen.
    if (loadingSeen) {
        EXPECT_TRUE(loadingDrawn) << "the loading window showed nothing but black";
    }
}

namespace {

// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList diagnosisLines;

void keepDiagnosisLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    diagnosisLines << text;
}

} // namespace

TEST(ShellStartup, TlsDiagnosisNumbersItsSeventeenLinesInOrder)
{
    diagnosisLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepDiagnosisLine);
    logSslDiagnosis();
    // The previous handler returns before anything is asserted, so a failing check cannot leave
    // this one installed for other tests.
    qInstallMessageHandler(previous);

    QStringList numbered;
    for (const QString &line : diagnosisLines)
        if (line.contains(QRegularExpression(QStringLiteral("^\\d+\\. ")))) numbered << line;
    ASSERT_EQ(numbered.size(), 17) << diagnosisLines.join('\n').toStdString();
    for (int n = 1; n <= 17; ++n) {
        const QString &line = numbered.at(n - 1);
        EXPECT_TRUE(line.startsWith(QString::number(n) + ". ")) << line.toStdString();
        // The old libraries that were loaded by name: their lines keep the label only.
        const bool byName = (n >= 4 && n <= 7) || (n >= 11 && n <= 14);
        EXPECT_EQ(line.endsWith(QLatin1String("n/a")), byName) << line.toStdString();
    }
    EXPECT_TRUE(numbered.at(15).startsWith("16. Socket state:")) << numbered.at(15).toStdString();
    EXPECT_TRUE(numbered.at(16).startsWith("17. Socket error:")) << numbered.at(16).toStdString();
}
