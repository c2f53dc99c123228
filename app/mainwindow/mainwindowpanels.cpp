// The six dock panels, their default layout and the View menu.
#include "app/attributes/attributemanagement.h"
#include "app/canvas/loadingui.h"
#include "app/common/lanstr.h"
#include "app/common/zvmenu.h"
#include "app/editors/elementeditors.h"
#include "app/layout/outputmanagement.h"
#include "app/library/medialibrarywidget.h"
#include "app/mainwindow/docklayout.h"
#include "app/mainwindow/engineevents.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/startpage.h"
#include "app/output/outputport.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "app/programs/programmanagementwidget.h"
#include "app/webview/webviewmanager.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/project/zvscheme.h"

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace {

const char *const kPanelTitles[] = {"Program editor", "Playback progress", "Attribute",
                                    "Program management", "Media library", "Output"};

struct Placement
{
    int number;
    ads::DockWidgetArea area;
    int target; // panel number, 0 for the main window
    int minWidth;
    int minHeight;
};

// In creation order; each panel is placed beside one made before it.
const Placement kPlacements[] = {
    {MainWindow::ProgramEditor, ads::LeftDockWidgetArea, 0, 240, 240},
    {MainWindow::Output, ads::RightDockWidgetArea, 0, 240, 240},
    {MainWindow::Attribute, ads::BottomDockWidgetArea, MainWindow::Output, 434, 240},
    {MainWindow::PlayProgress, ads::BottomDockWidgetArea, MainWindow::Attribute, 240, 240},
    {MainWindow::ProgramManagement, ads::BottomDockWidgetArea, MainWindow::ProgramEditor, 240, 240},
    // Along the whole left edge: beside the editor alone it would leave program
    // management under it, not beside it.
    {MainWindow::MediaLibrary, ads::LeftDockWidgetArea, 0, 240, 240},
};

} // namespace

void MainWindow::createDockPanels()
{
    // The actions of the previous build go with it.
    for (PanelActions &actions : panelActions) {
        for (QAction *action : {actions.floatAction, actions.dockAction, actions.autoHideAction, actions.hideAction,
                                actions.showAction, actions.floatableAction, actions.menuButtonAction,
                                actions.hideableAction, actions.closableAction, actions.noCaptionAction})
            delete action;
        actions = PanelActions();
    }
    delete hoverShowAction;

    using F = DockWidgetPanel::DockPanelFeature;
    for (int n = 1; n <= kPanelCount; ++n) {
        PanelActions &a = panelActions[size_t(n - 1)];
        auto feature = [this, n](const char *text, F which) {
            auto *action = new QAction(lanStr(text), this);
            action->setCheckable(true);
            action->setData(int(which));
            connect(action, &QAction::triggered, this,
                    [this, n, action](bool checked) { triggeredPanelFeature(n, action, checked); });
            return action;
        };
        a.floatableAction = feature("DockPanelFloatable", F::DockPanelFloatable);
        a.menuButtonAction = feature("DockPanelMenuButton", F::DockPanelMenuButton);
        a.hideableAction = feature("DockPanelHideable", F::DockPanelHideable);
        a.closableAction = feature("DockPanelClosable", F::DockPanelClosable);
        a.noCaptionAction = feature("DockPanelNoCaption", F::DockPanelNoCaption);
    }

    viewMenu = new ZvMenu(lanStr("&View"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    builtMenus.append(viewMenu);
    QList<ZvMenu *> submenus;
    for (int n = 1; n <= kPanelCount; ++n) {
        auto *sub = new ZvMenu(lanStr(kPanelTitles[n - 1]), viewMenu);
        viewMenu->addMenuEntry(sub);
        submenus.append(sub);
    }
    viewMenu->addSeparator();
    if (isStartPageShown()) viewMenu->addSeparator();
    connect(viewMenu, &QMenu::aboutToShow, this, &MainWindow::enableActions);

    for (int n = 1; n <= kPanelCount; ++n) {
        PanelActions &a = panelActions[size_t(n - 1)];
        auto state = [this](const char *text, std::function<void()> slot) {
            auto *action = new QAction(lanStr(text), this);
            connect(action, &QAction::triggered, this, std::move(slot));
            return action;
        };
        a.floatAction = state("float", [this, n] { triggeredPanelFloat(n); });
        a.dockAction = state("dock", [this, n] { triggeredPanelDock(n); });
        a.autoHideAction = state("auto hide", [this, n] { triggeredPanelAutoHide(n); });
        a.hideAction = state("hide", [this, n] { triggeredPanelHide(n); });
        a.showAction = state("show", [this, n] { triggeredPanelShow(n); });
        ZvMenu *sub = submenus.at(n - 1);
        for (QAction *action : {a.floatAction, a.dockAction, a.autoHideAction, a.hideAction, a.showAction})
            sub->addExistingCheckableAction(action, false);
        sub->addSeparator();
        for (QAction *action : {a.floatableAction, a.menuButtonAction, a.hideableAction, a.closableAction})
            sub->addExistingAction(action);
        sub->addSeparator();
        sub->addExistingAction(a.noCaptionAction);
    }
    QAction *restore = viewMenu->addCheckableAction(lanStr("Restore layout"), false);
    restore->setObjectName(QStringLiteral("restoreLayoutAction"));
    connect(restore, &QAction::triggered, this, &MainWindow::RecoveryLayout);

    hoverShowAction = new QAction(tr("DockPanelHoverShow"), this);
    hoverShowAction->setCheckable(true);
    connect(hoverShowAction, &QAction::triggered, this, &MainWindow::triggeredPanelHoverShow);

    menuBar->addMenu(viewMenu);
    focusProgramEditorPanel();
}

void MainWindow::initZVShowData()
{
    WriteDebugLog("initZVShowData begin");
    handProjectToPanels();
    if (projectDataReady) {
        reloadProjectView();
        return;
    }
    projectDataReady = true;
    for (QMenu *menu : {static_cast<QMenu *>(viewMenu), static_cast<QMenu *>(projectMenu),
                        static_cast<QMenu *>(materialMenu)})
        if (menu) menu->setEnabled(true);
    for (QAction *action : {outputManagementAction, openOutputAction, closeOutputAction, saveAction, newAction,
                            openAction})
        if (action) action->setEnabled(true);
    menusEnabled = true;

    bool missing = false;
    for (DockWidgetPanel *p : panels) missing = missing || !p;
    if (missing) initDockPanels();

    if (const auto scheme = getCurScheme(); scheme && titleLabel)
        titleLabel->setText(QString::fromStdWString(scheme->getName()));
    rebuildRecentProjectsMenu();
    hideLoadingWindow();
}

void MainWindow::handProjectToPanels()
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    outputPort()->setScheme(scheme);
    if (mediaLibraryWidget *library = mediaLibrary()) library->setScheme(scheme);
    if (programEditorWidget *editor = programEditor()) editor->setScheme(scheme);
    if (programManagementWidget *management = programManagement()) management->setScheme(scheme);
    if (StstusWidget *progress = playProgress()) progress->setScheme(scheme);
    if (auto *attributes = qobject_cast<AttributeManagement *>(panelWidgets[size_t(Attribute - 1)]))
        attributes->setScheme(scheme);
    if (OutputManagement *output = outputPanel()) output->setScheme(scheme);
}

void MainWindow::initDockPanels()
{
    if (!panelWidgets[size_t(MediaLibrary - 1)]) {
        auto *library = new mediaLibraryWidget;
        library->setScheme(getCurScheme());
        panelWidgets[size_t(MediaLibrary - 1)] = library;
    }
    if (!panelWidgets[size_t(Attribute - 1)]) {
        auto *attributes = AttributeManagement::makeDockPanel();
        connect(mediaLibrary(), &mediaLibraryWidget::changeAtrributeZoneName, attributes,
                &AttributeManagement::UpdateZoneName);
        connect(engineEvents(), &EngineEvents::zoneSignal, attributes, &AttributeManagement::dispatchZoneSignal);
        connect(engineEvents(), &EngineEvents::scenceSignal, attributes, &AttributeManagement::dispatchScenceSignal);
        connect(this, &MainWindow::projectAboutToChange, attributes, &AttributeManagement::hideAttributes);
        attributes->setScheme(getCurScheme());
        panelWidgets[size_t(Attribute - 1)] = attributes;
    }
    ElementEditors::install();
    createProgramPanels();
    createOutputPanel();
    updateStyle();
    showStartPage(false);
    for (int n = 1; n <= kPanelCount; ++n) {
        if (panels[size_t(n - 1)]) continue;
        auto *p = new DockWidgetPanel(lanStr(kPanelTitles[n - 1]));
        p->setObjectName(QStringLiteral("_qtn_widget_panel_id_%1").arg(n));
        p->setIcon(cachedIcon(":/res/resource_view.ico"));
        connect(p, &DockWidgetPanel::panelFeaturesChanged, this, [this, n](DockWidgetPanel::DockPanelFeatures f) {
            if (n == ProgramEditor) updateFeaturesActions(f);
        });
        panels[size_t(n - 1)] = p;
    }
    if (DockWidgetPanel *editor = panel(ProgramEditor))
        editor->setStyleSheet(QStringLiteral("#_qtn_widget_panel_id_1{border:none !important;}"));
    placePanelsByDefault();
    // The contents go in once the docks stand: every move of a dock re-applies the style
    // sheets to all it holds, and the panels' widgets are most of the window.
    for (int n = 1; n <= kPanelCount; ++n) {
        DockWidgetPanel *p = panel(n);
        if (p->widget()) continue;
        // Each subsystem's panel widget goes in here; until one exists the frame stays empty.
        QWidget *content = panelWidgets[size_t(n - 1)];
        if (!content) {
            auto *frame = new QFrame;
            frame->setObjectName(QStringLiteral("emptyPanelFrame"));
            content = frame;
        }
        p->setWidget(content, ads::CDockWidget::ForceNoScrollArea);
        // Shown now, as a dock shown with its contents would have shown them, not later
        // from the layout's queue: the canvases and the library start on being visible.
        // The Output panel is hidden only until it has its dock: hidden there, the dock
        // stayed empty, without its preview and its buttons.
        if (n == Output || !(content->isHidden() && content->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            content->show();
    }
    for (int n = 1; n <= kPanelCount; ++n) {
        DockWidgetPanel *p = panel(n);
        p->setPanelFeatures(p->panelFeatures() | DockWidgetPanel::DockPanelNoCaption);
        setActionChecked(panelActions[size_t(n - 1)].noCaptionAction, true);
    }
    connect(dockPanelManager(), &ads::CDockManager::focusedDockWidgetChanged, this,
            [this](ads::CDockWidget *old, ads::CDockWidget *now) {
                if (auto *p = qobject_cast<DockWidgetPanel *>(old)) deactivationPanel(p);
                if (auto *p = qobject_cast<DockWidgetPanel *>(now)) activationPanel(p);
            });
    focusProgramEditorPanel();
    keepPanelsWhole();
    if (mediaLibraryWidget *library = mediaLibrary()) {
        connect(library, &mediaLibraryWidget::get_location, engineEvents(), &EngineEvents::GetLocation,
                Qt::UniqueConnection);
        // A web page that changes its element (title, size) shows it in the element's row.
        connect(&WebViewManager::getInstance(), &WebViewManager::webviewChanged, library,
                &mediaLibraryWidget::on_update_text_show, Qt::UniqueConnection);
        library->retranslateTexts();
        library->reloadLibrary();
    }
}

mediaLibraryWidget *MainWindow::mediaLibrary() const
{
    return qobject_cast<mediaLibraryWidget *>(panelWidgets[size_t(MediaLibrary - 1)]);
}

void MainWindow::placePanelsByDefault()
{
    ads::CDockManager *manager = dockPanelManager();
    int h = height() - (titleWidget ? titleWidget->height() : 34) - (standardToolBar ? standardToolBar->height() : 36);
    const DockLayoutSizes sizes = defaultDockLayoutSizes(width(), h);
    std::array<ads::CDockAreaWidget *, kPanelCount> areas{};
    for (const Placement &place : kPlacements) {
        DockWidgetPanel *p = panel(place.number);
        const bool wide = place.number == ProgramEditor || place.number == ProgramManagement;
        const bool tall = place.number == ProgramEditor;
        if (QWidget *content = p->widget())
            content->resize(wide ? sizes.wide : sizes.narrow, tall ? sizes.tall : sizes.shortH);
        p->setMinimumSize(place.minWidth, place.minHeight);
        ads::CDockAreaWidget *target = place.target ? areas[size_t(place.target - 1)] : nullptr;
        areas[size_t(place.number - 1)] = manager->addDockWidget(place.area, p, target);
        p->toggleView(true);
    }
    // The splitters share the space in the table's proportions.
    if (areas[MediaLibrary - 1]) manager->setSplitterSizes(areas[MediaLibrary - 1], {sizes.narrow, sizes.wide, sizes.narrow});
    if (areas[ProgramEditor - 1]) manager->setSplitterSizes(areas[ProgramEditor - 1], {sizes.tall, sizes.shortH});
    if (areas[Output - 1]) manager->setSplitterSizes(areas[Output - 1], {sizes.shortH, sizes.shortH, sizes.shortH});
    for (DockWidgetPanel *p : panels)
        if (p) p->applyCaption();
    // The areas are new each time the layout is laid out again: they need their widths anew.
    keepPanelsWhole();
}

void MainWindow::keepPanelsWhole()
{
    // The docking library takes an area's least size from its docks when they are added,
    // before their contents are in. Each area is given the width its contents need in the
    // language and theme in use (the library its tabs, the attribute dock its tables), so
    // that a narrow column never cuts a panel's texts at its edge.
    for (DockWidgetPanel *p : panels) {
        if (!p || !p->widget() || !p->dockAreaWidget()) continue;
        p->widget()->ensurePolished();
        p->dockAreaWidget()->setMinimumWidth(std::max(p->minimumWidth(), p->widget()->minimumSizeHint().width()));
    }
}

void MainWindow::RecoveryLayout()
{
    if (!panel(ProgramEditor)) return;
    ads::CDockManager *manager = dockPanelManager();
    for (DockWidgetPanel *p : panels) manager->removeDockWidget(p);
    placePanelsByDefault();
}

void MainWindow::focusProgramEditorPanel()
{
    if (DockWidgetPanel *editor = panel(ProgramEditor)) editor->setFocus(Qt::OtherFocusReason);
    for (int n = 1; n <= kPanelCount; ++n) updatePanelFeatureMarks(n);
}

void MainWindow::updatePanelFeatureMarks(int number)
{
    DockWidgetPanel *p = panel(number);
    const PanelActions &a = panelActions[size_t(number - 1)];
    if (!p || !a.floatableAction) return;
    const auto f = p->panelFeatures();
    setActionChecked(a.floatableAction, f & DockWidgetPanel::DockPanelFloatable);
    setActionChecked(a.closableAction, f & DockWidgetPanel::DockPanelClosable);
    setActionChecked(a.hideableAction, f & DockWidgetPanel::DockPanelHideable);
    setActionChecked(a.menuButtonAction, f & DockWidgetPanel::DockPanelMenuButton);
    setActionChecked(a.noCaptionAction, f & DockWidgetPanel::DockPanelNoCaption);
}

void MainWindow::updateFeaturesActions(DockWidgetPanel::DockPanelFeatures)
{
    updatePanelFeatureMarks(ProgramEditor);
}

void MainWindow::activationPanel(DockWidgetPanel *) {}
void MainWindow::deactivationPanel(DockWidgetPanel *) {}

void MainWindow::triggeredPanelFloat(int number)
{
    if (DockWidgetPanel *p = panel(number); p && !p->isFloat() && !p->isClosed()) p->setFloating();
}

void MainWindow::triggeredPanelDock(int number)
{
    DockWidgetPanel *p = panel(number);
    if (!p || !p->isFloat()) return;
    // The docking library has no "dock back". While every other panel stands where the
    // default layout has it, that layout is laid again, which puts this one back in its
    // place at its size; added on its default side alone, the editor became a narrow
    // column at the far left.
    bool othersInPlace = true;
    for (DockWidgetPanel *other : panels)
        if (other && other != p && (other->isFloat() || other->isClosed())) othersInPlace = false;
    if (othersInPlace) {
        RecoveryLayout();
        return;
    }
    const Placement *place = nullptr;
    for (const Placement &candidate : kPlacements)
        if (candidate.number == number) place = &candidate;
    ads::CDockManager *manager = dockPanelManager();
    manager->removeDockWidget(p);
    DockWidgetPanel *target = place->target ? panel(place->target) : nullptr;
    ads::CDockAreaWidget *area = target && !target->isFloat() && !target->isClosed() ? target->dockAreaWidget() : nullptr;
    manager->addDockWidget(place->area, p, area);
    p->toggleView(true);
    p->applyCaption();
}

void MainWindow::triggeredPanelAutoHide(int)
{
    // The docking library has no auto-hide side bars: the entry stays disabled.
}

void MainWindow::triggeredPanelHide(int number)
{
    if (DockWidgetPanel *p = panel(number); p && !p->isClosed()) p->toggleView(false);
}

void MainWindow::triggeredPanelShow(int number)
{
    if (DockWidgetPanel *p = panel(number); p && p->isClosed()) {
        p->toggleView(true);
        p->setAsCurrentTab();
        p->raise();
    }
}

void MainWindow::triggeredPanelFeature(int number, QAction *action, bool checked)
{
    if (!action) return;
    setActionChecked(action, checked);
    DockWidgetPanel *p = panel(number);
    if (!p) return;
    auto features = p->panelFeatures();
    const auto which = DockWidgetPanel::DockPanelFeature(action->data().toInt());
    features.setFlag(which, checked);
    p->setPanelFeatures(features);
}

void MainWindow::triggeredPanelHoverShow(bool on)
{
    // Hover-show belongs to auto-hidden panels, which the docking library lacks.
    if (hoverShowAction) hoverShowAction->setChecked(on);
}

void MainWindow::enableActions()
{
    for (int n = 1; n <= kPanelCount; ++n) {
        const PanelActions &a = panelActions[size_t(n - 1)];
        DockWidgetPanel *p = panel(n);
        if (!p) {
            for (QAction *action : {a.floatAction, a.dockAction, a.autoHideAction, a.hideAction, a.showAction})
                action->setEnabled(false);
            continue;
        }
        const auto f = p->panelFeatures();
        const bool closed = p->isClosed();
        const bool docked = !p->isFloat() && !p->isAutoHide();
        a.floatAction->setEnabled(docked && !closed && (f & DockWidgetPanel::DockPanelFloatable));
        a.dockAction->setEnabled((p->isFloat() || p->isAutoHide()) && !closed);
        // Always off: there is no auto-hide in the docking library.
        a.autoHideAction->setEnabled(false);
        a.hideAction->setEnabled(!closed && (f & DockWidgetPanel::DockPanelClosable));
        a.showAction->setEnabled(closed && (f & DockWidgetPanel::DockPanelClosable));
    }
}

void MainWindow::enableFeatures()
{
    if (hoverShowAction) setActionChecked(hoverShowAction, false);
}

void MainWindow::draggingFrameActions(bool)
{
    // The docking library's drag options are fixed when its first manager is made.
}

void MainWindow::showCentralWidget(bool on)
{
    showStartPage(on);
}
