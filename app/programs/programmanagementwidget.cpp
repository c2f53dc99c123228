/*
 * Shows a project's programs as tiles, one list per group, under a paged row of group buttons. The
 * project is held weakly and asked on each use; after setScheme, loadProgramGroups must run to
 * drop the old lists and open the first group. showGroup builds a group's list on its first
 * showing and keeps it in a map, so an existing group may have no list yet. Row 0 of every list is
 * the tile that creates programs, real programs start at row 1, and their rows are found by guid.
 */
#include "app/programs/programmanagementwidget.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/appsettings.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvmenu.h"
#include "app/programs/fbaselistwidget.h"
#include "app/programs/groupbutton.h"
#include "app/programs/nullprogramlist.h"
#include "app/programs/programlist.h"
#include "app/programs/programsresources.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

// The sizes keep one shape, 9 to 8: mode 1 is three quarters of mode 0, and mode 2 is three
// fifths. A value outside 0 to 2 gets the smallest size.
QSize programManagementWidget::tileSize(int mode)
{
    switch (mode) {
    case 0: return QSize(180, 160);
    case 1: return QSize(135, 120);
    default: return QSize(108, 96);
    }
}

programManagementWidget::programManagementWidget(QWidget *parent)
    : QWidget(parent), m_sink(&ZoneCommandSink::commandClient())
{
    // The resources are registered before buildForm, which loads icons from them. translateUi
    // comes after it, because it writes to a button made there.
    initProgramsResources();
    setFocusPolicy(Qt::WheelFocus);
    setAcceptDrops(true);
    buildForm();
    translateUi();
    groupBox->setStyleSheet(QStringLiteral("QGroupBox { padding: 0px; }"));
    const auto settings = createAppSettings();
    // A stored mode outside the range is pulled back, so 7 becomes 2; relayoutList and the ticks
    // in the zoom menu count on 0 to 2. No list exists yet, so the tiles built later pick up both
    // settings.
    m_iconMode = std::clamp(settings->value(QStringLiteral("ScenceIconMode"), 1).toInt(), 0, 2);
    m_showNumber = settings->value(QStringLiteral("ShowProgramNumber"), true).toBool();
}

programManagementWidget::~programManagementWidget()
{
    // The two display settings are written here and nowhere else in the panel, so changes made in
    // the menus last for the session and are stored when the panel is destroyed.
    const auto settings = createAppSettings();
    settings->setValue(QStringLiteral("ScenceIconMode"), m_iconMode);
    settings->setValue(QStringLiteral("ShowProgramNumber"), m_showNumber);
}

void programManagementWidget::setCommandSink(ZoneCommandSink &sink)
{
    // Kept as a pointer and not owned, so the sink must outlive its use here. Lists built later
    // receive it in showGroup.
    m_sink = &sink;
    for (FBaseListWidget *list : m_groupLists)
        if (list) list->setCommandSink(&sink);
}

void programManagementWidget::setScheme(const std::shared_ptr<ZvScheme> &scheme)
{
    // Hands over the project without rebuilding anything: buttons and tiles still show the
    // previous one until loadProgramGroups runs.
    m_scheme = scheme;
    for (FBaseListWidget *list : m_groupLists)
        if (list) list->setScheme(scheme);
}

void programManagementWidget::buildForm()
{
    setObjectName(QStringLiteral("programManagementWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1080, 556);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setMinimumSize(300, 200);
    groupBox->setMaximumSize(4000, 4000);
    outer->addWidget(groupBox);
    auto *inner = new QVBoxLayout(groupBox);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->setContentsMargins(0, 0, 0, 0);
    m_insert = new QPushButton(groupBox);
    m_insert->setObjectName(QStringLiteral("pbtn_insert"));
    m_insert->setFixedHeight(30);
    m_insert->setIcon(QIcon(QStringLiteral(":/resource/ProgramManagement/insertGroup.png")));
    m_insert->setIconSize(QSize(24, 24));
    top->addWidget(m_insert);
    m_groupRow = new QListWidget(groupBox);
    m_groupRow->setObjectName(QStringLiteral("listWidget_group"));
    m_groupRow->setMinimumSize(240, 30);
    m_groupRow->setMaximumSize(900, 30);
    m_groupRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupRow->setContextMenuPolicy(Qt::CustomContextMenu);
    top->addWidget(m_groupRow, 1);
    top->addSpacerItem(new QSpacerItem(40, 30, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Makes the buttons at the right end of the group row alike; a null icon leaves the button
    // without one.
    auto pageButton = [this](const char *name, const char *icon) {
        auto *b = new QPushButton(groupBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedHeight(30);
        if (icon) b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        return b;
    };
    // Despite the names, m_forth leads to the previous page and m_back to the next one.
    m_forth = pageButton("pbtn_forth", ":/resource/PainterProgressbar/forth.png");
    m_back = pageButton("pbtn_back", ":/resource/PainterProgressbar/rightJiaoBiaoBlue.png");
    m_schedule = pageButton("pbtn_programSchedual", nullptr);
    m_schedule->setCheckable(true);
    m_settings = pageButton("pbtn_settings", nullptr);
    m_settings->setText(QStringLiteral("≡"));
    m_settings->setMinimumSize(20, 30);
    m_settings->setMaximumWidth(30);
    for (QPushButton *b : {m_forth, m_back, m_schedule, m_settings}) top->addWidget(b);
    // All four start hidden. showGroupPage brings back the two page buttons once the groups need
    // more than one page.
    m_schedule->hide();
    m_settings->hide();
    m_forth->hide();
    m_back->hide();
    inner->addLayout(top);
    // Holds the list of the current group; showGroup swaps the list inside it.
    m_listArea = new QHBoxLayout;
    m_listArea->setObjectName(QStringLiteral("horizontalLayout_2"));
    inner->addLayout(m_listArea, 1);

    connect(m_insert, &QPushButton::clicked, this, &programManagementWidget::on_pbtn_insert_clicked);
    connect(m_forth, &QPushButton::clicked, this, &programManagementWidget::on_pbtn_forth_clicked);
    connect(m_back, &QPushButton::clicked, this, &programManagementWidget::on_pbtn_back_clicked);
    connect(m_settings, &QPushButton::clicked, this, &programManagementWidget::on_pbtn_settings_clicked);
    connect(m_groupRow, &QListWidget::itemClicked, this, &programManagementWidget::on_listWidget_group_itemClicked);
    connect(m_groupRow, &QListWidget::customContextMenuRequested, this,
            &programManagementWidget::on_listWidget_group_customContextMenuRequested);
}

FBaseListWidget *programManagementWidget::currentList() const
{
    return m_currentList.data();
}

FBaseListWidget *programManagementWidget::groupList(const QString &name) const
{
    // Null for a group that was never shown, because lists are built on first showing.
    return m_groupLists.value(name, nullptr);
}

void programManagementWidget::dropList(const QString &name)
{
    FBaseListWidget *list = m_groupLists.take(name);
    if (!list) return;
    // Cleared before the list is emptied: clear() can change the selection, and onSelectdChanged
    // then finds no current list and returns instead of walking one that is being taken apart.
    if (list == m_currentList) m_currentList = nullptr;
    list->hide();
    list->clear();
    // Deleted from the event loop, so a signal of this list that is still being handled does not
    // lose its sender.
    list->deleteLater();
}

void programManagementWidget::loadProgramGroups()
{
    m_insert->setStyleSheet(QStringLiteral("border: none; border-style: solid; border-color: transparent;"));
    m_groupRow->setStyleSheet(styleSheetFor(currentStyleName(), QStringLiteral("listWidget_group")));
    m_groupRow->clear();
    // Without this, showGroup would return at once when the new project's first group has the same
    // name as the group shown before. Page 0 is likewise no real page, so it matches none.
    m_currentGroup.clear();
    m_currentPage = 0;
    m_groupRow->setViewMode(QListView::ListMode);
    m_groupRow->setFlow(QListView::LeftToRight);
    m_groupRow->setWrapping(false);
    m_groupRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupRow->setSpacing(3);
    // The old lists go: their tiles hold programs of the previous project.
    for (const QString &name : m_groupLists.keys()) dropList(name);
    // Without a project the panel stays empty, with neither buttons nor lists.
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    std::list<std::wstring> names;
    scheme->getScenceGroupNames(names);
    if (!names.empty()) showGroup(QString::fromStdWString(names.front()), true);
}

// Makes a group current: finds or builds its list, puts it in the layout, then turns to the page
// with its button. The force flag only reaches showGroupPage; it does not get past the early
// return for the group already shown.
void programManagementWidget::showGroup(const QString &name, bool force)
{
    if (name == m_currentGroup) return;
    m_currentGroup = name;
    const auto scheme = m_scheme.lock();
    FBaseListWidget *list = m_groupLists.value(name, nullptr);
    if (!list) {
        list = new FBaseListWidget(groupBox);
        list->setObjectName(QStringLiteral("listWidget_program"));
        list->setCommandSink(m_sink);
        list->setScheme(m_scheme.lock());
        // Passed as a callback, so the list gets the name valid at the time of asking, also after
        // slot_RenameGroup has changed it.
        list->setGroupName([this] { return m_currentGroup; });
        // Lets the list ask for a fresh tile in place of an old one. Program, number and play
        // state are carried over from the old tile; with no old tile the new one starts without a
        // program.
        list->setTileFactory([this, list](ProgramList *old) {
            ProgramList *tile = makeTile(old ? old->program() : nullptr, list);
            if (old) {
                tile->setNumberText(old->numberText());
                tile->playState = old->playState;
                tile->applyPlayState();
            }
            return tile;
        });
        connect(list, &FBaseListWidget::itemDropped, this, &programManagementWidget::updateScenceNumbers);
        connect(list, &QListWidget::itemSelectionChanged, this, &programManagementWidget::onSelectdChanged);
        connect(list, &QListWidget::customContextMenuRequested, this,
                &programManagementWidget::on_listWidget_program_customContextMenuRequested);
        connect(list, &QListWidget::itemDoubleClicked, this,
                &programManagementWidget::on_listWidget_program_itemDoubleClicked);
        connect(list, &QListWidget::itemClicked, this, &programManagementWidget::on_listWidget_program_itemClicked);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setViewMode(QListView::ListMode);
        list->setFlow(QListView::LeftToRight);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setSpacing(0);
        applyProgramListStyle(list);
        auto *first = new QListWidgetItem;
        first->setSizeHint(tileSize(m_iconMode));
        // The creating tile must stay at row 0, since every loop over programs starts at row 1, so
        // it cannot be dragged.
        first->setFlags(first->flags() & ~Qt::ItemIsDragEnabled);
        list->addItem(first);
        auto *empty = new NullProgramList;
        connect(empty->button(), &QPushButton::clicked, this, &programManagementWidget::createProgram);
        list->setItemWidget(first, empty);
        // The row of each tile follows the project's order, shifted by one because of the creating
        // tile: the first program gets row 1 and number 1.
        if (scheme)
            for (const auto &program : scheme->getScenceGroup(name.toStdWString())) insertProgramTile(program, list, -1);
        m_groupLists.insert(name, list);
    }
    if (m_currentList && m_currentList != list) m_currentList->hide();
    // Deleting a layout item does not delete its widget. The old list is just hidden and stays in
    // m_groupLists with its tiles for the next time.
    while (QLayoutItem *item = m_listArea->takeAt(0)) {
        if (item->widget()) item->widget()->hide();
        delete item;
    }
    m_currentList = list;
    m_listArea->addWidget(list, 1);

    int index = 0;
    if (scheme) {
        std::list<std::wstring> names;
        scheme->getScenceGroupNames(names);
        const auto found = std::find(names.begin(), names.end(), name.toStdWString());
        index = found == names.end() ? 0 : int(std::distance(names.begin(), found));
    }
    // The inverse of the page ranges in showGroupPage. Were a page to hold 5 groups, index 5 gives
    // (4 + 5) / 5 = 1 and index 6 gives (4 + 6) / 5 = 2; index 0 gives 0, which max() lifts to 1.
    showGroupPage(std::max(1, (kGroupsPerPage - 1 + index) / kGroupsPerPage), force);
    relayoutList(list);
    list->show();
}

void programManagementWidget::relayoutList(FBaseListWidget *list)
{
    if (!list || list->count() == 0) return;
    // Setting a size hint equal to the old one is no change and triggers nothing, so another size
    // is set first. (mode + 1) % 3 differs from the mode in all three cases: 0 to 1, 1 to 2, 2 to
    // 0.
    list->item(0)->setSizeHint(tileSize((m_iconMode + 1) % 3));
    list->item(0)->setSizeHint(tileSize(m_iconMode));
    list->doItemsLayout();
}

void programManagementWidget::showGroupPage(int page, bool force)
{
    const auto scheme = m_scheme.lock();
    std::list<std::wstring> names;
    if (scheme) scheme->getScenceGroupNames(names);
    const int n = int(names.size());
    // The first group is on every page and does not count, so the pages are shared by n - 1
    // groups, rounded up. Were a page to hold 5, then 7 groups give (7 + 3) / 5 = 2 pages. max()
    // keeps one page for a single group or none.
    m_pageCount = std::max(1, (n + kGroupsPerPage - 2) / kGroupsPerPage);
    if (page < 1 || page > m_pageCount) return;
    // With force the row is rebuilt even on the same page, which a new or deleted group needs.
    if (!force && page == m_currentPage) return;
    m_groupRow->clear();
    int index = 0;
    for (const std::wstring &wide : names) {
        // Index 0 always passes. The others fall into ranges that start at 1: with 5 to a page,
        // page 1 takes indexes 1 to 5 and page 2 takes 6 to 10.
        const bool onPage = index == 0 || (index >= kGroupsPerPage * (page - 1) + 1 && index <= kGroupsPerPage * page);
        ++index;
        if (!onPage) continue;
        const QString name = QString::fromStdWString(wide);
        const int row = addGroupButton(name);
        // The current group may be on another page; then no button is highlighted.
        if (name == m_currentGroup) {
            m_groupRow->clearSelection();
            m_groupRow->setCurrentRow(row);
        }
    }
    m_groupRow->viewport()->update();
    m_currentPage = page;
    if (m_pageCount > 1) {
        m_forth->show();
        m_back->show();
        m_forth->setEnabled(page > 1);
        m_back->setEnabled(page < m_pageCount);
    } else {
        m_forth->hide();
        m_back->hide();
    }
}

int programManagementWidget::addGroupButton(const QString &name)
{
    auto *button = new GroupButton;
    button->resize(80, 30);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(80, 30));
    m_groupRow->addItem(item);
    m_groupRow->setItemWidget(item, button);
    button->updateStyle();
    // The name must be set before the refresh, which finds the button by it. The refresh then
    // writes the label with the program count and fits the item's width, so the 80 set above is
    // only a start value.
    button->setGroupName(name);
    refreshGroupButtonByName(name);
    connect(button, &GroupButton::RenameFinished, this, &programManagementWidget::slot_RenameGroup);
    return m_groupRow->row(item);
}

void programManagementWidget::refreshGroupButtonByName(const QString &name)
{
    // Only the buttons of the shown page exist, so a group on another page is passed over; its
    // label is made when its page is built.
    for (int row = 0; row < m_groupRow->count(); ++row) {
        auto *button = qobject_cast<GroupButton *>(m_groupRow->itemWidget(m_groupRow->item(row)));
        if (button && button->groupName() == name) {
            refreshGroupButton(row, button, name);
            return;
        }
    }
}

void programManagementWidget::refreshGroupButton(int row, GroupButton *button, const QString &name)
{
    const auto scheme = m_scheme.lock();
    // Counted in the project and not in the list, so the number is right for a group whose list
    // was never built. Programs must therefore be added or removed there before this is called.
    const int count = scheme ? int(scheme->getScenceGroup(name.toStdWString()).size()) : 0;
    const QSize size = button->setLabel(name, count);
    if (QListWidgetItem *item = m_groupRow->item(row)) item->setSizeHint(QSize(size.width(), 30));
}

// Moves the highlight only. setCurrentRow does not emit itemClicked, so this does not lead back
// into showGroup.
void programManagementWidget::selectGroupButton(const QString &name)
{
    for (int row = 0; row < m_groupRow->count(); ++row) {
        auto *button = qobject_cast<GroupButton *>(m_groupRow->itemWidget(m_groupRow->item(row)));
        if (button && button->groupName() == name) {
            m_groupRow->setCurrentRow(row);
            return;
        }
    }
}

// Builds a complete tile for a program, or a blank one for null. It has no parent yet; the list
// takes it over in setItemWidget.
ProgramList *programManagementWidget::makeTile(const std::shared_ptr<ZvScence> &program, FBaseListWidget *list)
{
    auto *tile = new ProgramList;
    tile->setProgram(program);
    tile->setCommandSink(m_sink);
    tile->reloadThumbnail();
    tile->updateVolumeIcon();
    tile->initPlayButton();
    connect(tile, &ProgramList::emitPlay, this, &programManagementWidget::slot_PlayProgram);
    tile->playState = 0;
    const QString name = program ? QString::fromStdWString(program->getName()) : QString();
    tile->nameLabel()->setText(name);
    tile->nameLabel()->setToolTip(name);
    // Right for a tile at the end whose item is already in the list: with the creating tile and
    // three programs, count() is 4 and the number 3. insertProgramTile sets it again from the real
    // row.
    tile->setNumberText(QString::number(list->count() - 1));
    tile->showNumber(m_showNumber);
    tile->updateNumberStyle();
    tile->showNameLabel();
    // The static name shown above is the look of state 0, so only a program on a canvas needs
    // applyPlayState.
    tile->playState = programPlayState(program);
    if (tile->playState) tile->applyPlayState();
    return tile;
}

// Adds a tile before the given row, or at the end for -1 or a row past the end, and returns the
// row it got. The project must hold the program already, or the count on the group button is too
// low.
int programManagementWidget::insertProgramTile(const std::shared_ptr<ZvScence> &program, FBaseListWidget *list,
                                               int row)
{
    auto *item = new QListWidgetItem;
    item->setSizeHint(tileSize(m_iconMode));
    if (row < 0 || row > list->count())
        list->addItem(item);
    else
        list->insertItem(row, item);
    ProgramList *tile = makeTile(program, list);
    // Tiles behind an insertion keep their old numbers, so a caller that inserts in the middle has
    // to call updateScenceNumbers.
    tile->setNumberText(QString::number(list->row(item)));
    tile->showNumber(m_showNumber);
    list->setItemWidget(item, tile);
    refreshGroupButtonByName(m_currentGroup);
    return list->row(item);
}

// Returns -1 for a program that is not in the list and for a group without a built list, and never
// 0, as the search starts behind the creating tile.
int programManagementWidget::findProgramItem(const QString &groupName, const std::shared_ptr<ZvScence> &program) const
{
    FBaseListWidget *list = m_groupLists.value(groupName, nullptr);
    if (!list || !program) return -1;
    for (int row = 1; row < list->count(); ++row) {
        ProgramList *tile = list->tileAt(row);
        if (tile && tile->program() && tile->program()->getGuid() == program->getGuid()) return row;
    }
    return -1;
}

// Looks for the guid in all groups and shows the group that has it, so callers change what the
// user sees. True means that the project has the program; whether a tile was found is not
// reported.
bool programManagementWidget::selectProgram(const QString &guid)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return false;
    for (const ZvScenceGroup &group : scheme->getScenceGroups()) {
        for (const auto &program : group.scenes) {
            if (program->getGuid() != guid.toStdWString()) continue;
            const QString name = QString::fromStdWString(group.name);
            // Has to come first: it builds the list when needed, and findProgramItem searches
            // built lists only.
            showGroup(name, false);
            selectGroupButton(name);
            const int row = findProgramItem(name, program);
            if (m_currentList && row >= 0) {
                // Setting the row that is current already changes nothing in the list, so in this
                // case the project is told directly.
                if (m_currentList->currentRow() == row)
                    scheme->setCurrentProgram(program);
                else
                    m_currentList->setCurrentRow(row);
            }
            return true;
        }
    }
    return false;
}

QImage programManagementWidget::programImage(const QString &guid)
{
    // Asking for a picture also selects the program. The image is null when the guid is unknown or
    // no tile is current.
    if (!selectProgram(guid) || !m_currentList) return QImage();
    ProgramList *tile = m_currentList->tileAt(m_currentList->currentRow());
    return tile ? tile->thumbnailImage() : QImage();
}

void programManagementWidget::on_listWidget_program_itemClicked(QListWidgetItem *)
{
    qDebug() << "on_listWidget_program_itemClicked";
    if (!m_currentList) return;
    const int row = m_currentList->currentRow();
    // A click on the creating tile makes a program; a click on any other tile makes its program
    // the project's current one without playing it.
    if (row == 0) {
        createProgram();
        return;
    }
    ProgramList *tile = m_currentList->tileAt(row);
    if (tile && tile->program())
        if (const auto scheme = m_scheme.lock()) scheme->setCurrentProgram(tile->program());
}

void programManagementWidget::on_listWidget_program_itemDoubleClicked(QListWidgetItem *item)
{
    if (!m_currentList || !item) return;
    // The cast fails for the creating tile, so a double click there plays nothing.
    if (auto *tile = qobject_cast<ProgramList *>(m_currentList->itemWidget(item))) slot_PlayProgram(tile);
}

void programManagementWidget::on_listWidget_group_itemClicked(QListWidgetItem *item)
{
    if (auto *button = qobject_cast<GroupButton *>(m_groupRow->itemWidget(item))) showGroup(button->groupName(), false);
}

void programManagementWidget::onSelectdChanged()
{
    if (!m_currentList) return;
    for (int row = 1; row < m_currentList->count(); ++row) {
        ProgramList *tile = m_currentList->tileAt(row);
        if (!tile) continue;
        // The selection is copied into each tile, and update() has it painted again with the new
        // flag.
        tile->selected = m_currentList->item(row)->isSelected();
        tile->update();
    }
}

void programManagementWidget::updateScenceNumbers(QListWidget *list)
{
    // The parameter is a plain QListWidget, so another kind of list is ignored. The number is
    // simply the row, because row 0 is no program.
    auto *programs = qobject_cast<FBaseListWidget *>(list);
    if (!programs) return;
    for (int row = 1; row < programs->count(); ++row)
        if (ProgramList *tile = programs->tileAt(row)) tile->setNumberText(QString::number(row));
}

void programManagementWidget::on_setProgramIconSize(int mode)
{
    // Stored even without a list, because tiles built later take their size from it. Row 0 is
    // resized along with the programs.
    m_iconMode = mode;
    if (!m_currentList) return;
    for (int row = 0; row < m_currentList->count(); ++row) m_currentList->item(row)->setSizeHint(tileSize(mode));
    m_currentList->doItemsLayout();
}

ZvMenu *programManagementWidget::createZoomLevelMenu(QWidget *parent)
{
    auto *menu = new ZvMenu(lanStr("ZoomLevel"), parent);
    const char *const entries[] = {"High", "Mid", "Low"};
    for (int i = 0; i < 3; ++i) {
        // The position in the array is the mode itself, the same 0 to 2 that tileSize knows, so
        // the order of the entries must not change.
        QAction *action = menu->addCheckableAction(lanStr(entries[i]), i == m_iconMode);
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, i] { on_setProgramIconSize(i); });
    }
    return menu;
}

void programManagementWidget::on_pbtn_settings_clicked()
{
    ZvMenu *menu = createZoomLevelMenu(this);
    menu->exec(m_settings->mapToGlobal(m_settings->rect().bottomLeft()));
    menu->deleteLater();
}

void programManagementWidget::on_pbtn_back_clicked()
{
    // The buttons are disabled at the ends by showGroupPage; the test here also covers the time
    // before a page was shown.
    if (m_currentPage < m_pageCount) showGroupPage(m_currentPage + 1, true);
}

void programManagementWidget::on_pbtn_forth_clicked()
{
    if (m_currentPage > 1) showGroupPage(m_currentPage - 1, true);
}

void programManagementWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Hidden lists are laid out as well, so they fit the new width when their group is shown.
    for (FBaseListWidget *list : m_groupLists) relayoutList(list);
}

void programManagementWidget::updateStyle()
{
    const QString theme = currentStyleName();
    for (FBaseListWidget *list : m_groupLists)
        if (list) list->setStyleSheet(styleSheetFor(theme, QStringLiteral("listWidget_program")));
    m_groupRow->setStyleSheet(styleSheetFor(theme, QStringLiteral("listWidget_group")));
    for (int row = 0; row < m_groupRow->count(); ++row)
        if (auto *button = qobject_cast<GroupButton *>(m_groupRow->itemWidget(m_groupRow->item(row))))
            button->updateStyle();
    for (QPushButton *b : {m_forth, m_back, m_schedule, m_settings})
        b->setStyleSheet(styleSheetFor(theme, QStringLiteral("QPushButton")));
}

void programManagementWidget::translateUi()
{
    m_schedule->setText(lanStr("Program Schedual"));
    // The constructor calls this before a list exists; then the button text is all there is to
    // set. The loop starts at row 0, unlike the others, because the creating tile has text too.
    if (!m_currentList) return;
    for (int row = 0; row < m_currentList->count(); ++row) {
        QWidget *w = m_currentList->itemWidget(m_currentList->item(row));
        if (auto *empty = qobject_cast<NullProgramList *>(w)) empty->retranslate();
        if (auto *tile = qobject_cast<ProgramList *>(w)) tile->retranslate();
    }
}

void programManagementWidget::refreshProgramVolumeIcon()
{
    // The play marks are brought up to date even when the project has no current program.
    refreshPlayMarks();
    const auto scheme = m_scheme.lock();
    const auto current = scheme ? scheme->getCurrentProgram() : nullptr;
    if (!current) return;
    for (const ZvScenceGroup &group : scheme->getScenceGroups())
        for (const auto &program : group.scenes)
            if (program->getGuid() == current->getGuid()) {
                const QString name = QString::fromStdWString(group.name);
                const int row = findProgramItem(name, program);
                // A row above 0 also proves that the group's list is built, so the map lookup
                // cannot give null here.
                if (row > 0)
                    if (ProgramList *tile = m_groupLists.value(name)->tileAt(row)) tile->updateVolumeIcon();
                return;
            }
}
