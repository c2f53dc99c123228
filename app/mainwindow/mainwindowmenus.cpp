// The title row and the menus of the main window, rebuilt whole when what they show changes.
#include "app/attributes/attributemanagement.h"
#include "app/common/lanstr.h"
#include "app/common/openfilelist.h"
#include "app/common/shellvalues.h"
#include "app/common/styletable.h"
#include "app/common/zvmenu.h"
#include "app/common/zvmessagebox.h"
#include "app/layout/outputmanagement.h"
#include "app/library/materialaddlist.h"
#include "app/library/medialibrarywidget.h"
#include "app/mainwindow/externaltoollauncher.h"
#include "app/mainwindow/mainwindow.h"
#include "app/project/projectcommands.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "app/programs/newproject.h"
#include "app/programs/programmanagementwidget.h"
#include "app/programs/projectpackaging.h"
#include "app/settings/globalsetting.h"
#include "app/mainwindow/startpage.h"
#include "zvrender/foundation/monitors.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTranslator>
#include <QWindow>

namespace {

constexpr int kTitleHeight = 34;

// The title row moves the frameless window and toggles maximised on a double click.
class TitleDragFilter : public QObject
{
public:
    TitleDragFilter(MainWindow *window, QObject *parent) : QObject(parent), m_window(window) {}

protected:
    // Returning true keeps the event from the watched widget; everything not handled here goes on
    // to the base class. The second press of a double click arrives as its own event type, so it
    // toggles the window instead of starting another move.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // windowHandle() is null until the window has a native window, and the move is asked
            // of that handle.
            if (mouse->button() == Qt::LeftButton && m_window->windowHandle()) {
                m_window->windowHandle()->startSystemMove();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_window->maximizeWindow();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned. The filter is a child of the widget it watches, which sits inside this window.
    MainWindow *m_window;
};

// The project menu's entries have the shape of the add list's.
using MenuEntry = MaterialAddEntry;

// An entry's position is its command number: addEntries stores it as action data and onProjectMenu
// switches on it. Moving or inserting a row means changing those cases, the test for 2 that
// attaches the recent list, and the count of 8 in buildMenu. A true in the last column puts a
// separator after the entry.
const MenuEntry kProjectEntries[] = {
    {"New", ":/resource/Menu/new_project_24.png", false},
    {"Open", ":/resource/Menu/open_24.png", false},
    {"Recent Projects", ":/resource/Menu/recent_open_24.png", false},
    {"Save", ":/resource/Menu/save_24.png", true},
    {"Save as", ":/resource/Menu/save_as_24.png", false},
    {"Pack up", ":/resource/Menu/pack_24.png", false},
    {"Close Project", ":/resource/Menu/close_24.png", true},
    {"Exit", ":/resource/Menu/exit_24.png", true},
};

// The position is the language index kept in uiLanguage and passed to catalogueFor. A new language
// also needs the loop limit of 4 in buildMenu and the upper bound of 3 in switchLanguage raised.
const char *const kLanguages[] = {"English", "Chinese", "Korean", "Vietnamese"};

} // namespace

// Can run again at any time to rebuild the menus. The old ones go through deleteLater, so a
// rebuild reached from a menu's own signal does not destroy that menu while its handler is still
// running.
void MainWindow::createMenuBar()
{
    // The menus of the previous build: the menu bar never owned them.
    for (QMenu *old : builtMenus) old->deleteLater();
    builtMenus.clear();
    // These point into the menus just given up. Clearing recentProjectsMenu also makes
    // rebuildRecentProjectsMenu create a new one instead of refilling a menu about to be deleted.
    projectMenu = materialMenu = viewMenu = nullptr;
    recentProjectsMenu = nullptr;

    // The positions are the indices buildMenu switches on. The View title holds place 2, so that
    // Screen mode stays 3 and Help stays 6.
    const QStringList titles = {lanStr("&Project"), lanStr("&Material"), lanStr("&View"), lanStr("&Screen mode"),
                                lanStr("&Setting"), lanStr("&Language"), lanStr("&Help")};
    // The bar itself is made once and kept through later builds; clear() below takes the old
    // menus' entries off it at once, before those menus are deleted.
    if (!menuBar) {
        menuBar = new QMenuBar(this);
        menuBar->setNativeMenuBar(false);
        menuBar->setObjectName(QStringLiteral("mainMenuBar"));
        menuBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        menuBar->setMinimumHeight(kTitleHeight);
        menuBar->setMaximumHeight(kTitleHeight);
    }
    menuBar->clear();
    menuBar->setFont(appFont);
    for (int index = 0; index < titles.size(); ++index) {
        // createDockPanels makes the View menu and adds it to the bar itself. The bar therefore
        // reads 0, 1, 3, 4, 5, 6, then View, then Appearance.
        if (index == 2) continue;
        QMenu *menu = buildMenu(index, titles.at(index));
        menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        menuBar->addMenu(menu);
    }
    // Needs menuBar to exist, since it appends to it, and builtMenus to be emptied already, since
    // it records the new View menu there.
    createDockPanels();
    auto *appearance = new ZvMenu(lanStr("&Appearance"));
    appearance->setObjectName(QStringLiteral("appearanceMenu"));
    builtMenus.append(appearance);
    addAutoSaveEntry(appearance);
    appearance->addSeparator();
    addStyleMenu(appearance);
    menuBar->addMenu(appearance);
    menuBar->setFont(appFont);
    // Comes last because it places the finished menu bar in the new title row.
    buildTitleWidget();
}

QMenu *MainWindow::buildMenu(int index, const QString &title)
{
    auto *menu = new ZvMenu(title);
    // The menu has no parent, so this list is what lets the next build find and delete it.
    builtMenus.append(menu);
    auto addEntries = [this, menu](const MenuEntry *entries, int count) {
        for (int i = 0; i < count; ++i) {
            QAction *action = menu->addPaddedAction(lanStr(entries[i].text));
            action->setIcon(cachedIcon(entries[i].icon));
            // The table position travels with the action; the slots read it back with
            // data().toInt().
            action->setData(i);
            if (entries[i].separatorAfter) menu->addSeparator();
        }
    };
    switch (index) {
    case 0: {
        projectMenu = menu;
        menu->setObjectName(QStringLiteral("projectMenu"));
        addEntries(kProjectEntries, 8);
        // Each action is connected by itself because onProjectMenu finds the action through
        // sender(). QMenu::triggered on this menu would also report entries of the recent projects
        // submenu, whose data are 0 to 5 and would be taken for project commands.
        for (QAction *action : menu->actions()) {
            if (action->isSeparator()) continue;
            action->setFont(appFont);
            // Number 2 is "Recent Projects". It opens a submenu, so onProjectMenu has no case for
            // it.
            if (action->data().toInt() == 2) {
                rebuildRecentProjectsMenu();
                action->setMenu(recentProjectsMenu);
            }
            connect(action, &QAction::triggered, this, &MainWindow::onProjectMenu);
        }
        break;
    }
    case 1:
        materialMenu = menu;
        menu->setObjectName(QStringLiteral("materialMenu"));
        addEntries(kMaterialAddList, kMaterialAddCount);
        connect(menu, &QMenu::triggered, this, &MainWindow::onMaterialMenu);
        break;
    case 3: {
        menu->setObjectName(QStringLiteral("screenModeMenu"));
        // Read once, when the menu is built; after that onScreenModeMenu moves the check mark.
        const bool extended = isDisplayExtendedMode();
        menu->addCheckableAction(lanStr("Replication mode"), !extended)->setData(0);
        menu->addCheckableAction(lanStr("Extended mode"), extended)->setData(1);
        connect(menu, &QMenu::triggered, this, &MainWindow::onScreenModeMenu);
        break;
    }
    case 4: {
        menu->setObjectName(QStringLiteral("settingMenu"));
        QAction *system = menu->addPaddedAction(lanStr("System setting"));
        system->setIcon(cachedIcon(":/resource/Menu/system_setting_24.png"));
        system->setData(0);
        QAction *online = menu->addPaddedAction(lanStr("Online setting"));
        online->setIcon(cachedIcon(":/resource/Menu/online_setting_24.png"));
        online->setData(1);
        online->setEnabled(false);
        connect(menu, &QMenu::triggered, this, &MainWindow::onSettingMenu);
        break;
    }
    case 5:
        menu->setObjectName(QStringLiteral("languageMenu"));
        for (int i = 0; i < 4; ++i) menu->addCheckableAction(lanStr(kLanguages[i]), i == uiLanguage)->setData(i);
        connect(menu, &QMenu::triggered, this, &MainWindow::onLanguageMenu);
        break;
    case 6:
        menu->setObjectName(QStringLiteral("helpMenu"));
        // Commands that start a program: an entry with a check box would read as a
        // setting that is off.
        menu->addPaddedAction(lanStr("Transcoding tool"))->setData(0);
        menu->addPaddedAction(lanStr("NDI official sending tool"))->setData(1);
        connect(menu, &QMenu::triggered, this, &MainWindow::onHelpMenu);
        break;
    default:
        break;
    }
    return menu;
}

// Refills the submenu in place when there is one, so the project menu's action keeps pointing at a
// valid menu. initZVShowData uses this to refresh the list after a project has been loaded.
void MainWindow::rebuildRecentProjectsMenu()
{
    if (!recentProjectsMenu) {
        recentProjectsMenu = new ZvMenu(lanStr("Recent Projects"));
        builtMenus.append(recentProjectsMenu);
    }
    recentProjectsMenu->clear();
    std::vector<RecentProjectRecord> records;
    loadRecentProjects(records);
    // Keeps the first six in the order loaded: nine records become six, while four stay four.
    if (records.size() > 6) records.resize(6);
    for (size_t i = 0; i < records.size(); ++i) {
        const QString path = QString::fromStdWString(records[i].path);
        QAction *action = recentProjectsMenu->addPaddedAction(path);
        action->setData(int(i));
        // The path is captured by value, so the entry opens the project it shows even if the
        // stored list has changed since.
        connect(action, &QAction::triggered, this, [this, path] { projectCommands_->openRecentProject(path); });
    }
}

// Makes a new title row and swaps it in. The old row lives until setMenuWidget near the end, which
// is why the menu bar must leave it first: as a child it would be deleted along with it.
void MainWindow::buildTitleWidget()
{
    // The menu bar outlives every title widget: take it out of the old one first.
    menuBar->setParent(this);
    for (QPushButton *button : {logoButton.data(), lockButton.data(), maximizeButton.data(), closeButton.data()})
        delete button;

    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("titleWidget"));
    title->resize(width(), kTitleHeight);
    title->setFixedHeight(kTitleHeight);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignVCenter);

    auto *left = new QHBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    logoButton = new QPushButton(title);
    logoButton->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:0px;}"));
    logoButton->setIcon(cachedIcon(":/resource/zvicon/zv_32.ico"));
    logoButton->setIconSize(QSize(32, 32));
    left->addWidget(logoButton);
    left->addWidget(menuBar, 10);

    auto *centre = new QHBoxLayout;
    // The two spacers share what the menus and buttons leave, so the name stays centred.
    centre->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    // The old label still exists here, so a project name already shown carries over to the new
    // row. titleText_ serves the first build, when there is no label.
    auto *label = new QLabel(titleLabel ? titleLabel->text() : titleText_, title);
    label->setObjectName(QStringLiteral("titleLabel"));
    titleLabel = label;
    centre->addWidget(label);
    centre->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));

    auto *right = new QHBoxLayout;
    auto makeButton = [this, title, right](const char *name, const char *icon) {
        auto *button = new QPushButton(title);
        button->setObjectName(QLatin1String(name));
        button->setIcon(cachedIcon(icon));
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(40, kTitleHeight);
        button->setStyleSheet(themeStyleSheet(QStringLiteral("QPushButtonMenu")));
        right->addWidget(button);
        return button;
    };
    lockButton = makeButton("lockButton", ":/resource/zvicon/lock_32.png");
    QPushButton *minimize = makeButton("minimizeButton", ":/resource/zvicon/windowmin_32.png");
    // The icon fits the window's state at the time of building: "normal" when already maximised,
    // "maximize" otherwise.
    maximizeButton = makeButton("maximizeButton", isMaximized() ? ":/resource/zvicon/normal_32.png"
                                                                : ":/resource/zvicon/maximize_32.png");
    closeButton = makeButton("closeButton", ":/resource/zvicon/windowclose_32.png");
    connect(lockButton, &QPushButton::clicked, this, &MainWindow::lockUI);
    connect(minimize, &QPushButton::clicked, this, &MainWindow::minimizeWindow);
    connect(maximizeButton, &QPushButton::clicked, this, &MainWindow::maximizeWindow);
    connect(closeButton, &QPushButton::clicked, this, &MainWindow::closeWindow);

    row->addLayout(left, 0);
    // Only the centre has a stretch factor, so it takes the width left over by the menus and the
    // buttons.
    row->addLayout(centre, 1);
    row->addLayout(right, 0);
    title->setStyleSheet(themeStyleSheet(QStringLiteral("TitleStyle")));
    // Each filter is a child of the widget it watches and goes with it when the row is replaced.
    title->installEventFilter(new TitleDragFilter(this, title));
    label->installEventFilter(new TitleDragFilter(this, label));
    // Replacing the menu widget deletes the previous title widget.
    setMenuWidget(title);
    titleWidget = title;
}

void MainWindow::onMaterialMenu(QAction *action)
{
    // The media library panel carries these commands; without it there is nothing to add to.
    mediaLibraryWidget *library = mediaLibrary();
    if (!library || !action) return;
    // The number is the entry's position in kMaterialAddList, as stored by addEntries.
    library->runMaterialMenuEntry(action->data().toInt());
}

void MainWindow::onScreenModeMenu(QAction *action)
{
    if (!action) return;
    // 0 is replication and 1 is extended, as set in buildMenu.
    SwitchDisplayMode(action->data().toInt());
    // sender() is the menu only while its signal is being delivered; a direct call leaves the
    // marks alone. Otherwise the chosen entry ends up checked and the others unchecked.
    if (QMenu *menu = qobject_cast<QMenu *>(sender()))
        for (QAction *entry : menu->actions()) setActionChecked(entry, entry == action);
}

void MainWindow::onSettingMenu(QAction *action)
{
    // "Online setting" stays disabled.
    if (!action || action->data().toInt() != 0) return;
    auto *dialog = new GlobalSetting(this);
    dialog->show();
    dialog->initData();
    dialog->updateStyle();
}

void MainWindow::onLanguageMenu(QAction *action)
{
    if (action) switchLanguage(qobject_cast<QMenu *>(sender()), action->data().toInt());
}

void MainWindow::onHelpMenu(QAction *action)
{
    if (action) launchExternalTool(action->data().toInt());
}

// Changes language in a fixed order: the old translator comes out, the index is stored, the new
// catalogue is loaded and, if that worked, installed. An index outside 0 to 3, or the one in use,
// changes nothing. menu may be null, in which case no marks are moved.
void MainWindow::switchLanguage(QMenu *menu, int index)
{
    if (index < 0 || index > 3 || uiLanguage == index) return;
    QCoreApplication::removeTranslator(appTranslator);
    // Stored before syncEngineLanguage and saveAppearance, neither of which is passed the index.
    // It stays changed even if the catalogue fails to load.
    uiLanguage = index;
    syncEngineLanguage();
    const bool loaded = appTranslator->load(catalogueFor(index));
    qDebug() << "LanguageManagement: loading" << catalogueFor(index) << loaded;
    // Installing makes Qt send a LanguageChange event. After a failed load the translator stays
    // out, and texts looked up through Qt fall back to their source strings.
    if (loaded) QCoreApplication::installTranslator(appTranslator);
    if (menu)
        for (QAction *entry : menu->actions())
            if (!entry->isSeparator()) setActionChecked(entry, entry->data().toInt() == index);
    // Kept at once: after a crash the watchdog restarts the program in this language.
    saveAppearance();
}

QString MainWindow::ownStyleSheet()
{
    // The selector matches by object name, so it has no effect unless updateStyle has named the
    // window mainWindow.
    return QStringLiteral("#mainWindow{border: none;}");
}

// Every part is tested first, because this also runs while the window is only partly built:
// initDockPanels calls it before the docks exist.
void MainWindow::updateStyle()
{
    setObjectName(QStringLiteral("mainWindow"));
    applyStyleSheet(this, ownStyleSheet());
    if (startPage) startPage->updateStyle();
    if (mediaLibraryWidget *library = mediaLibrary()) library->applyTheme();
    // Panel numbers start at 1 and the array at 0, hence the subtraction.
    if (auto *attributes = qobject_cast<AttributeManagement *>(panelWidgets[size_t(Attribute - 1)]))
        attributes->updateStyle();
    if (programEditorWidget *editor = programEditor()) editor->updateStyle();
    if (programManagementWidget *management = programManagement()) management->updateStyle();
    if (StstusWidget *progress = playProgress()) progress->updateStyle();
    if (OutputManagement *output = outputPanel()) output->updateStyle();
    if (titleWidget) applyStyleSheet(titleWidget, themeStyleSheet(QStringLiteral("TitleStyle")));
    for (QPushButton *button : {lockButton.data(), maximizeButton.data(), closeButton.data()})
        if (button) applyStyleSheet(button, themeStyleSheet(QStringLiteral("QPushButtonMenu")));
    applyStyleSheet(statusBar(), themeStyleSheet(QStringLiteral("QStatusBar")));
    // Follows the style changes because it measures the contents' minimum width, which depends on
    // fonts and margins. Panels without a dock or contents are skipped.
    keepPanelsWhole();
    if (menuBar) {
        // A std::function, so that the lambda can call itself through the captured reference. It
        // goes down the tree, for example from View to a panel's submenu; a menu that is not a
        // ZvMenu is left unstyled, but its submenus are still visited.
        std::function<void(QMenu *)> restyle = [&restyle](QMenu *menu) {
            if (auto *zv = qobject_cast<ZvMenu *>(menu)) zv->applyMenuStyle();
            for (QAction *action : menu->actions())
                if (action->menu()) restyle(action->menu());
        };
        for (QAction *entry : menuBar->actions())
            if (entry->menu()) restyle(entry->menu());
    }
}

void MainWindow::onProjectMenu()
{
    // Works because buildMenu connects the actions themselves. Called directly, there is no sender
    // and nothing happens.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) return;
    switch (action->data().toInt()) {
    case 0: {
        auto *dialog = new NewProject(this);
        // show() returns at once, so nothing has been created when this case ends; slot_newProject
        // continues when the dialog emits its signal.
        connect(dialog, &NewProject::NewProjectClose, this, &MainWindow::slot_newProject);
        dialog->show();
        break;
    }
    case 1: {
        const QStringList files = getOpenFileList({lanStr("File(*.zvproj *.vlprj)")}, true);
        // Both a cancelled dialog, with no files, and a choice of two or more end in the message;
        // exactly one file is opened.
        if (files.size() != 1) {
            ZvMessageBox::informationWithButtons(this, lanStr("tips"),
                                                 lanStr("Only one path can be selected or the selection path is empty!"),
                                                 lanStr("OK"));
            break;
        }
        openProject(files.first());
        break;
    }
    case 3:
        // "success!" only when the file was written.
        if (saveProject())
            ZvMessageBox::informationWithButtons(this, lanStr("tips"), lanStr("success!"), lanStr("OK"));
        else
            ZvMessageBox::critical(this, lanStr("Tips"), lanStr("The project could not be saved."));
        break;
    case 4: {
        // The same dialog as for a new project, with another title and another slot to receive the
        // result.
        auto *dialog = new NewProject(this);
        dialog->titleBar()->setTitle(lanStr("Save as Project"));
        connect(dialog, &NewProject::NewProjectClose, this, &MainWindow::slot_SaveAsProject);
        dialog->show();
        break;
    }
    case 5: {
        auto *dialog = new ProjectPackaging(getCurScheme(), this);
        connect(dialog, &ProjectPackaging::PackProjectClose, this, &MainWindow::slot_PackProjectProject);
        dialog->show();
        break;
    }
    case 6:
        projectCommands_->closeProject();
        break;
    case 7:
        // Goes through Qt's close event, so a handler for that event can still refuse to close the
        // window.
        close();
        break;
    default:
        break;
    }
}
