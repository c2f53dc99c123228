#pragma once

#include "app/mainwindow/demodockwindow.h"
#include "app/mainwindow/dockwidgetpanel.h"
#include "app/project/projecthost.h"

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRect>

#include <array>

class EngineEvents;
class mediaLibraryWidget;
class OutputManagement;
class OutputPort;
class ProjectCommands;
class ScreenManagement;
class programEditorWidget;
class programManagementWidget;
class StstusWidget;
class QMenu;
class QScreen;
class QMenuBar;
class QTimer;
class QToolBar;
class StartPage;
class ZvMenu;

// The one main window: title row with the menus, the "Standard" tool bar, the start
// page until a project is open and then the six dock panels, the status bar and the
// shutdown of the window's services. GUI thread only.
class MainWindow : public DemoDockWindow, public ProjectHost
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 6;
    // Panel numbers as the View menu and the object names count them.
    enum Panel { ProgramEditor = 1, PlayProgress, Attribute, ProgramManagement, MediaLibrary, Output };

    // The View menu's actions of one panel.
    struct PanelActions
    {
        QAction *floatAction = nullptr;
        QAction *dockAction = nullptr;
        QAction *autoHideAction = nullptr;
        QAction *hideAction = nullptr;
        QAction *showAction = nullptr;
        QAction *floatableAction = nullptr;
        QAction *menuButtonAction = nullptr;
        QAction *hideableAction = nullptr;
        QAction *closableAction = nullptr;
        QAction *noCaptionAction = nullptr;
    };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void refreshTexts() override;
    void createStatusBar();
    void reloadProjectView() override;
    // The media library panel once the panels exist; null before.
    mediaLibraryWidget *mediaLibrary() const;
    // The program editor with the two editing canvases once the panels exist; null before.
    programEditorWidget *programEditor() const;
    programManagementWidget *programManagement() const;
    StstusWidget *playProgress() const;
    // The "Output" dock's panel once the panels exist; null before.
    OutputManagement *outputPanel() const;
    // The "Output Management" dialog while it is open.
    ScreenManagement *screenManagement() const;
    // Opens it (the tool bar's "Output Management"), or brings the open one forward.
    void openScreenManagement();
    void refreshPanels() override;
    bool isOutputRequested() const;
    bool isOutputOpen() const;
    void updateStyle() override;
    void switchLanguage(QMenu *menu, int index);

    // Loads the project file behind the loading cover and makes it current; false (with
    // a message) when it cannot be loaded, leaving the open project as it was.
    bool openProject(const QString &path);
    bool saveProject();
    bool loadReceivedProject(const QString &projectText);
    void openOutputPort(bool fromPeer);
    void closeOutputPort(bool fromPeer);
    void openOutputsOnStart();
    // Back to the start page after Close Project: project controls off, panels closed.
    void showProjectClosed() override;
    void sendLoginOut(int result) override;
    // The program is told to end (a signal): the close button's way without its question.
    // The project is written as the auto-save writes it, the outputs close and the event
    // loop ends with 0. False, doing nothing, while a project command runs.
    bool closeWithoutAsking();
    void rebuildRecentProjectsMenu() override;
    OutputPort *outputPort() const override { return outputPort_; }
    ProjectCommands *projectCommands() const { return projectCommands_; }
    EngineEvents *engineEvents() const { return engineEvents_; }

    // For the tests and the panels' subsystems.
    QMenuBar *menuBarWidget() const { return menuBar; }
    QLabel *titleText() const { return titleLabel; }
    QLabel *statusText() const { return statusLabel; }
    QLabel *versionText() const { return versionLabel; }
    QToolBar *toolBar() const { return standardToolBar; }
    const QList<QAction *> &toolBarActionList() const { return toolBarActions; }
    ZvMenu *viewMenuWidget() const { return viewMenu; }
    DockWidgetPanel *panel(int number) const;
    const PanelActions &panelActionsOf(int number) const { return panelActions[size_t(number - 1)]; }
    bool menusAreEnabled() const override { return menusEnabled; }
    bool projectPanelsReady() const override { return projectDataReady; }
    StartPage *startPageWidget() const { return startPage; }
    QWidget *titleBarWidget() const { return titleWidget; }

    QWidget *projectWindow() override { return this; }
    void announceProjectAboutToChange() override { emit projectAboutToChange(); }
    void announceProjectChanged() override { emit projectChanged(); }
    void showProjectTitle(const QString &name) override;

signals:
    // Before the open project is replaced or closed, and after: panels stop and restart
    // their canvases around it.
    void projectAboutToChange();
    void projectChanged();
    // The command channel puts a program on the canvas of that type (0 real-time, 1
    // pre-compilation) while its render loop is stopped.
    void stopDrawRequested(int canvasType);
    void startDrawRequested(int canvasType);

public slots:
    void slot_newProject(const QString &folder, const QString &name);
    void slot_SaveAsProject(const QString &folder, const QString &name);
    void slot_PackProjectProject(const QString &folder, const QString &name, bool allMaterials);
    void outSaveProject();
    void UpdateStatus();
    void minimizeWindow();
    void maximizeWindow();
    void lockUI();
    void closeWindow();
    void ToolbarSlots();
    // The dialog closed: forgotten now, deleted once control is back in the event loop.
    void DeleteSM();
    void initZVShowData() override;
    void RecoveryLayout();
    void enableActions();
    void enableFeatures();
    void triggeredPanelHoverShow(bool on);
    void draggingFrameActions(bool on);
    void showCentralWidget(bool on);
    void updateFeaturesActions(DockWidgetPanel::DockPanelFeatures features);
    void activationPanel(DockWidgetPanel *panel);
    void deactivationPanel(DockWidgetPanel *panel);

    // The View menu's panel commands, by panel number.
    void triggeredPanelFloat(int number);
    void triggeredPanelDock(int number);
    void triggeredPanelAutoHide(int number);
    void triggeredPanelHide(int number);
    void triggeredPanelShow(int number);
    void triggeredPanelFeature(int number, QAction *sender, bool checked);

    void onProjectMenu();
    void onMaterialMenu(QAction *action);
    void onScreenModeMenu(QAction *action);
    void onSettingMenu(QAction *action);
    void onLanguageMenu(QAction *action);
    void onHelpMenu(QAction *action);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The window's own sheet, under all of its panels.
    static QString ownStyleSheet();
    void createMenuBar();
    // What the menus show beside their texts. A refresh that finds it as at the last
    // build, with no language change and no show by the program since, keeps the menus.
    struct MenuInputs
    {
        int language = -1;
        bool startPage = false;
        bool extendedDisplay = false;
        bool operator==(const MenuInputs &other) const
        {
            return language == other.language && startPage == other.startPage &&
                   extendedDisplay == other.extendedDisplay;
        }
    };
    MenuInputs currentMenuInputs() const;
    // Outputs, canvases, browser windows and the other top-level windows go.
    void closeEverything();
    void buildTitleWidget();
    void createToolBar();
    void createDockPanels();
    void initDockPanels();
    void placePanelsByDefault();
    void keepPanelsWhole();
    void focusProgramEditorPanel();
    void updatePanelFeatureMarks(int number);
    void updateOutputIcons(bool open);
    void createProgramPanels();
    void createOutputPanel();
    // The panels that exist take the open project; called wherever it is replaced.
    void handProjectToPanels();
    QMenu *buildMenu(int index, const QString &title);
    QIcon cachedIcon(const char *path);

    // The six panel widgets; null until their subsystems provide them.
    std::array<QWidget *, kPanelCount> panelWidgets{};
    std::array<DockWidgetPanel *, kPanelCount> panels{};
    std::array<PanelActions, kPanelCount> panelActions{};

    OutputPort *outputPort_ = nullptr;
    QPointer<ScreenManagement> screenManagementDialog;
    ProjectCommands *projectCommands_ = nullptr;
    EngineEvents *engineEvents_ = nullptr;
    QTimer *statusTimer = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *statusLabel = nullptr;
    StartPage *startPage = nullptr;
    QList<QAction *> toolBarActions;
    QFont appFont;

    QMenuBar *menuBar = nullptr;
    QPointer<QPushButton> maximizeButton;
    QPointer<QPushButton> lockButton;
    QPointer<QPushButton> closeButton;
    QPointer<QPushButton> logoButton;
    QPointer<QLabel> titleLabel;
    QPointer<QWidget> titleWidget;
    QString titleText_ = QStringLiteral("Velamor");

    QToolBar *standardToolBar = nullptr;
    bool projectDataReady = false;
    ZvMenu *recentProjectsMenu = nullptr;
    QRect savedGeometry;
    QAction *hoverShowAction = nullptr;
    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QAction *openOutputAction = nullptr;
    QAction *closeOutputAction = nullptr;
    QAction *outputManagementAction = nullptr;
    QAction *saveAction = nullptr;
    ZvMenu *viewMenu = nullptr;
    ZvMenu *projectMenu = nullptr;
    ZvMenu *materialMenu = nullptr;
    // The menus of the latest build; deleted at the next, since the menu bar does not own them.
    QList<QMenu *> builtMenus;
    // The window's icons by resource path, decoded once: the menus and the title row are
    // built anew at every refresh of the texts, the panels share one, and an icon made
    // from a file decodes it.
    QHash<QString, QIcon> decodedIcons;
    bool menusEnabled = false;
    MenuInputs builtMenuInputs;
    bool menusStale = true;
    bool inResize = false;
    bool closing = false;
};
