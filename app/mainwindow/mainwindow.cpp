/*
 * Sets up the main window's services, passes user actions on to them and takes them down again.
 * The constructor creates the status bar, tool bar, output port, project commands, engine events,
 * start page and command client; the project and output methods mostly forward to these objects.
 * Texts and menus are refreshed in one place, on show and on a language change. Two methods switch
 * between the start page and the dock panels, and they share the menusEnabled flag with the
 * refresh. The close button and the close without a question end in the same shutdown step, after
 * which the destructor withdraws what the constructor registered elsewhere.
 */
#include "app/mainwindow/mainwindow.h"

#include "app/attributes/attributemanagement.h"
#include "app/canvas/d3dwidget.h"
#include "app/canvas/loadingui.h"
#include "app/common/appsettings.h"
#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "app/common/styletable.h"
#include "app/common/zvmenu.h"
#include "app/common/zvmessagebox.h"
#include "app/layout/outputmanagement.h"
#include "app/library/medialibrarywidget.h"
#include "app/lock/locksetting.h"
#include "app/mainwindow/engineevents.h"
#include "app/mainwindow/shellcommandpanels.h"
#include "app/mainwindow/shellstartup.h"
#include "app/mainwindow/startpage.h"
#include "app/output/outputport.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "app/programs/programmanagementwidget.h"
#include "app/project/projectcommands.h"
#include "app/webview/webviewmanager.h"
#include "net/zvcommandclient.h"
#include "net/zvcommandpanels.h"
#include "net/zvcommandserver.h"
#include "net/zvloginmessages.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/monitors.h"
#include "zvrender/foundation/resourcemonitor.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/projecttaskpool.h"
#include "zvrender/project/zvscheme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDebug>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <qtadvanceddocking/DockManager.h>

#include <future>

namespace {

// The port the window's own client connects to: the one the command server listens on.
quint16 commandPort()
{
    ZvCommandServer *server = ZvCommandServer::instance();
    // Without a running server the client is still given a complete address, with 9999 as its
    // port.
    return server->isRunning() ? server->listeningPort() : quint16(9999);
}

} // namespace

// The order of creation counts: EngineEvents is handed outputPort_, and the canvas key handler
// calls engineEvents_. Handlers and hosts registered outside the window hold its pointer or depend
// on its life, so each needs its counterpart in the destructor.
MainWindow::MainWindow(QWidget *parent) : DemoDockWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    // Before the window holds its panels: set once they stand, the sheet re-polishes every
    // widget under it.
    applyStyleSheet(this, ownStyleSheet());
    appFont.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC")});
    appFont.setPixelSize(14);
    QApplication::setFont(appFont);

    // First of the slots: every panel's own reaction reads the project it was handed.
    connect(this, &MainWindow::projectChanged, this, &MainWindow::handProjectToPanels);
    restoreAppearance();
    {
        auto settings = createAppSettings();
        setShowFps(settings->value(QStringLiteral("showFPS"), true).toBool());
    }
    // Has to come before the first show: showEvent calls refreshTexts, which uses versionLabel
    // without a null check.
    createStatusBar();
    statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::UpdateStatus);
    statusTimer->start(1000);
    createToolBar();

    outputPort_ = new OutputPort(this);
    connect(outputPort_, &OutputPort::openStateChanged, this, &MainWindow::updateOutputIcons);
    connect(outputPort_, &OutputPort::activateRequested, this, [this] { activateWindow(); });
    connect(qApp, &QGuiApplication::screenAdded, outputPort_, &OutputPort::onScreenAdded);
    connect(qApp, &QGuiApplication::screenRemoved, outputPort_, &OutputPort::onScreenRemoved);
    projectCommands_ = new ProjectCommands(this);
    engineEvents_ = new EngineEvents(outputPort_, this);
    connect(engineEvents_, &EngineEvents::maximizeRequested, this, &MainWindow::maximizeWindow);
    connect(outputPort_, &OutputPort::keyPressed, engineEvents_, &EngineEvents::handleKeyPress);
    ZvCommandPanels::install(std::make_shared<ShellCommandPanels>(this));
    // Playing web elements ask for their browser windows through the emitter.
    signalEmitterInstance->setWebViewHost(&WebViewManager::getInstance());

    startPage = new StartPage;
    startPage->refreshProjectList();
    connect(startPage, &StartPage::openRequested, this, [this](const QString &path) { openProject(path); });
    connect(startPage, &StartPage::newProjectRequested, this,
            [this](const QString &path, const QString &name) { slot_newProject(path, name); });
    setStartPage(startPage);

    ZvCommandClient *client = ZvCommandClient::instance();
    client->init(localClientId, QStringLiteral("wss://127.0.0.1:") + QString::number(commandPort()));
    // The client is a shared instance, not a child made here; naming this window as the context
    // ends both connections with the window.
    connect(client, &ZvCommandClient::commandSent, this, [](const QString &name, bool success) {
        qDebug() << "Command" << name << (success ? "succeeded" : "failed");
    });
    connect(client, &ZvCommandClient::connectionStatusChanged, this,
            [](bool connected) { qDebug() << "Connection status:" << connected; });
    std::wstring user, password;
    settingsInstance().loginCredentials(user, password);
    client->sendCommandText(buildLoginMessage(user, password));

    // The keys the editing canvases do not take.
    D3DWidget::setMainKeyHandler([this](QKeyEvent *event) { engineEvents_->handleKeyPress(event); });
    notifyDaemon("start");
}

// The key handler goes first because it captures this window. The canvases are told to stop before
// the project services and the output port are shut down.
MainWindow::~MainWindow()
{
    D3DWidget::setMainKeyHandler(nullptr);
    // The canvases draw the open project on threads of their own.
    emit projectAboutToChange();
    statusTimer->stop();
    // The timer stops before the wait, so it cannot start another auto-save once the running one
    // has been waited for.
    projectCommands_->autoSaveTimer()->stop();
    projectCommands_->waitForAutoSave();
    outputPort_->closeOutputPort(false);
    ZvCommandPanels::install(nullptr);
    // Browser pages must go while the application still exists.
    signalEmitterInstance->setWebViewHost(nullptr);
    WebViewManager::getInstance().destroyAllWebViews();
    stopResourceMonitor();
    saveAppearance();
    notifyDaemon("close");
    writeExePath();
    // The global pointer is cleared only if it still names this window; another window's entry is
    // left alone.
    if (mainWindowInstance == this) mainWindowInstance = nullptr;
    // The menus of the last build have no parent.
    qDeleteAll(builtMenus);
    builtMenus.clear();
}

// Panel numbers start at 1 and the array at 0: Output, number 6, is panels[5], while 0 and 7 give
// null. A valid number also gives null as long as its panel has not been created, so callers check
// the result.
DockWidgetPanel *MainWindow::panel(int number) const
{
    if (number < 1 || number > kPanelCount) return nullptr;
    return panels[size_t(number - 1)];
}

void MainWindow::createStatusBar()
{
    versionLabel = new QLabel(lanStr("Version") + QStringLiteral(":") + programVersion());
    versionLabel->setFixedHeight(32);
    versionLabel->setAlignment(Qt::AlignCenter);
    statusLabel = new QLabel;
    statusLabel->setFixedHeight(32);
    statusLabel->setAlignment(Qt::AlignCenter);
    // arg() fills the lowest-numbered marker it finds, so ": %2%" with a single argument becomes
    // ": 0%" just as "%1" would.
    statusLabel->setText(lanStr("CPU") + QStringLiteral(": %1%  |").arg(0) + lanStr("  ") + lanStr("Memory")
                         + QStringLiteral(": %2%").arg(0));
    auto *container = new QWidget;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(11, 0, 11, 0);
    layout->setSpacing(0);
    layout->addWidget(versionLabel);
    layout->addStretch();
    layout->addWidget(statusLabel);
    // The stretch factor of 1 gives the container the whole width; the stretch inside it then
    // keeps the version at the left and the status at the right.
    statusBar()->addWidget(container, 1);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { height:32px; }"));
}

namespace {

// The command server's state; off-line says why when another program holds the port or
// the data folder takes no certificate.
QString serverState(const QString &onLine)
{
    const ZvCommandServer *server = ZvCommandServer::instance();
    // A running server outranks both recorded causes, and a busy port is named before an
    // unwritable certificate.
    if (server->isRunning()) return onLine;
    if (server->portWasInUse()) return lanStr("off-line (port %1 in use)").arg(server->requestedPort());
    if (server->certificateWasUnwritable()) return lanStr("off-line (cannot write its certificate)");
    return lanStr("off-line");
}

} // namespace

// Runs once a second from statusTimer, so a server that starts or stops shows here at the next
// tick without a signal of its own.
void MainWindow::UpdateStatus()
{
    const QString state = serverState(lanStr("on-line"));
    statusLabel->setText(lanStr("Server status:") + state + lanStr(" CPU") + QStringLiteral(": %1%  |").arg(cpuUsage.load())
                         + lanStr("  ") + lanStr("Memory") + QStringLiteral(": %2%").arg(memoryLoad.load()));
    versionLabel->setText(lanStr("Version") + QStringLiteral(":") + programVersion());
}

MainWindow::MenuInputs MainWindow::currentMenuInputs() const
{
    // The values are matched by position to the fields of MenuInputs: language, startPage,
    // extendedDisplay. The last two are both bool, so swapping them would compile and compare
    // wrongly.
    return {uiLanguage, isStartPageShown(), isDisplayExtendedMode()};
}

// Brings all visible texts up to date and may run at any stage after the status bar and tool bar
// exist: panels, menus and the start page are each checked for null. Menus are rebuilt only when
// needed, while the labels, tool bar texts and panel titles are set on every call.
void MainWindow::refreshTexts()
{
    QApplication::setFont(appFont);
    // Opening a project refreshes the texts before it loads: in the same language and
    // state the menus built at the first show are still true, and a second build cost
    // the first frame as much again.
    const MenuInputs inputs = currentMenuInputs();
    if (menusStale || !menuBar || !(inputs == builtMenuInputs)) {
        createMenuBar();
        builtMenuInputs = inputs;
        menusStale = false;
    }
    versionLabel->setText(lanStr("Version:") + programVersion() + QStringLiteral(" ") + lanStr("Server status:")
                          + serverState(lanStr("on line")));

    // Both arrays follow the order of the buttons in toolBarActions. Entry 3, "FPS", has no member
    // to fill, hence the nullptr. A button inserted in the bar needs an entry at the same place in
    // each array, and moves the limit of 7 and the indexes 4 and 5 that add the shortcuts.
    static const char *const texts[] = {"New", "Open", "Save", "FPS", "Open output port", "Close output port",
                                        "Output Management"};
    QAction **members[] = {&newAction, &openAction, &saveAction, nullptr, &openOutputAction, &closeOutputAction,
                           &outputManagementAction};
    for (int i = 0; i < toolBarActions.size() && i < 7; ++i) {
        QAction *action = toolBarActions.at(i);
        if (members[i]) *members[i] = action;
        action->setText(lanStr(texts[i]));
        QString tip = lanStr(texts[i]);
        if (i == 4) tip += QStringLiteral("[Ctrl+Alt+O]");
        if (i == 5) tip += QStringLiteral("[Ctrl+Alt+C]");
        action->setToolTip(tip);
    }
    // Newly built menus start out enabled, so the state without a project has to be applied again
    // here. This follows the loop above because that loop fills the action pointers.
    if (!menusEnabled) {
        for (QMenu *menu : {static_cast<QMenu *>(viewMenu), static_cast<QMenu *>(projectMenu),
                            static_cast<QMenu *>(materialMenu)})
            if (menu) menu->setEnabled(false);
        for (QAction *action : {openOutputAction, closeOutputAction, outputManagementAction, newAction, openAction,
                                saveAction})
            if (action) action->setEnabled(false);
    }
    if (startPage) startPage->translateUi();
    // Attribute is panel 3 and so sits at index 2; qobject_cast passes a null entry through as
    // null.
    if (auto *attributes = qobject_cast<AttributeManagement *>(panelWidgets[size_t(Attribute - 1)]))
        attributes->translateUi();
    // The panels build their texts once; a language switch must reach each of them.
    if (programEditorWidget *editor = programEditor()) editor->translateUi();
    if (programManagementWidget *programs = programManagement()) programs->translateUi();
    if (StstusWidget *progress = playProgress()) progress->translateUi();
    if (OutputManagement *output = outputPanel()) output->translateUi();
    if (mediaLibraryWidget *library = mediaLibrary()) library->retranslateTexts();
    // In the order of the Panel enum: index 0 is ProgramEditor, index 5 is Output.
    static const char *const titles[] = {"Program editor", "Playback progress", "Attribute",
                                         "Program management", "Media library", "Output"};
    for (int i = 0; i < kPanelCount; ++i)
        if (panels[size_t(i)]) panels[size_t(i)]->setWindowTitle(lanStr(titles[i]));
    standardToolBar->setWindowTitle(tr("Standard"));
    keepPanelsWhole();
}

// Takes the window from the start page to the open project. The panels receive the project before
// they are opened, and the media library is reloaded after that. Once menusEnabled is true, later
// calls of refreshTexts leave the menus and tool bar buttons on.
void MainWindow::reloadProjectView()
{
    handProjectToPanels();
    sendLoginOut(1);
    for (QMenu *menu : {static_cast<QMenu *>(viewMenu), static_cast<QMenu *>(projectMenu),
                        static_cast<QMenu *>(materialMenu)})
        if (menu) menu->setEnabled(true);
    menusEnabled = true;
    for (QAction *action : {outputManagementAction, openOutputAction, closeOutputAction, saveAction, newAction,
                            openAction})
        if (action) action->setEnabled(true);
    rebuildRecentProjectsMenu();
    showStartPage(false);
    // repaint() draws before it returns, unlike update(), so the change from the start page is on
    // screen before the panels open.
    repaint();
    for (int number : {MediaLibrary, ProgramManagement, ProgramEditor, Output, Attribute, PlayProgress})
        if (DockWidgetPanel *p = panel(number)) p->toggleView(true);
    if (mediaLibraryWidget *library = mediaLibrary()) library->reloadLibrary();
    if (const auto scheme = getCurScheme(); scheme && titleLabel)
        titleLabel->setText(QString::fromStdWString(scheme->getName()));
    // Comes last, so the loading window stays until the panels, library and title are in place.
    hideLoadingWindow();
}

void MainWindow::showProjectTitle(const QString &name)
{
    if (titleLabel) titleLabel->setText(name);
}

// Only Qt's application name follows the open project here; no panel is touched, and with no
// project open the name stays as it was.
void MainWindow::refreshPanels()
{
    if (const auto scheme = getCurScheme()) QApplication::setApplicationName(QString::fromStdWString(scheme->getName()));
}

void MainWindow::minimizeWindow()
{
    savedGeometry = geometry();
    setWindowState(Qt::WindowMinimized);
}

// Works as a toggle, also for EngineEvents::maximizeRequested. The window state is a set of flags,
// so the maximized bit is tested on its own and not compared with the whole value.
void MainWindow::maximizeWindow()
{
    if (windowState() & Qt::WindowMaximized)
        setWindowState(Qt::WindowNoState);
    else
        setWindowState(Qt::WindowMaximized);
}

// show() returns at once, so the dialog lives on the heap with this window as its parent; its data
// is loaded before it appears.
void MainWindow::lockUI()
{
    auto *dialog = new LockSetting(this);
    dialog->initData();
    dialog->setFixedSize(400, 300);
    dialog->show();
}

void MainWindow::closeWindow()
{
    close();
}

bool MainWindow::isOutputRequested() const
{
    return outputPort_->isOutputRequested();
}

bool MainWindow::isOutputOpen() const
{
    return outputPort_->isOutputOpen();
}

void MainWindow::openOutputPort(bool fromPeer)
{
    outputPort_->openOutputPort(fromPeer);
}

void MainWindow::closeOutputPort(bool fromPeer)
{
    outputPort_->closeOutputPort(fromPeer);
}

void MainWindow::openOutputsOnStart()
{
    outputPort_->openOutputsOnStart();
}

// Copies of one QIcon share its cacheKey, which updateOutputIcons relies on. An icon built anew
// from the same path would have another key and look like a change each time.
QIcon MainWindow::cachedIcon(const char *path)
{
    const QString key = QLatin1String(path);
    const auto found = decodedIcons.constFind(key);
    if (found != decodedIcons.constEnd()) return *found;
    return *decodedIcons.insert(key, QIcon(key));
}

void MainWindow::updateOutputIcons(bool open)
{
    // A controller may send the same output action thousands of times a second; a new
    // icon lays out and repaints the tool bar, so one already shown is left alone.
    const auto show = [this](QAction *action, const char *path) {
        // The actions may still be null here, since the output port can report its state before
        // refreshTexts has filled them.
        if (!action) return;
        const QIcon icon = cachedIcon(path);
        // If the port reports open twice, the first report sets the icon; at the second the keys
        // are equal and the tool bar is not touched.
        if (action->icon().cacheKey() != icon.cacheKey()) action->setIcon(icon);
    };
    show(openOutputAction, open ? ":/resource/zvicon/open_export_32.png" : ":/resource/zvicon/open_export_black_32.png");
    show(closeOutputAction,
         open ? ":/resource/zvicon/close_export_black_32.png" : ":/resource/zvicon/close_output_port_32.png");
}

void MainWindow::sendLoginOut(int result)
{
    ZvCommandClient::instance()->sendCommand(buildLoginOutMessage(result));
}

// One handler serves three sources of keys: this window, the output port's keyPressed signal and
// the keys the canvases pass on. A true result means the key was used, and DemoDockWindow does not
// see it.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (engineEvents_->handleKeyPress(event)) return;
    DemoDockWindow::keyPressEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    DemoDockWindow::resizeEvent(event);
    // setMinimumSize below can resize the window and enter this method again; the nested call gets
    // the base class handling and stops here.
    if (inResize) return;
    inResize = true;
    setMinimumSize(1200, 700);
    // The icon follows the actual window state and not the button press, so maximizing by other
    // means that resize the window shows as well.
    if (maximizeButton)
        maximizeButton->setIcon(cachedIcon(isMaximized() ? ":/resource/zvicon/normal_32.png"
                                                         : ":/resource/zvicon/maximize_32.png"));
    inResize = false;
}

// With a project open, Yes saves and closes, No closes without saving, and Cancel keeps the
// window. Without a project only Yes and Cancel are offered. A failed save also keeps the window
// open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    const bool withProject = getCurScheme() != nullptr;
    ZvMessageBox box(this);
    box.setWindowTitle(lanStr("Tips"));
    QAbstractButton *yes = nullptr, *no = nullptr;
    if (withProject) {
        box.setText(lanStr("Do you need to save the project?"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        no = box.button(QMessageBox::No);
        no->setText(lanStr("No"));
    } else {
        box.setText(lanStr("Confirm exit?"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
    }
    yes = box.button(QMessageBox::Yes);
    yes->setText(lanStr("Yes"));
    box.button(QMessageBox::Cancel)->setText(lanStr("Cancel"));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // Without a project, no is null. If the box then ended with no button recorded, clicked would
    // be null too and equal to no; the !no test makes that count as a cancel and not as "No".
    if (clicked != yes && (clicked != no || !no)) {
        event->ignore();
        return;
    }
    if (clicked == yes && withProject) {
        sendLoginOut(1);
        if (!saveProject()) {
            // Nothing is lost silently: the operator decides again.
            ZvMessageBox::critical(this, lanStr("Tips"), lanStr("The project could not be saved."));
            event->ignore();
            return;
        }
    }
    event->accept();
    closeEverything();
}

// The destructor closes the output port and emits projectAboutToChange once more, so the slots of
// that signal must bear being called twice for the same project.
void MainWindow::closeEverything()
{
    outputPort_->closeOutputPort(false);
    // Lets a later closeWithoutAsking return true at once instead of saving and shutting down a
    // second time.
    closing = true;
    emit projectAboutToChange();
    // Every other window of ours goes with this one: a window without a parent that stayed
    // open (a floating panel, a web element's browser window parked at a screen edge) kept
    // the program running after the main window had gone.
    WebViewManager::getInstance().closeAllWebViews();
    // The windows are only hidden, not deleted, so their owners stay responsible for them. One
    // that has a parent widget is left to that parent.
    for (QWidget *other : QApplication::topLevelWidgets())
        if (other != this && !other->parentWidget() && other->isVisible()) other->hide();
}

bool MainWindow::closeWithoutAsking()
{
    if (closing) return true;
    // Nothing has been changed up to this point, so after false the caller can simply ask again
    // later.
    if (projectCommands_->isBusy()) return false;
    // Unlike closeEvent, a failed save is only logged and the shutdown goes on, since there is no
    // question to return to.
    if (!projectCommands_->saveBeforeExit()) WriteDebugLog("the project could not be saved before the end");
    closeEverything();
    // hide() and not close(), which would run closeEvent and put its question on screen.
    hide();
    // Ends open dialogs' loops too.
    QCoreApplication::exit(0);
    return true;
}

void MainWindow::showEvent(QShowEvent *event)
{
    DemoDockWindow::showEvent(event);
    // The window system shows the window again when it is restored from minimised, at
    // every start too: nothing the menus show has changed by that, and building them
    // again cost the first frame a tenth of its time.
    if (event->spontaneous() && menuBar) return;
    // A show made by the program rebuilds the menus even when currentMenuInputs still matches the
    // last build. The first show gets here in any case, because menuBar is null until then.
    menusStale = true;
    refreshTexts();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The flag forces a rebuild even if the compared inputs are equal. The event ends here and
        // is not passed on to DemoDockWindow.
        menusStale = true;
        refreshTexts();
        return;
    }
    DemoDockWindow::changeEvent(event);
}

bool MainWindow::openProject(const QString &path)
{
    return projectCommands_->openProject(path);
}

bool MainWindow::saveProject()
{
    return projectCommands_->saveProject();
}

bool MainWindow::loadReceivedProject(const QString &projectText)
{
    return projectCommands_->loadReceivedProject(projectText);
}

void MainWindow::slot_newProject(const QString &folder, const QString &name)
{
    projectCommands_->newProject(folder, name);
}

void MainWindow::slot_SaveAsProject(const QString &folder, const QString &name)
{
    projectCommands_->saveProjectAs(folder, name);
}

void MainWindow::slot_PackProjectProject(const QString &folder, const QString &name, bool allMaterials)
{
    projectCommands_->packProject(folder, name, allMaterials);
}

// Takes the auto-save's route through autoSaveNow, not that of saveProject, and reports no result.
void MainWindow::outSaveProject()
{
    projectCommands_->autoSaveNow();
}

// The counterpart of reloadProjectView: the same three menus, six actions and six panels are
// switched off. An action added to one of these lists belongs in the other and in refreshTexts,
// which applies the disabled state again after a rebuild.
void MainWindow::showProjectClosed()
{
    for (QMenu *menu : {static_cast<QMenu *>(viewMenu), static_cast<QMenu *>(projectMenu),
                        static_cast<QMenu *>(materialMenu)})
        if (menu) menu->setEnabled(false);
    for (QAction *action : {outputManagementAction, openOutputAction, closeOutputAction, saveAction, newAction,
                            openAction})
        if (action) action->setEnabled(false);
    // Without this, the next menu rebuild in refreshTexts would leave the project menus enabled on
    // the start page.
    menusEnabled = false;
    for (int number : {PlayProgress, Attribute, Output, ProgramManagement, ProgramEditor, MediaLibrary})
        if (DockWidgetPanel *p = panel(number)) p->toggleView(false);
    // The list is read again before the page appears, so it is current when it is first seen.
    if (startPage) startPage->refreshProjectList();
    showStartPage(true);
    // Puts the window's own title back in place of the closed project's name.
    if (titleLabel) titleLabel->setText(titleText_);
}
