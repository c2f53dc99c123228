/*
 * Shows the recent projects as picture rows and turns clicks, menu choices and keys into requests
 * to open, create, forget or delete a project. The records in m_records and the rows of the list
 * share one order, so a row number is also the index of its record, and the two must be rebuilt
 * together. A path travels from recordPath() to openPath(), which emits openRequested; the page
 * opens no project itself. The widgets have to exist before translateUi() and refreshProjectList()
 * run, since both write to them.
 */
#include "app/mainwindow/startpage.h"

#include "app/common/lanstr.h"
#include "app/common/openfilelist.h"
#include "app/common/styletable.h"
#include "app/common/zvmessagebox.h"
#include "app/programs/newproject.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// ---- One row ----

ProjectList::ProjectList(QWidget *parent)
    : QDialog(parent), m_image(new QLabel), m_name(new QLabel), m_time(new QLabel)
{
    setObjectName(QStringLiteral("ProjectList"));
    resize(226, 190);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // A QDialog is a top-level window by default; this flag makes it a plain child widget that can
    // sit inside the list.
    setWindowFlags(Qt::Widget);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(3);
    column->setContentsMargins(6, 6, 6, 6);
    m_image->setObjectName(QStringLiteral("label_tu"));
    // Placeholder picture; it stays for as long as setProjectData() has loaded no picture of its
    // own.
    m_image->setStyleSheet(QStringLiteral("image: url(:/resource/zvicon/preview.png);"));
    m_name->setObjectName(QStringLiteral("label_name"));
    m_time->setObjectName(QStringLiteral("label_time"));
    for (QLabel *l : {m_name, m_time}) {
        l->setFixedHeight(22);
        // A label guesses the format of its text, so a project name such as "<b>x</b>" would be
        // shown as markup without this.
        l->setTextFormat(Qt::PlainText);
        l->clear();
    }
    column->addWidget(m_image, 1);
    column->addWidget(m_name);
    column->addWidget(m_time);
}

// A missing or unreadable picture file gives a null pixmap, and the label is then left as it was.
// A loaded picture is kept at full size in m_picture, because the label may still get another size
// from the layout and resizeEvent() then scales again.
void ProjectList::setProjectData(int index, const QString &name, const QString &time, const QString &picturePath)
{
    m_index = index;
    m_name->setText(name);
    m_time->setText(time);
    m_picture = QPixmap(picturePath);
    if (!m_picture.isNull()) {
        // The placeholder comes from the style sheet, so it has to be cleared before the pixmap
        // takes its place.
        m_image->setStyleSheet(QString());
        m_image->setPixmap(m_picture.scaled(m_image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

// Scales from the full-size m_picture and not from the pixmap on show, so shrinking and growing a
// row again loses no detail. The aspect ratio is given up so that the picture fills the label.
void ProjectList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_picture.isNull())
        m_image->setPixmap(m_picture.scaled(m_image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---- The page ----

StartPage::StartPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startPage"));
    m_title = new QLabel(QStringLiteral("Velamor"), this);
    QFont big = m_title->font();
    big.setPixelSize(36);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setAlignment(Qt::AlignCenter);

    auto tool = [this](const char *name, const char *icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(202, 172);
        b->setStyleSheet(QStringLiteral("QToolButton{min-width:200px;min-height:140px;border:1px solid #181d24;"
                                        "padding-top:30px;border-radius:10px;}"));
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(64, 64));
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent form one group: checking "new" unchecks
        // "open" and the other way round. Both therefore need the page as their parent.
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return b;
    };
    m_new = tool("toolButton_new", ":/resource/zvicon/new_64.png");
    m_openFile = tool("toolButton_open_project", ":/resource/zvicon/open_project_64.png");
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(5, 0, 0, 0);
    tools->addWidget(m_new);
    tools->addWidget(m_openFile);
    tools->addStretch();

    m_recentLabel = new QLabel(this);
    m_recentLabel->setObjectName(QStringLiteral("label"));
    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("pushButton_open"));
    m_open->setMinimumWidth(60);
    m_open->setMinimumHeight(36);
    m_open->setIcon(QIcon(QStringLiteral(":/resource/zvicon/open_32.png")));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(11, 0, 11, 0);
    header->addWidget(m_recentLabel);
    header->addStretch();
    header->addWidget(m_open);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("listWidget_project"));
    m_list->setMouseTracking(true);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setSpacing(5);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Added first, so the list is page 0 and the "no project" page added below is page 1.
    // refreshProjectList() chooses between them by these numbers.
    m_pages->addWidget(m_list);
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("page_2"));
    auto *emptyColumn = new QVBoxLayout(empty);
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("label_no"));
    picture->setFixedSize(300, 300);
    picture->setStyleSheet(QStringLiteral("border-image: url(:/resource/zvicon/no_project.png);"));
    m_noProject = new QLabel;
    m_noProject->setObjectName(QStringLiteral("label_noproject"));
    m_noProject->setAlignment(Qt::AlignCenter);
    emptyColumn->addStretch();
    emptyColumn->addWidget(picture, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(m_noProject);
    emptyColumn->addStretch();
    m_pages->addWidget(empty);

    auto *column = new QVBoxLayout;
    column->addWidget(m_title);
    column->addSpacing(12);
    column->addLayout(tools);
    column->addLayout(header);
    column->addWidget(m_pages, 4);
    auto *row = new QHBoxLayout(this);
    // Stretch factors 1, 6 and 1 centre the column: of 800 free pixels it gets 600, with 100 left
    // on either side.
    row->addStretch(1);
    row->addLayout(column, 6);
    row->addStretch(1);

    // The defaults that setFileChooser() and setFolderOpener() replace. Neither may be set to an
    // empty function, as both are called without a check and an empty std::function throws.
    m_chooseFiles = [] { return getOpenFileList({lanStr("File(*.zvproj *.vlprj)")}, true); };
    m_openFolder = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    connect(m_open, &QPushButton::clicked, this, &StartPage::on_pushButton_open_clicked);
    connect(m_new, &QToolButton::clicked, this, &StartPage::on_toolButton_new_clicked);
    connect(m_openFile, &QToolButton::clicked, this, &StartPage::on_toolButton_open_project_clicked);
    connect(m_list, &QListWidget::doubleClicked, this,
            [this](const QModelIndex &index) { openPath(recordPath(index.row())); });
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint &) {
        // With no rows there is no record to act on. Otherwise the menu works on the list's
        // current row, not on the position the signal hands over.
        if (m_list->count() == 0) return;
        QMenu *menu = buildProjectMenu();
        menu->exec(QCursor::pos());
        // exec() returns only after the menu has closed. The menu is a child of the page, so
        // without this one more would pile up at each right click until the page goes.
        menu->deleteLater();
    });
    translateUi();
    refreshProjectList();
}

// Guards every lookup by row: with three records, rows 0 to 2 give a path, while 3, or the -1 that
// currentRow() returns when nothing is current, gives an empty string. Callers take the empty
// string as "no project".
QString StartPage::recordPath(int row) const
{
    if (row < 0 || row >= int(m_records.size())) return QString();
    return QString::fromStdWString(m_records[size_t(row)].path);
}

// Reads the records anew, then either shows the empty page and hides the open button, or builds
// the rows and makes the first one current, so that the open button has a target at once.
void StartPage::refreshProjectList()
{
    m_records.clear();
    loadRecentProjects(m_records);
    updateStyle();
    m_list->clear();
    if (m_records.empty()) {
        m_pages->setCurrentIndex(1);
        m_open->hide();
        return;
    }
    m_pages->setCurrentIndex(0);
    m_open->show();
    rebuildRows();
    if (m_list->count() > 0) m_list->setCurrentRow(0);
}

void StartPage::translateUi()
{
    // The order is fixed: buildProjectMenu() passes each text's position to projectMenuAction(),
    // whose cases 0 to 3 mean these four actions. A new entry needs its case at the same position.
    const char *const texts[] = {"Open", "Delete record", "Delete project", "View file location"};
    m_menuTexts.clear();
    for (const char *t : texts) m_menuTexts << lanStr(t);
    m_open->setText(lanStr("Open current project"));
    m_new->setText(lanStr("New project"));
    m_openFile->setText(lanStr("Open project"));
    m_recentLabel->setText(lanStr("Historical project"));
    m_noProject->setText(lanStr("No project, please build a new project."));
}

void StartPage::updateStyle()
{
    applyStyleSheet(m_list, themeStyleSheet(QStringLiteral("listWidget_Material")));
    for (QToolButton *b : {m_new, m_openFile})
        applyStyleSheet(b, themeStyleSheet(QStringLiteral("ProjectManagementToolButton")));
}

// The open button, a double click, the menu, keypad Enter and the file chooser all end here, so an
// empty path is dropped in one place.
void StartPage::openPath(const QString &path)
{
    if (!path.isEmpty()) emit openRequested(path);
}

void StartPage::on_pushButton_open_clicked()
{
    openPath(recordPath(m_list->currentRow()));
}

void StartPage::on_toolButton_new_clicked()
{
    // show() does not wait for an answer; the path and name arrive later through NewProjectClose,
    // which is passed on as the page's own signal.
    auto *dialog = new NewProject(this);
    connect(dialog, &NewProject::NewProjectClose, this, &StartPage::newProjectRequested);
    dialog->show();
}

void StartPage::on_toolButton_open_project_clicked()
{
    chooseFile();
}

void StartPage::chooseFile()
{
    const QStringList files = m_chooseFiles();
    // The chooser may return any number of files. None and two or more are treated alike: the
    // message appears and nothing is opened.
    if (files.size() != 1) {
        ZvMessageBox::informationWithButtons(this, lanStr("tips"),
                                             lanStr("Only one path can be selected or the selection path is empty!"),
                                             lanStr("OK"));
        return;
    }
    openPath(files.first());
}

// The caller has to dispose of the menu, which otherwise lives as long as the page. Each action
// captures its own index, so the texts can change with the language without affecting what an
// entry does.
QMenu *StartPage::buildProjectMenu()
{
    auto *menu = new QMenu(this);
    for (int i = 0; i < m_menuTexts.size(); ++i) {
        QAction *action = menu->addAction(m_menuTexts.at(i));
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, i] { projectMenuAction(i); });
    }
    return menu;
}

// Acts on the current row. Opening and showing the folder leave the records as they are and return
// directly; forgetting and deleting fall out of the switch, so the records are read and the rows
// built again, also after a deletion that failed.
void StartPage::projectMenuAction(int index)
{
    const QString path = recordPath(m_list->currentRow());
    switch (index) {
    case 0: openPath(path); return;
    case 1:
        if (!path.isEmpty()) removeProjectListEntry(path.toStdWString());
        break;
    case 2:
        if (!path.isEmpty()) {
            std::string why;
            // On failure the reason that removeProject() reports goes on a second line below the
            // translated text.
            if (!removeProject(path.toStdWString(), &why))
                ZvMessageBox::informationWithButtons(this, lanStr("tips"),
                                                     lanStr("The project file could not be deleted.") +
                                                         QStringLiteral("\n") + QString::fromStdString(why),
                                                     lanStr("OK"));
        }
        break;
    case 3:
        // A local-file URL: folder names with "#", "?" or "%" stay what they are.
        if (path.isEmpty() || !m_openFolder(QUrl::fromLocalFile(QFileInfo(path).absolutePath())))
            ZvMessageBox::informationWithButtons(this, lanStr("tips"), lanStr("Open filepath failed!"), lanStr("OK"));
        return;
    default: return;
    }
    // The rows again; the page and the current row stay as they are.
    m_records.clear();
    loadRecentProjects(m_records);
    m_list->clear();
    rebuildRows();
}

// Appends one item per record in the order of m_records, which is what lets recordPath() use the
// row as an index. It does not clear the list: callers do that first, or rows would appear twice.
void StartPage::rebuildRows()
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        const RecentProjectRecord &record = m_records[i];
        auto *item = new QListWidgetItem(m_list);
        // The list lays a row widget out in its item's rectangle, so this hint decides the visible
        // size, not the 226 by 190 that ProjectList gives itself.
        item->setSizeHint(QSize(220, 178));
        item->setData(Qt::UserRole, QString::fromStdWString(record.path));
        item->setToolTip(QString::fromStdWString(record.path));
        auto *rowWidget = new ProjectList;
        rowWidget->setProjectData(int(i), QString::fromStdWString(record.name), QString::fromStdWString(record.date),
                                  QString::fromStdWString(record.thumbnail));
        // The list takes ownership of the row widget and deletes it with the item, so clearing the
        // list is enough to free the rows.
        m_list->setItemWidget(item, rowWidget);
    }
}

void StartPage::keyPressEvent(QKeyEvent *event)
{
    // Returning without calling the base class leaves the event accepted, so Escape does not
    // travel on to the parent widget.
    if (event->key() == Qt::Key_Escape) return;
    // Qt reports the keypad key as Key_Enter and the main one as Key_Return; only the keypad key
    // opens the current project here.
    if (event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier))
        openPath(recordPath(m_list->currentRow()));
    QWidget::keyPressEvent(event);
}
