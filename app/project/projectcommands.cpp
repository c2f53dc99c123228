/*
 * Runs the commands that replace, write or close the current project. Loads, saves and packing go
 * to the project worker as futures while waitServing keeps the window's events going; since those
 * events can start another command, the busy flag refuses a second one until the first is done. A
 * change of project is framed by announceProjectAboutToChange and announceProjectChanged, also
 * when it fails after the first. The auto-save takes another path: it copies the project on the
 * GUI thread, writes the copy on the worker without a cover and posts the result back to
 * autoSaveEnded.
 */
#include "app/project/projectcommands.h"

#include "app/canvas/loadingui.h"
#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"
#include "app/project/projecthost.h"
#include "app/output/outputport.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/projectpaths.h"
#include "zvrender/project/projecttaskpool.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <boost/property_tree/ptree.hpp>

namespace {

// Serves the window's events, at most 20 ms a round, until the task is done. Each round
// first gives the task up to 20 ms: a small project is read in a few, and serving events
// at once painted the whole window under its translucent cover only to take the cover
// away again.
template <typename T> T waitServing(std::future<T> &future)
{
    constexpr std::chrono::milliseconds kRound(20);
    while (future.wait_for(kRound) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(kRound.count()));
    // get hands over the result and rethrows an exception the task ended with.
    return future.get();
}

bool saveCurrentProjectTask(const std::shared_ptr<ZvScheme> &scheme)
{
    WriteDebugLog("SaveProjectFunction start:");
    bool saved = false;
    if (scheme) {
        WriteDebugLog("curScheme is not empty!");
        saved = scheme->SaveProject();
    } else {
        WriteDebugLog("curScheme is empty!");
    }
    WriteDebugLog("SaveProjectFunction finished:");
    return saved;
}

// The project's own file: folder + "/" + name + ".vlprj"; empty when the folder is
// empty or the name is not one file name.
QString projectFilePath(const ZvScheme &scheme)
{
    const std::wstring folder = scheme.getPath();
    const std::wstring name = scheme.getName();
    if (folder.empty()) return QString();
    if (!isSinglePathComponent(name)) {
        WriteDebugLog("auto-save skipped: the project name is not a file name");
        return QString();
    }
    // Folder "D:/shows" and name "gala" give "D:/shows/gala.vlprj"; cleanPath also folds doubled
    // slashes.
    return QDir::cleanPath(QString::fromStdWString(withTrailingSlash(folder) + name) + QStringLiteral(".vlprj"));
}

// Holds the flag up for one scope, so that it falls again on an early return or when waitServing
// throws; otherwise every later command would be refused.
struct BusyFlag
{
    explicit BusyFlag(bool &flag) : flag(flag) { flag = true; }
    ~BusyFlag() { flag = false; }
    bool &flag;
};

} // namespace

// The window is the QObject parent and deletes this object with itself; the auto-save timer runs
// from construction on.
ProjectCommands::ProjectCommands(ProjectHost *host)
    : QObject(host->projectWindow()), host(host), window(host->projectWindow()), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &ProjectCommands::autoSaveNow);
    timer->start(kAutoSaveIntervalMs);
}

ProjectCommands::~ProjectCommands()
{
    // The auto-save's task uses this object to post its result, so it must have ended before the
    // object goes. A call still queued for a destroyed object is dropped by Qt.
    timer->stop();
    waitForAutoSave();
}

void ProjectCommands::showTip(const QString &text)
{
    ZvMessageBox::informationWithButtons(window, lanStr("tips"), text, lanStr("OK"));
}

void ProjectCommands::stopScenes(const SchemePtr &scheme)
{
    if (!scheme) return;
    if (const auto real = scheme->getRealScence()) real->stop(true, true);
    if (const auto pre = scheme->getPreScence()) pre->stop(true, true);
}

bool ProjectCommands::loadWith(const std::function<SchemePtr()> &loader, bool mayOpenOutputs)
{
    // Reached while busy when an event served by waitServing asks for another load; two loads
    // would otherwise nest and both replace the project.
    if (busy) {
        WriteDebugLog("project load refused: another project command is running");
        return false;
    }
    SchemePtr scheme;
    {
        // The flag covers the wait alone and is down again before any message box opens and before
        // the panels take up the new project.
        BusyFlag guard(busy);
        window->repaint();
        host->refreshTexts();
        StartLoadZvSchemeUI();
        auto future = runProjectTask(loader);
        scheme = waitServing(future);
    }
    // The current project has not been touched up to here, so a failed load needs no undoing.
    if (!scheme) {
        hideLoadingWindow();
        showTip(lanStr("Loading failed, the file is damaged or lost!"));
        return false;
    }
    // From here on the order matters: listeners hear of the change while the old project is still
    // current, the panels read the new one after it is made current, and the outputs are reopened
    // last, on the new displays.
    host->announceProjectAboutToChange();
    setCurScheme(scheme);
    host->initZVShowData();
    stopScenes(scheme);
    host->showProjectTitle(QString::fromStdWString(scheme->getName()));
    host->refreshPanels();
    // Open outputs showed the displays of the project that went.
    OutputPort *port = host->outputPort();
    if (port->isOutputOpen()) port->reopenOutputWindows();
    host->announceProjectChanged();
    hideLoadingWindow();
    // Outputs that were open have been reopened above; this opens closed ones, and only for a
    // caller that allows it and with the play setting on.
    if (mayOpenOutputs && settingsInstance().canvasPlayDefault() && !port->isOutputOpen()) port->openOutputsOnStart();
    return true;
}

bool ProjectCommands::openProject(const QString &path)
{
    const std::wstring file = QDir::fromNativeSeparators(path).toStdWString();
    // The lambda holds its own copy of the file name, because it runs on the worker.
    return loadWith(
        [file] {
            QElapsedTimer clock;
            clock.start();
            SchemePtr loaded = ZvScheme::LoadProject(file);
            WriteDebugLog("ZvScheme::LoadProject duration " + std::to_string(clock.elapsed()));
            return loaded;
        },
        true);
}

bool ProjectCommands::loadReceivedProject(const QString &projectText)
{
    const std::wstring text = projectText.toStdWString();
    return loadWith([text] { return ZvScheme::LoadProjectByName(text); }, false);
}

bool ProjectCommands::runBehindCover(const QString &text, const std::function<bool()> &task)
{
    // text is a source text: the loading window translates what it shows.
    if (busy) {
        WriteDebugLog("project task refused: another project command is running");
        return false;
    }
    // False stands for a refused task as well as for one that failed; callers cannot tell the two
    // apart.
    bool done = false;
    {
        BusyFlag guard(busy);
        StartLoadZvSchemeUI(text);
        auto future = runProjectTask(task);
        done = waitServing(future);
    }
    hideLoadingWindow();
    return done;
}

bool ProjectCommands::saveProject()
{
    const SchemePtr scheme = getCurScheme();
    // The captured pointer keeps the project alive until the task ends, whatever the events served
    // meanwhile do to the current one. Without a project the task returns false.
    const bool saved = runBehindCover(QStringLiteral("The project is being saved."),
                                      [scheme] { return saveCurrentProjectTask(scheme); });
    host->rebuildRecentProjectsMenu();
    return saved;
}

bool ProjectCommands::saveProjectAs(const QString &folder, const QString &name)
{
    const SchemePtr scheme = getCurScheme();
    if (!scheme) return false;
    const std::wstring f = QDir::fromNativeSeparators(folder).toStdWString(), n = name.toStdWString();
    const bool saved = runBehindCover(QStringLiteral("The project is being saved."),
                                      [scheme, f, n] { return scheme->SaveProjectTo(f, n); });
    // The title is read back from the project after the save, and stays as it was when the save
    // failed.
    if (saved) host->showProjectTitle(QString::fromStdWString(scheme->getName()));
    host->rebuildRecentProjectsMenu();
    showTip(saved ? lanStr("success!") : lanStr("The project could not be saved."));
    return saved;
}

bool ProjectCommands::packProject(const QString &folder, const QString &name, bool allMaterials)
{
    const SchemePtr scheme = getCurScheme();
    if (!scheme) return false;
    const std::wstring f = QDir::fromNativeSeparators(folder).toStdWString(), n = name.toStdWString();
    const bool packed = runBehindCover(QStringLiteral("The project is being exported."), [scheme, f, n, allMaterials] {
        return scheme->packageProject(f, n, allMaterials);
    });
    showTip(packed ? lanStr("success!") : lanStr("The project could not be exported."));
    return packed;
}

bool ProjectCommands::newProject(const QString &folder, const QString &name)
{
    if (busy) return false;
    // The project that goes is saved first, and a failed save ends the command with that project
    // still open. With no project open there is nothing to save.
    if (getCurScheme() && !saveProject()) {
        ZvMessageBox::critical(window, lanStr("Tips"), lanStr("The project could not be saved."));
        return false;
    }
    const std::wstring n = name.toStdWString();
    // The name becomes a file name, so one with a folder part is refused before anything is
    // announced.
    if (folder.isEmpty() || !isSinglePathComponent(n)) {
        showTip(lanStr("New project failed!"));
        return false;
    }
    StartLoadZvSchemeUI();
    host->announceProjectAboutToChange();
    // The display list is the desktop's, read here on the GUI thread.
    const SchemePtr scheme = ZvScheme::newProject(QDir::fromNativeSeparators(folder).toStdWString(), n);
    if (!scheme) {
        hideLoadingWindow();
        // Pairs with the announcement above, so that listeners do not stay waiting for a change
        // that did not come.
        host->announceProjectChanged();
        showTip(lanStr("New project failed!"));
        return false;
    }
    // Panels that already exist are reloaded; on the first open they are filled by initZVShowData
    // instead.
    if (host->projectPanelsReady())
        host->reloadProjectView();
    else
        host->initZVShowData();
    host->showProjectTitle(QString::fromStdWString(scheme->getName()));
    if (host->outputPort()->isOutputOpen()) host->outputPort()->reopenOutputWindows();
    host->announceProjectChanged();
    hideLoadingWindow();
    // On disk where the dialog named it from the start: a crash before the first save,
    // or before the first auto-save a minute on, would lose the project otherwise.
    if (!saveProject()) ZvMessageBox::critical(window, lanStr("Tips"), lanStr("The project could not be saved."));
    window->activateWindow();
    return true;
}

bool ProjectCommands::closeProject()
{
    if (busy) return false;
    ZvMessageBox box(window);
    box.setWindowTitle(lanStr("Tips"));
    box.setText(lanStr("Do you need to save the project?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(lanStr("Yes"));
    box.button(QMessageBox::No)->setText(lanStr("No"));
    box.button(QMessageBox::Cancel)->setText(lanStr("Cancel"));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    const bool save = clicked == box.button(QMessageBox::Yes);
    // Cancel, or a box closed without an answer, returns here before anything has been stopped or
    // announced.
    if (!save && clicked != box.button(QMessageBox::No)) return false;

    // This pointer keeps the project alive to the end of the method, past setCurScheme(nullptr).
    const SchemePtr scheme = getCurScheme();
    if (save) host->sendLoginOut(1);
    host->announceProjectAboutToChange();
    stopScenes(scheme);
    host->outputPort()->closeOutputPort(false);
    // The save must come before the project is let go, because saveProject writes whatever
    // getCurScheme returns.
    if (save && !saveProject()) {
        // Nothing is lost silently: the project stays open.
        host->announceProjectChanged();
        ZvMessageBox::critical(window, lanStr("Tips"), lanStr("The project could not be saved."));
        return false;
    }
    host->showProjectClosed();
    stopScenes(scheme);
    setCurScheme(nullptr);
    host->announceProjectChanged();
    return true;
}

void ProjectCommands::openRecentProject(const QString &path)
{
    if (!getCurScheme()) return;
    ZvMessageBox box(QMessageBox::Question, lanStr("Tips"), lanStr("Do you need to save the project?"),
                     QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(lanStr("Yes"));
    box.button(QMessageBox::No)->setText(lanStr("No"));
    // Any answer but Yes goes on to the load without saving. A failed save ends the command, since
    // loading would replace the unsaved edits.
    if (box.exec() == QMessageBox::Yes && !saveProject()) {
        ZvMessageBox::critical(window, lanStr("Tips"), lanStr("The project could not be saved."));
        return;
    }
    openProject(path);
}

bool ProjectCommands::autoSaveNow()
{
    // These two conditions belong to the timer's save alone; saveBeforeExit calls
    // writeInBackground directly and so passes them by.
    if (!host->menusAreEnabled() || !settingsInstance().autoSave()) return false;
    return writeInBackground();
}

bool ProjectCommands::writeInBackground()
{
    const SchemePtr scheme = getCurScheme();
    if (!scheme || busy) return false;
    // A wait of 0 ms only asks whether the last write has ended. Assigning a new future over a
    // running one would lose its result, and waiting for it here would stall the window.
    if (autoSaveFuture.valid() && autoSaveFuture.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        return false;
    // The pool runs one task at a time, so a write queued now would save an older state later;
    // this round is skipped and the timer tries again.
    if (projectTaskPool().isBusy()) return false;
    const QString path = projectFilePath(*scheme);
    if (path.isEmpty()) return false;
    // The copy is taken here, on the GUI thread; the worker touches only the copy.
    auto tree = std::make_shared<tptree>();
    scheme->toPtree(*tree);
    const std::wstring file = path.toStdWString();
    autoSaveFuture = runProjectTask([this, tree, file]() mutable {
        const bool written = writeXmlUtf8(file, *tree);
        if (!written) WriteDebugLog("auto-save failed");
        tree.reset();
        // This runs on the worker, while autoSaveEnded may open a box; the queued call takes the
        // result to this object's own thread.
        QMetaObject::invokeMethod(this, [this, written] { autoSaveEnded(written); }, Qt::QueuedConnection);
        return written;
    });
    return true;
}

void ProjectCommands::autoSaveEnded(bool written)
{
    if (written) {
        // A write that works arms the message again, so a later failure is shown anew.
        autoSaveFailureShown = false;
        return;
    }
    // Once until a save works again: the timer tries every minute, on a full disk in vain.
    if (autoSaveFailureShown) return;
    autoSaveFailureShown = true;
    auto *box = new ZvMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(lanStr("Tips"));
    box->setText(lanStr("The project could not be saved automatically (is the disk full or read-only?). "
                        "The project file keeps its last saved state."));
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(lanStr("OK"));
    // Not modal: a show that plays goes on.
    box->setModal(false);
    box->show();
}

bool ProjectCommands::saveBeforeExit()
{
    // Whatever the auto-save setting: an end without the question must not lose the edits.
    waitForAutoSave();
    // The wait above emptied the future, so the new write can start and its result is the one
    // returned. When no write starts, as without a project, the answer is true.
    return !writeInBackground() || waitForAutoSave();
}

bool ProjectCommands::waitForAutoSave()
{
    if (!autoSaveFuture.valid()) return true;
    // get empties the future: a second call finds it invalid and returns true at once, even after
    // a failed write.
    return autoSaveFuture.get();
}
