// What the user changed outlives an end other than by the close button: a signal, the
// display going away, a crash after a settings change, a disk that refuses the writes.
#include "peerclient.h"
#include "shelltestsupport.h"

#include "app/common/shellvalues.h"
#include "app/mainwindow/mainwindow.h"
#include "app/project/projectcommands.h"
#include "net/zvcommandserver.h"
#include "net/zvservercertificate.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/userruntimepath.h"
#include "support/privatedisplay.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QToolBar>
#include <QtTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>

using namespace shelltest;

namespace {

// The program's data root inside a test environment.
QString programDataRoot(const ShellEnvironment &env)
{
    return env.folder("home/.local/share/TAVIK/ZvRender/");
}

// bin/Velamor on a test environment's data root, in English; killed if still running at
// the end.
class RunningProgram
{
public:
    explicit RunningProgram(const ShellEnvironment &env) : m_vars(programEnvironment(env))
    {
        QDir().mkpath(programDataRoot(env) + "config");
        if (!QFile::exists(programDataRoot(env) + "config/ZvShow.ini"))
            testenv::writeFile(programDataRoot(env) + "config/ZvShow.ini", "[General]\nlanguage=0\n");
        // The leak check at exit would name the graphics driver that Qt unloads before it;
        // the test programs' own checks cover the code.
        m_vars.insert("ASAN_OPTIONS", m_vars.value("ASAN_OPTIONS") + ":detect_leaks=0");
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setReadChannel(QProcess::StandardOutput);
    }
    ~RunningProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }
    QProcessEnvironment &environment() { return m_vars; }

    // Started and shown with that line; the command server's port (0 when not).
    int start(const QStringList &arguments, const QByteArray &shown)
    {
        process.setProcessEnvironment(m_vars);
        process.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", arguments);
        if (!process.waitForStarted(30000)) return 0;
        return waitForCommandPort(process, output, shown, 180000);
    }
    // Waits for the end; false when the program still runs after the limit.
    bool finish(int limitMs = 180000)
    {
        const bool ended = waitFor([this] { return process.state() == QProcess::NotRunning; }, limitMs);
        output += process.readAllStandardOutput();
        errors += process.readAllStandardError();
        return ended;
    }
    // What the sanitizers or the crash handler said, empty when nothing.
    QByteArray faults() const
    {
        QByteArray said;
        for (const QByteArray &line : errors.split('\n'))
            if (line.contains("AddressSanitizer") || line.contains("runtime error") || line.contains("LeakSanitizer")
                || line.contains("Segmentation fault") || line.contains("Aborted"))
                said += line + '\n';
        return said;
    }

    QProcess process;
    QByteArray output;
    QByteArray errors;

private:
    QProcessEnvironment m_vars;
};

// Stands in for the watchdog daemon: keeps each word the program sends to its socket.
class DaemonWords : public QObject
{
public:
    DaemonWords()
    {
        QFile::remove(daemonControlSocketPath());
        m_server.listen(daemonControlSocketPath());
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                auto *word = new QByteArray;
                connect(socket, &QLocalSocket::readyRead, socket, [socket, word] { *word += socket->readAll(); });
                connect(socket, &QLocalSocket::disconnected, socket, [this, socket, word] {
                    *word += socket->readAll();
                    words << QString::fromUtf8(*word);
                    delete word;
                    socket->deleteLater();
                });
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    QStringList words;

private:
    QLocalServer m_server;
};

// The running program's project as it sends it to a controller; empty when no answer came.
QString projectText(PeerClient &peer)
{
    peer.send("syncproject", QJsonObject{});
    bool found = false;
    QJsonObject data;
    peer.until([&](const QJsonObject &m) {
        data = m;
        return m.value("method").toString() == "projectData";
    }, &found, 60000);
    return found ? data.value("params").toObject().value("project").toString() : QString();
}

// Adds a program to the sample project's group through the command channel and waits until
// the program's own project holds it; the program's id, empty when that failed.
QString addProgram(PeerClient &peer)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    peer.send("addscence", QJsonObject{{"id", id}, {"groupname", "Sample"}, {"scencename", "unsaved"}});
    for (int round = 0; round < 200; ++round) {
        const QString project = projectText(peer);
        if (project.isEmpty()) return QString();
        if (project.contains(id)) return id;
        waitFor([] { return false; }, 100);
    }
    return QString();
}

// The process has ended (a zombie nobody reaps counts as ended).
bool processEnded(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

struct EndingSignal
{
    int number;
    const char *name;
    bool autoSave = true;
};

class ProgramEndsOnSignal : public ::testing::TestWithParam<EndingSignal>
{
};

} // namespace

// A log-out (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) ends the program as its
// close button does, without the question: the unsaved edit is in the file, the program
// ends with 0 and tells the daemon "close".
TEST_P(ProgramEndsOnSignal, SavesTheProjectAndEndsAsTheCloseButtonDoes)
{
    ShellEnvironment env;
    DaemonWords daemon;
    ASSERT_TRUE(daemon.listening());
    const QString project = env.copySampleProject();
    // With the project's auto-save off the edit must still reach the file: nothing else
    // would keep it.
    QDir().mkpath(programDataRoot(env) + "config");
    if (!GetParam().autoSave)
        testenv::writeFile(programDataRoot(env) + "config/settings.xml", "<settings autoSave=\"0\"/>\n");
    RunningProgram program(env);
    const int port = program.start({project}, "main window shown with the project");
    ASSERT_GT(port, 0) << program.output.constData();

    PeerClient peer(programDataRoot(env) + "config/vlserver.crt");
    ASSERT_TRUE(peer.connectAndLogin("ending-peer", quint16(port)));
    // An auto-save may land between the edit and the signal: then another edit.
    QString edit;
    for (int attempt = 0; attempt < 3 && edit.isEmpty(); ++attempt) {
        edit = addProgram(peer);
        ASSERT_FALSE(edit.isEmpty()) << "the program never took the edit";
        if (testenv::readFile(project).contains(edit.toUtf8())) edit.clear();
    }
    ASSERT_FALSE(edit.isEmpty());
    ASSERT_TRUE(waitFor([&] { return daemon.words.contains("start"); }, 60000)) << daemon.words.join(",").toStdString();

    ::kill(pid_t(program.process.processId()), GetParam().number);
    ASSERT_TRUE(program.finish()) << "still running after " << GetParam().name;
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << program.errors.constData();
    EXPECT_EQ(program.process.exitCode(), 0) << program.errors.constData();
    EXPECT_TRUE(program.faults().isEmpty()) << program.faults().constData();
    EXPECT_TRUE(testenv::readFile(project).contains(edit.toUtf8())) << "the edit was lost";
    EXPECT_TRUE(waitFor([&] { return daemon.words.contains("close"); }, 30000)) << daemon.words.join(",").toStdString();

    // The saved project opens again with the edit.
    RunningProgram again(env);
    const int secondPort = again.start({project}, "main window shown with the project");
    ASSERT_GT(secondPort, 0) << again.output.constData();
    PeerClient second(programDataRoot(env) + "config/vlserver.crt");
    ASSERT_TRUE(second.connectAndLogin("reopening-peer", quint16(secondPort)));
    EXPECT_TRUE(projectText(second).contains(edit));
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndsOnSignal,
                         ::testing::Values(EndingSignal{SIGTERM, "SIGTERM"}, EndingSignal{SIGHUP, "SIGHUP"},
                                           EndingSignal{SIGINT, "SIGINT"},
                                           EndingSignal{SIGTERM, "SIGTERMWithAutoSaveOff", false}),
                         [](const ::testing::TestParamInfo<EndingSignal> &info) { return std::string(info.param.name); });

namespace {

class MenuSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        window = makeMainWindow();
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::removeTranslator(appTranslator);
        uiLanguage = 1;
    }
    // The line of that key in the file on disk, as a restart after a kill reads it.
    QString storedLine(const QString &key) const
    {
        for (const QByteArray &line : testenv::readFile(env.iniPath()).split('\n'))
            if (line.startsWith(key.toUtf8() + '=')) return QString::fromUtf8(line);
        return QString();
    }
    // Appearance > Application Style > that entry, clicked as a person does.
    bool clickStyle(QAction *style)
    {
        QMenuBar *bar = window->menuBarWidget();
        QMenu *appearance = menuNamed(bar, "appearanceMenu");
        if (!appearance || !waitFor([bar] { return bar->isVisible(); }, 10000)) return false;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(appearance->menuAction()).center());
        if (!waitFor([appearance] { return appearance->isVisible(); }, 10000)) return false;
        QAction *styles = nullptr;
        for (QAction *action : appearance->actions())
            if (action->menu()) styles = action;
        if (!styles) return false;
        QTest::mouseClick(appearance, Qt::LeftButton, Qt::NoModifier, appearance->actionGeometry(styles).center());
        QPointer<QMenu> submenu = styles->menu();
        if (!waitFor([submenu] { return submenu && submenu->isVisible(); }, 10000)) return false;
        QTest::mouseClick(submenu, Qt::LeftButton, Qt::NoModifier, submenu->actionGeometry(style).center());
        return true;
    }

    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// What the menus and the tool bar change is in config/ZvShow.ini at once, not only after a
// clean exit: a crash or a kill -9 then restarts the program as the user left it.
TEST_F(MenuSettingsTest, MenuChangesReachTheSettingsFileAtOnce)
{
    ASSERT_TRUE(clickStyle(window->darkAction()));
    EXPECT_TRUE(waitFor([&] { return storedLine("style") == "style=3"; })) << storedLine("style").toStdString();

    QWidget *fps = window->toolBar()->widgetForAction(window->toolBarActionList().at(3));
    ASSERT_TRUE(fps);
    QTest::mouseClick(fps, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return storedLine("showFPS") == "showFPS=true"; })) << storedLine("showFPS").toStdString();

    ASSERT_TRUE(clickMenuEntry(window->menuBarWidget(), "languageMenu", 2));
    EXPECT_TRUE(waitFor([&] { return storedLine("language") == "language=2"; })) << storedLine("language").toStdString();
    // The menus are built again in Korean.
    ASSERT_TRUE(waitFor([&] { return menuTitles(window->menuBarWidget()).value(0) == "프로젝트(&P)"; }));

    // Auto save off: the theme is no longer kept, at once too.
    ASSERT_TRUE(clickMenuEntry(window->menuBarWidget(), "appearanceMenu", 0));
    EXPECT_TRUE(waitFor([&] { return storedLine("autosave") == "autosave=false"; }))
        << storedLine("autosave").toStdString();
    EXPECT_TRUE(storedLine("style").isEmpty()) << storedLine("style").toStdString();
}

// The X server goes away while a show plays: the program ends without a crash (no signal,
// no sanitizer report) and with its project saved; the daemon it launched logs the loss
// and ends as well.
TEST(ProgramEndsOnDisplayLoss, SavesTheProjectAndEndsWithoutACrashAsDoesTheDaemon)
{
    testenv::PrivateDisplay server;
    const std::string display = server.startForOthers({"1920x1080x24"});
    if (display.empty()) GTEST_SKIP() << "no X server of the test's own could be started";
    ShellEnvironment env;
    const QString project = env.copySampleProject();
    const QString dataRoot = programDataRoot(env);
    RunningProgram program(env);
    program.environment().insert("DISPLAY", QString::fromStdString(display));
    program.environment().remove("XAUTHORITY");
    program.environment().remove("VELAMOR_NO_DAEMON");
    program.environment().insert("VELAMOR_DAEMON_TIMINGS", "500,1000,500,4000");
    ProcessReaper reaper;
    const int port = program.start({project}, "main window shown with the project");
    ASSERT_GT(port, 0) << program.output.constData();
    const auto daemonLog = [&] { return QString::fromUtf8(testenv::readFile(dataRoot + "log/daemon.log")); };
    ASSERT_TRUE(waitFor([&] { return guardHolder("velamordaemon") != 0; }, 120000)) << "no daemon started";
    const qint64 daemonPid = guardHolder("velamordaemon");
    reaper.pids << daemonPid;
    ASSERT_TRUE(waitFor([&] { return daemonLog().contains("handleMessagestart\n"); }, 120000)) << daemonLog().toStdString();

    // The sample program plays on the real-time canvas and the outputs open.
    PeerClient peer(dataRoot + "config/vlserver.crt");
    ASSERT_TRUE(peer.connectAndLogin("display-peer", quint16(port)));
    const QString sample = "5a3e1e00-0000-4000-8000-000000000010";
    peer.send("scenceaction", QJsonObject{{"type", "0"}, {"id", sample}, {"action", "1"}});
    peer.send("scenceaction", QJsonObject{{"type", "0"}, {"id", sample}, {"action", "2"}});
    peer.send("outputaction", QJsonObject{{"action", "1"}});
    const QString edit = addProgram(peer);
    ASSERT_FALSE(edit.isEmpty());

    ASSERT_TRUE(server.killServer());
    ASSERT_TRUE(program.finish()) << "still running without its display";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << program.errors.constData();
    EXPECT_EQ(program.process.exitCode(), 1) << program.errors.constData();
    EXPECT_TRUE(program.faults().isEmpty()) << program.faults().constData();
    EXPECT_TRUE(program.output.contains("the display was lost")) << program.output.constData();
    EXPECT_TRUE(testenv::readFile(project).contains(edit.toUtf8())) << "the edit was lost";

    EXPECT_TRUE(waitFor([&] { return processEnded(daemonPid); }, 120000)) << "the daemon still runs";
    EXPECT_TRUE(daemonLog().contains("The display was lost: the daemon ends")) << daemonLog().toStdString();
    EXPECT_FALSE(daemonLog().contains("Attempting to start process")) << daemonLog().toStdString();
}

namespace {

// A folder made read-only by a bind mount over itself, as a read-only disk is (root, as the
// tests run in CI, ignores permission bits); undone at the end.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(QFile::encodeName(path))
    {
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) return;
        m_mounted = true;
        m_readOnly = ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted) ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool active() const { return m_readOnly; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    bool m_readOnly = false;
};

// The visible message boxes that say this.
int boxesSaying(const QString &text)
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible() && box->text().contains(text))
            ++count;
    return count;
}

} // namespace

// The data root and the project's folder on a read-only disk: the program runs, the status
// line says why the command server is off-line, and the failing auto-save is shown once,
// not at every try, while the project file stays as it was.
TEST(ReadOnlyDisk, TheStatusSaysWhyTheServerIsOffAndAFailingAutoSaveIsShownOnce)
{
    ShellEnvironment env;
    env.seedSettings({"language=0", "autosave=true", "style=4"});
    const QString project = env.copySampleProject();
    const QString projectFolder = QFileInfo(project).absolutePath();
    // The server of the environment starts again on a data root that takes no certificate.
    ZvCommandServer *server = ZvCommandServer::instance();
    server->shutdown();
    QFile::remove(ZvServerCertificate::certificatePath());
    QFile::remove(ZvServerCertificate::keyPath());
    ReadOnlyFolder dataRoot(env.dataRoot());
    ReadOnlyFolder projects(projectFolder);
    if (!dataRoot.active() || !projects.active()) GTEST_SKIP() << "no read-only bind mount can be made here";
    server->init(0);
    EXPECT_FALSE(server->isRunning());

    std::unique_ptr<MainWindow> window = makeMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->openProject(project));
    EXPECT_TRUE(waitFor([&] { return window->statusText()->text().contains("off-line (cannot write its certificate)"); }))
        << window->statusText()->text().toStdString();

    const QByteArray before = testenv::readFile(project);
    const QStringList filesBefore = QDir(projectFolder).entryList(QDir::Files | QDir::Hidden);
    const QString failed = "could not be saved automatically";
    QTimer *timer = window->projectCommands()->autoSaveTimer();
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer->start(100);
    ASSERT_TRUE(waitFor([&] { return boxesSaying(failed) > 0; }, 60000)) << "the failed auto-save was not shown";
    const int shownAt = ticks;
    ASSERT_TRUE(waitFor([&] { return ticks >= shownAt + 10; }, 60000));
    EXPECT_EQ(boxesSaying(failed), 1) << "one box, not one per auto-save";
    EXPECT_EQ(testenv::readFile(project), before) << "the old file is intact";
    EXPECT_EQ(QDir(projectFolder).entryList(QDir::Files | QDir::Hidden), filesBefore);
    timer->stop();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget)) box->close();
    closeProjectAndWindow(window);
}
