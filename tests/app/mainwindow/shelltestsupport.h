#pragma once

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class MainWindow;
class QProcess;
class QAction;
class QMenu;
class QMenuBar;

namespace shelltest {

// A data root of its own (settings file, recent list, ids), the shell's resources and
// style table, and the command server on a free loopback port. Restores the process
// values it changes.
class ShellEnvironment
{
public:
    ShellEnvironment();
    ~ShellEnvironment();

    QString dataRoot() const { return m_root.path() + "/data/"; }
    QString iniPath() const { return dataRoot() + "config/ZvShow.ini"; }
    // Writes config/ZvShow.ini with these "key=value" lines under [General].
    void seedSettings(const QStringList &lines) const;
    // A copy of the sample project and its media; the path of the copy.
    QString copySampleProject() const;
    QString folder(const QString &relative) const { return m_root.filePath(relative); }

private:
    testenv::TempDir m_root;
    QByteArray m_savedRuntime;
};

// What the program started by a test runs with: the environment's home and data root,
// the command server on a free loopback port, no watchdog, the real monitor list.
QProcessEnvironment programEnvironment(const ShellEnvironment &env);

// Reads the started program's standard output into output until it has named the
// command server's port and said the line shown; the port, or 0 when the program ended
// first or the limit passed.
int waitForCommandPort(QProcess &program, QByteArray &output, const QByteArray &shown, int limitMs);

// The windows of one process (this one unless a pid is given) that the X server shows
// at that rectangle; -1 when the server cannot be reached. Test programs running side
// by side share the server and open windows at the same places, so only the process's
// own windows (their _NET_WM_PID, which Qt sets) count.
int viewableWindowsAt(const QRect &place, qint64 pid = QCoreApplication::applicationPid());

// Ends what a test left running by pid: a process it did not start itself.
struct ProcessReaper
{
    QList<qint64> pids;
    ~ProcessReaper();
};

// The process that holds a single-instance guard's lock file, or 0.
qint64 guardHolder(const QString &key);

// Makes the main window as start-up does; null when the window could not be made.
std::unique_ptr<MainWindow> makeMainWindow();
// Closes the open project and the window while the display connection and the
// application are still there: the canvases stop, every scene's zones go, every element
// of the library closes; the library and the current project are empty after it.
void closeProjectAndWindow(std::unique_ptr<MainWindow> &window);

// A test of the main window: its own data root with English texts, the light theme and
// no frame-rate digits; no project is current and the real-time canvas is chosen, before
// and after.
class WindowTest : public ::testing::Test
{
protected:
    WindowTest();
    ~WindowTest() override;
    void SetUp() override;
    void TearDown() override;

    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
};

// Answers the next modal message box by clicking the button with that text, and keeps
// what the box said.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QString &buttonText);
    bool answered() const { return m_answered; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QStringList buttons() const { return m_buttons; }

private:
    void poll();

    QString m_buttonText;
    QTimer m_timer;
    bool m_answered = false;
    QString m_title;
    QString m_text;
    QStringList m_buttons;
};

// Waits (pumping events) until done() or the limit passes.
bool waitFor(const std::function<bool()> &done, int limitMs = 30000);

// Saves the window's picture as <build>/screenshots/<name>.png for a person to look at.
QString saveScreenshot(QWidget *window, const QString &name);


// The menu bar's entry texts, in order.
QStringList menuTitles(QMenuBar *bar);
// The menu of the bar whose object name is objectName; null when there is none.
QMenu *menuNamed(QMenuBar *bar, const QString &objectName);
// The entry of menu whose data is data.
QAction *entry(QMenu *menu, int data);
// Opens the bar's menu of that object name with a click on its title and clicks its
// entry with that data, as a person does; false when either was not there to click. An
// entry that opens a modal dialog returns once the dialog has closed.
bool clickMenuEntry(QMenuBar *bar, const QString &menuName, int data);
// The order of a box's buttons is the platform's: tests compare them sorted.
QStringList sorted(QStringList list);

} // namespace shelltest
