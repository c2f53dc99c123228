/*
 * Runs the shell inside the test process on a temporary data root, and observes separately started
 * programs from outside. ShellEnvironment must exist before a window is made: it redirects the
 * folders, loads the resources and starts the command server, after which seedSettings() writes
 * the settings file and makeMainWindow() builds the window. The current project, the window
 * pointer, the style table and the servers are process-wide, so the teardown code resets them
 * between tests. Helpers that depend on something happening later go through waitFor(), which
 * keeps events flowing meanwhile.
 */
#include "shelltestsupport.h"

#include "app/common/shellresources.h"
#include "app/common/shellvalues.h"
#include "app/common/styletable.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/shellstartup.h"
#include "app/programeditor/programeditorwidget.h"
#include "net/zvcommandclient.h"
#include "net/zvcommandserver.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <signal.h>

namespace shelltest {

namespace {

void copyTree(const QString &from, const QString &to)
{
    // QFile::copy() does not create folders, so the target has to exist before its files arrive.
    // It also leaves a file that is already there as it is.
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyTree(entry.filePath(), to + "/" + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + "/" + entry.fileName());
    }
}

} // namespace

ShellEnvironment::ShellEnvironment()
{
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(m_root.filePath("runtime"));
    // The XDG base directory specification asks for a runtime folder that only its owner can
    // access (0700), and Qt checks this.
    QFile::setPermissions(m_root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_root.filePath("runtime").toLocal8Bit());
    const QString program = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/";
    InitWorkspaceFolders(program.toStdWString(), dataRoot().toStdWString());
    installEngineHooks();
    initShellResources();
    // The table is global to the process; entries left by an earlier environment go before this
    // one loads its own.
    styleTable.clear();
    loadStyleTable(styleFilePath, styleTable);
    localClientId = QString::fromStdWString(newGuidString());
    ZvCommandServer *server = ZvCommandServer::instance();
    server->setListenAddress(QHostAddress::LocalHost);
    // The address is set before init(), which starts the server; port 0 lets the system pick a
    // free one, so test programs running side by side do not collide.
    server->init(0);
}

ShellEnvironment::~ShellEnvironment()
{
    // Client and server are singletons that outlive this object, so they are shut down by hand.
    ZvCommandClient::instance()->shutdown();
    ZvCommandServer::instance()->shutdown();
    // Only the raw pointer is cleared here; the window belongs to the unique_ptr that
    // makeMainWindow() returned.
    mainWindowInstance = nullptr;
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
}

void ShellEnvironment::seedSettings(const QStringList &lines) const
{
    testenv::writeFile(iniPath(), ("[General]\n" + lines.join("\n") + "\n").toUtf8());
    // Qt keeps a settings file's parsed contents while its size and modification time stay
    // the same: two seeds of one size within one tick of the file system's clock read as the
    // first. Each seed gets a time of its own.
    static int seeds = 0;
    // Setting the time needs an open file, and ReadWrite, unlike WriteOnly, opens it without
    // emptying what was just written.
    QFile file(iniPath());
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(++seeds), QFileDevice::FileModificationTime);
}

QString ShellEnvironment::copySampleProject() const
{
    const QString source = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/source";
    // The target folder is the same on each call, so a second call in one environment returns the
    // same path and keeps files already copied.
    copyTree(source, m_root.filePath("project"));
    return m_root.filePath("project/sample.vlprj");
}

QProcessEnvironment programEnvironment(const ShellEnvironment &env)
{
    // Starts from this process's variables, so the display and the runtime folder set by
    // ShellEnvironment's constructor pass to the program as well.
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert("HOME", env.folder("home"));
    vars.insert("XDG_DATA_HOME", env.folder("home/.local/share"));
    vars.insert("XDG_CONFIG_HOME", env.folder("home/.config"));
    vars.insert("VELAMOR_COMMAND_PORT", "0");
    vars.insert("VELAMOR_NO_DAEMON", "1");
    // These may be set in the shell that runs the tests and would otherwise be inherited.
    vars.remove("VELAMOR_FAKE_MONITORS");
    vars.remove("QT_DEBUG_PLUGINS");
    return vars;
}

int waitForCommandPort(QProcess &program, QByteArray &output, const QByteArray &shown, int limitMs)
{
    const QRegularExpression portLine("command server on port (\\d+)");
    int port = 0;
    waitFor([&] {
        // Output is gathered over all polls and matched as a whole, since a line can arrive in
        // pieces: "port 41" followed by "234" reads as 41 on one poll and as 41234 on the next,
        // while the wait goes on.
        output += program.readAllStandardOutput();
        const QRegularExpressionMatch match = portLine.match(QString::fromUtf8(output));
        if (match.hasMatch()) port = match.captured(1).toInt();
        return (port > 0 && output.contains(shown)) || program.state() == QProcess::NotRunning;
    }, limitMs);
    // Decided by what was printed, not by why the wait ended: a program that said both and then
    // exited still yields its port. If only the port was seen, the result is 0.
    return output.contains(shown) ? port : 0;
}

ProcessReaper::~ProcessReaper()
{
    // SIGKILL cannot be caught or ignored. Pids must be positive: kill() takes 0 as the caller's
    // own process group, so a 0 from guardHolder() must not be added to the list.
    for (qint64 pid : pids) ::kill(pid_t(pid), SIGKILL);
}

qint64 guardHolder(const QString &key)
{
    qint64 pid = 0;
    QString host, application;
    // The lock file is read only while the guard is held. If the holder lets go between the two
    // calls, getLockInfo() fails and the answer is 0.
    if (!SingleInstanceLock::isHeld(key) || !QLockFile(SingleInstanceLock::lockFilePath(key)).getLockInfo(&pid, &host, &application))
        return 0;
    return pid;
}

int viewableWindowsAt(const QRect &place, qint64 pid)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // A connection that failed still has to be released.
        xcb_disconnect(connection);
        return -1;
    }
    const char pidName[] = "_NET_WM_PID";
    // only_if_exists is 1 here: if no client has ever named the atom, no window can carry the
    // property, and madeByPid() answers false for each window. The length leaves out the
    // terminating null: 12 - 1 = 11.
    xcb_intern_atom_reply_t *pidAtom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof pidName - 1, pidName), nullptr);
    const xcb_atom_t pidProperty = pidAtom ? pidAtom->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(pidAtom);
    const auto madeByPid = [&](xcb_window_t window) {
        if (pidProperty == XCB_ATOM_NONE) return false;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidProperty, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool made = reply && xcb_get_property_value_length(reply) == 4
                          && *static_cast<const uint32_t *>(xcb_get_property_value(reply)) == uint32_t(pid);
        free(reply);
        return made;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    int count = 0;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto *attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            auto *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[i]), nullptr);
            // The rectangle must match exactly. The pid comes last because it costs another round
            // trip, spent only on windows that already fit.
            if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE
                && QRect(geometry->x, geometry->y, geometry->width, geometry->height) == place
                && madeByPid(children[i]))
                ++count;
            free(attributes);
            free(geometry);
        }
        free(tree);
    }
    xcb_disconnect(connection);
    return count;
}

std::unique_ptr<MainWindow> makeMainWindow()
{
    loadPathSettings();
    auto window = std::make_unique<MainWindow>();
    // Set before show(), so that code run by showing or styling the window already finds the
    // instance.
    mainWindowInstance = window.get();
    // Changing the flags hides a widget that is already visible, so this comes before show().
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setMinimumSize(1200, 700);
    window->setGeometry(0, 0, 1640, 1000);
    window->show();
    window->updateStyle();
    return window;
}

// Defined here because the header only declares MainWindow, and destroying the unique_ptr member
// needs the complete type.
WindowTest::WindowTest() = default;
WindowTest::~WindowTest() = default;

void WindowTest::SetUp()
{
    env.seedSettings({"language=0", "style=4", "showFPS=false"});
    setCurScheme(nullptr);
    setCurrentCanvasType(0);
}

void WindowTest::TearDown()
{
    // The window goes while the project is still current; the globals are reset after it. env is a
    // member and is destroyed only after TearDown().
    window.reset();
    setCurScheme(nullptr);
    setCurrentCanvasType(0);
    uiLanguage = 1;
}

void closeProjectAndWindow(std::unique_ptr<MainWindow> &window)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    if (const auto scheme = getCurScheme(); scheme && window) {
        // Canvases stop before their scenes are emptied below.
        if (window->programEditor()) window->programEditor()->stopCanvases();
        std::vector<std::shared_ptr<ZvScence>> scenes{scheme->getRealScence(), scheme->getPreScence()};
        for (const ZvScenceGroup &group : scheme->getScenceGroups())
            scenes.insert(scenes.end(), group.scenes.begin(), group.scenes.end());
        for (const auto &scene : scenes) {
            // The real or preview scene may be null.
            if (!scene) continue;
            // A copy of the list, so removing zones from the scene does not disturb what is being
            // walked.
            const auto zones = scene->getDrawList();
            scene->removeZones(ZvScence::ZoneSet(zones.begin(), zones.end()), false);
        }
    }
    // Outside the project check: library elements are closed even when no project is open.
    for (const auto &element : library.m_Collections) {
        element->close(0);
        element->close(1);
    }
    window.reset();
    setCurScheme(nullptr);
    // Emptied only after the window is gone and the project released.
    library.m_Collections.clear();
    CollectionRegistry::instance().clear();
}

BoxAnswerer::BoxAnswerer(const QString &buttonText) : m_buttonText(buttonText)
{
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    // A modal box blocks the code that opened it but runs an event loop of its own, and the timer
    // fires inside that loop. The answerer must therefore be created before the call that opens
    // the box.
    m_timer.start(50);
}

void BoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || m_answered) return;
    m_title = box->windowTitle();
    // Texts are copied before the click, since the box may be gone once it returns.
    m_text = box->text();
    m_buttons.clear();
    QAbstractButton *wanted = nullptr;
    for (QAbstractButton *button : box->buttons()) {
        m_buttons << button->text();
        if (button->text() == m_buttonText) wanted = button;
    }
    // Marked and stopped before clicking: the click can run code that opens another box, and that
    // one must not be answered by this object.
    m_answered = true;
    m_timer.stop();
    // The text must match exactly. Without such a button the box is rejected, so the test goes on
    // to its checks instead of hanging.
    if (wanted)
        wanted->click();
    else
        box->reject();
}

bool waitFor(const std::function<bool()> &done, int limitMs)
{
    return testenv::waitServing(done, limitMs);
}

QString saveScreenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/screenshots";
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".png";
    // Layouts and queued restyling settle before the picture is taken.
    if (!QTest::qWaitForWindowExposed(window)) return QString();
    // Ten rounds of 30 ms, at least 300 ms of event handling.
    for (int i = 0; i < 10; ++i) QTest::qWait(30);
    // grab() renders the widget itself, so windows lying over it do not appear in the picture.
    window->grab().save(path);
    return path;
}

QStringList menuTitles(QMenuBar *bar)
{
    QStringList titles;
    for (QAction *action : bar->actions()) titles << action->text();
    return titles;
}

QMenu *menuNamed(QMenuBar *bar, const QString &objectName)
{
    for (QAction *action : bar->actions())
        if (action->menu() && action->menu()->objectName() == objectName) return action->menu();
    return nullptr;
}

QAction *entry(QMenu *menu, int data)
{
    // Lets callers pass on the result of menuNamed() unchecked, as clickMenuEntry() does.
    if (!menu) return nullptr;
    // Missing data converts to 0, so a separator or a submenu title could pass for the entry with
    // data 0; both are skipped.
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && !action->menu() && action->data().toInt() == data) return action;
    return nullptr;
}

bool clickMenuEntry(QMenuBar *bar, const QString &menuName, int data)
{
    QMenu *menu = menuNamed(bar, menuName);
    QAction *chosen = entry(menu, data);
    // chosen is null when the menu was not found, so menu is valid from here on.
    if (!chosen || !chosen->isEnabled()) return false;
    // A rebuilt menu bar is shown from the event loop, as a person meets it.
    if (!waitFor([bar] { return bar->isVisible(); }, 10000)) return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    // The entry has no place to click until the popup is on screen.
    if (!waitFor([menu] { return menu->isVisible(); }, 10000)) return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    return true;
}

QStringList sorted(QStringList list)
{
    // The list is taken by value; the caller's order is untouched.
    list.sort();
    return list;
}

} // namespace shelltest
