// The panel's rows: building and re-laying out rows, thumbnails, the reload from the
// library and the theme.
#include "app/library/medialibrarywidget.h"

#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/library/baselistwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/libraryimporter.h"
#include "app/library/materiallist.h"
#include "app/library/medialibraryform.h"
#include "app/library/mydelegate.h"
#include "app/library/thumbnailworkers.h"
#include "app/library/toolwidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace {

// layOutRow gives a new row this picture, and it stays until setThumbnail replaces it with the
// real thumbnail or a failure picture.
const char *const kLoadingPicture = ":/resource/zvicon/loading.gif";
// For fillElementRow, which starts no thumbnail task and so settles on a failure picture at once;
// showInRow uses the png below.
const char *const kLoadFailGif = ":/resource/zvicon/loadfail.gif";
const char *const kLoadFailPicture = ":/resource/zvicon/loadfail.png";
const char *const kClosedFolderIcon = ":/resource/zvicon/close_24.png";

// isFile also turns down a directory, which QFileInfo::exists would accept as a thumbnail.
bool fileThere(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// For the office and PDF types the answer is no, so fillMaterialRow starts a thumbnail task for a
// new row even when a picture is already on disk. The element must not be null.
bool keepsThumbnail(const std::shared_ptr<ZvElement> &element)
{
    switch (element->getType()) {
    case ZV_ELEMENT_WORD:
    case ZV_ELEMENT_EXCEL:
    case ZV_ELEMENT_PPT:
    case ZV_ELEMENT_PDF:
        return false;
    default:
        return true;
    }
}

} // namespace

// Width and height joined by an asterisk, for example "1920*1080"; a null element gives an empty
// text instead of a crash.
QString mediaLibraryWidget::sizeText(const ElementPtr &element)
{
    return element ? QString::number(element->getWidth()) + QLatin1Char('*') + QString::number(element->getHeight())
                   : QString();
}

// A type without a case gives an empty text, which writeDetailColumns takes as "leave the column
// alone".
QString mediaLibraryWidget::typeWord(int type)
{
    switch (type) {
    case ZV_ELEMENT_COLLECTION: return lanStr("Playlist");
    case ZV_ELEMENT_IMAGE: return lanStr("Image");
    case ZV_ELEMENT_ANIMATED_IMAGE: return lanStr("Dynamic Image");
    case ZV_ELEMENT_VIDEO: return lanStr("Video");
    case ZV_ELEMENT_CAPTION: return lanStr("Subtitle");
    case ZV_ELEMENT_CLOCK: return lanStr("Clock");
    default: return QString();
    }
}

// A path here need not name a file: addWebsite stores a web address in it and addVideoCapture a
// device name. So a path that is not on disk counts as missing only when the element says it is
// file media. A null element and an empty path are not missing.
bool mediaLibraryWidget::isMediaMissing(const ElementPtr &element)
{
    if (!element) return false;
    const QString path = QString::fromStdWString(element->getPath());
    return !path.isEmpty() && !QFileInfo::exists(path) && element->isFileMedia();
}

// Fills the text columns of the detailed layout. Column 0 is left out because the row's
// MaterialList widget sits there.
void mediaLibraryWidget::writeDetailColumns(QTreeWidgetItem *row, const ElementPtr &element)
{
    row->setText(1, QString::fromStdWString(element->getName()));
    row->setText(2, QString::fromStdWString(element->guid()));
    row->setText(3, sizeText(element));
    const QString word = typeWord(element->getType());
    // Without a word for the type, column 4 keeps the text it had.
    if (!word.isEmpty()) row->setText(4, word);
    row->setText(5, QString::fromStdWString(element->getDurationText()));
    row->setText(6, QString::fromStdWString(element->getPath()));
}

// Brings one row into the tree's present layout and returns its widget, or null when an existing
// row has no widget to re-lay. With newRow it makes the widget with the loading picture, and the
// caller must then supply the real one; without it the picture in the row is kept and only sizes
// and texts change.
MaterialList *mediaLibraryWidget::layOutRow(FBaseTreeWidget *tree, QTreeWidgetItem *row, const ElementPtr &element,
                                            bool newRow)
{
    const QString name = QString::fromStdWString(element->getName());
    const QString size = sizeText(element);
    const QString duration = QString::fromStdWString(element->getDurationText());
    const int h = m_rowTextHeight;
    MaterialList *widget = nullptr;
    if (tree->isCompactLayout()) {
        // The delegate is made in the first reloadLibrary, so a row laid out without one goes on
        // without these sizes.
        if (m_materialDelegate) {
            m_materialDelegate->setRowHeight(90);
            m_materialDelegate->setIconWidth(95);
        }
        if (newRow) {
            widget = new MaterialList;
            widget->setContent(QString::fromLatin1(kLoadingPicture), name, size, duration, false);
            widget->setElement(element);
        } else {
            widget = tree->rowWidget(row);
            // Both fill methods stop on this null, so a row without a widget stays as it is.
            if (!widget) return nullptr;
            // These two undo hideName and setIconSize, which the detailed layout applied to the
            // same widget.
            widget->showName();
            widget->resetIconSize();
        }
        // This is the panel's own width at this moment, not the tree's; being a fixed size, it
        // does not follow a later resize of the panel.
        widget->setFixedSize(width(), 55);
        row->setSizeHint(0, QSize(width(), 65));
    } else {
        if (m_materialDelegate) {
            m_materialDelegate->setRowHeight(h + 25);
            m_materialDelegate->setIconWidth(65);
        }
        if (newRow) {
            widget = new MaterialList;
            widget->setContent(QString::fromLatin1(kLoadingPicture), QString(), QString(), QString(), false);
            widget->hideName();
            widget->setTexts(name, size, duration);
            widget->setElement(element);
        } else {
            widget = tree->rowWidget(row);
            if (!widget) return nullptr;
            widget->hideName();
        }
        // Done for existing rows too, so a switch to this layout also brings the columns up to the
        // element's present name, size and path.
        writeDetailColumns(row, element);
        // The sizes grow with the font. With a text height of 16 the icon is 55 by 31, the widget
        // 65 by 36 and the row 41 high, which matches the h + 25 given to the delegate above.
        widget->setIconSize(QSize(55, h + 15));
        widget->setFixedSize(65, h + 20);
        row->setSizeHint(0, QSize(65, h + 25));
    }
    // A widget the row already holds in column 0 is not set again, so re-laying an existing row
    // leaves the tree's ownership of it untouched.
    if (tree->itemWidget(row, 0) != widget) tree->setRowWidget(row, widget);
    return widget;
}

// With newRow the row also gets its thumbnail, from disk or from a task; without it only the
// layout changes, so a layout switch starts no thumbnail work. The constructor connects the tree's
// AddMaterial signal here as well.
void mediaLibraryWidget::fillMaterialRow(QTreeWidgetItem *row, std::shared_ptr<ZvElement> element, bool newRow,
                                         bool sendFileInfo, QString folderId)
{
    if (!row || !element) return;
    // A row that is not in a tree yet, or sits in another kind of tree, is treated as one of the
    // material tree.
    FBaseTreeWidget *tree = qobject_cast<FBaseTreeWidget *>(row->treeWidget());
    if (!tree) tree = ui->treeWidget;
    MaterialList *widget = layOutRow(tree, row, element, newRow);
    if (!widget) return;
    if (newRow) {
        const QString thumb = QString::fromStdWString(element->thumb());
        // All three must hold to use the stored picture. An image whose source file was deleted
        // fails the last test even though its thumbnail is still there, and goes through the task,
        // after which showInRow puts up the failure picture.
        if (keepsThumbnail(element) && fileThere(thumb) && !isMediaMissing(element)) {
            widget->setThumbnail(thumb);
            widget->setResolutionText(sizeText(element));
        } else {
            // sendFileInfo and folderId travel with the task and come back to on_show_thumbnail,
            // which sends the message. A row served from the stored picture starts no task and so
            // sends nothing.
            startThumbnailTask(tree, element, true, sendFileInfo, folderId);
        }
    }
    tree->viewport()->update();
}

// The counterpart of fillMaterialRow for playlists. A thumbnail on disk is enough here, with no
// test of type or missing media, and the task is told not to send file info.
void mediaLibraryWidget::fillCompilationRow(QTreeWidgetItem *row, const ElementPtr &collection, bool newRow)
{
    if (!row || !collection) return;
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    MaterialList *widget = layOutRow(tree, row, collection, newRow);
    if (!widget) return;
    if (newRow) {
        const QString thumb = QString::fromStdWString(collection->thumb());
        if (fileThere(thumb)) {
            widget->setThumbnail(thumb);
            widget->setResolutionText(sizeText(collection));
        } else {
            startThumbnailTask(tree, collection, true, false, QString());
        }
    }
    tree->viewport()->update();
}

// Fills a row of a tree given by the caller, which may be a plain QTreeWidget. It makes a new
// widget on each call and starts no thumbnail task: the picture is whatever exists now, or the
// failure picture.
void mediaLibraryWidget::fillElementRow(QTreeWidget *tree, QTreeWidgetItem *row, std::shared_ptr<ZvElement> element)
{
    if (!tree || !row || !element) return;
    QString picture = QString::fromStdWString(element->thumb());
    // An element without a stored thumbnail path is looked for under its guid: guid "ab12" gives
    // "thumbnail/ab12.jpg" below the data root. No separator is added in between, so dataRoot()
    // has to end with one.
    if (picture.isEmpty())
        picture = QString::fromStdWString(dataRoot()) + QStringLiteral("thumbnail/") +
                  QString::fromStdWString(element->guid()) + QStringLiteral(".jpg");
    if (!QFileInfo::exists(picture)) picture = QString::fromLatin1(kLoadFailGif);
    const QString name = QString::fromStdWString(element->getName());
    const QString size = sizeText(element);
    const QString duration = QString::fromStdWString(element->getDurationText());
    auto *fbase = qobject_cast<FBaseTreeWidget *>(tree);
    // A tree that is not an FBaseTreeWidget has no layout to ask for and is treated as compact.
    const bool compact = !fbase || fbase->isCompactLayout();
    auto *widget = new MaterialList;
    if (compact) {
        if (m_materialDelegate) {
            m_materialDelegate->setRowHeight(90);
            m_materialDelegate->setIconWidth(95);
        }
        widget->setContent(picture, name, size, duration, false);
        widget->setElement(element);
        // The compact form ends here: it sets no size hint and leaves the text columns alone.
        tree->setItemWidget(row, 0, widget);
        return;
    }
    const int h = m_rowTextHeight;
    if (m_materialDelegate) {
        m_materialDelegate->setRowHeight(h + 25);
        m_materialDelegate->setIconWidth(65);
    }
    widget->setThumbnail(picture);
    widget->hideName();
    widget->setTexts(name, size, duration);
    widget->setElement(element);
    writeDetailColumns(row, element);
    widget->setIconSize(QSize(55, h + 15));
    widget->setFixedSize(65, h + 20);
    row->setSizeHint(0, QSize(65, h + 25));
    tree->setItemWidget(row, 0, widget);
    tree->viewport()->update();
}

// Hands the work to the workers and returns. The result comes back through thumbnailReady and
// show_thumbnail to on_show_thumbnail, which updates the row.
void mediaLibraryWidget::startThumbnailTask(FBaseTreeWidget *tree, const ElementPtr &element, bool make,
                                            bool sendFileInfo, const QString &folderId)
{
    if (!element) return;
    ThumbnailWorkers::Task task;
    task.tree = tree;
    task.element = element;
    task.make = make;
    task.send = sendFileInfo;
    task.folderId = folderId;
    m_thumbnails->start(std::move(task));
}

// Puts a finished thumbnail into a row's widget. The element must not be null, because its
// duration is read without a further test; on_show_thumbnail makes sure of that.
void mediaLibraryWidget::showInRow(FBaseTreeWidget *tree, MaterialList *widget, const ElementPtr &element,
                                   const QString &thumb, bool withDuration)
{
    (void)tree;
    // rowWidget may have found no widget in the row.
    if (!widget) return;
    // Asked before the thumbnail, because a picture made while the file still existed would hide
    // that the media is gone now.
    if (isMediaMissing(element)) {
        widget->setThumbnail(QString::fromLatin1(kLoadFailPicture));
    } else if (fileThere(thumb)) {
        widget->setThumbnail(thumb);
        widget->setResolutionText(sizeText(element));
        if (withDuration) widget->setDurationText(QString::fromStdWString(element->getDurationText()));
    } else {
        widget->setThumbnail(QString::fromLatin1(kLoadFailPicture));
    }
}

// The last step of a thumbnail task. The tree argument is left unused: the element is searched for
// in both trees, since rows can be moved, removed or rebuilt by a reload while the worker runs,
// and a row pointer from the start could be stale.
void mediaLibraryWidget::on_show_thumbnail(FBaseTreeWidget *, QString thumb, std::shared_ptr<ZvElement> element,
                                           bool sendFileInfo, QString folderId)
{
    if (!element) return;
    // No row found means the element has left this tree, and there is nothing to draw.
    if (QTreeWidgetItem *row = ui->treeWidget->findItemByElement(element))
        showInRow(ui->treeWidget, ui->treeWidget->rowWidget(row), element, thumb, false);
    if (QTreeWidgetItem *row = ui->treeWidget_Compilation->findItemByElement(element))
        showInRow(ui->treeWidget_Compilation, ui->treeWidget_Compilation->rowWidget(row), element, thumb, true);
    // Sent whether or not a row was found, since the message needs just the element and the folder
    // id.
    if (sendFileInfo)
        sendElementFileInfo(folderId, QString::fromStdWString(element->guid()),
                            QString::fromStdWString(element->getPath()), -9981);
    // Reached for each non-null element, even one without a row; otherwise it would stay busy, its
    // row could not be dragged and isIdle would not become true.
    m_thumbnails->clearBusy(element);
}

void mediaLibraryWidget::applyTheme()
{
    const QString theme = currentStyleName();
    // The outer sheet first: set after the inner ones, it re-polishes all that hold one.
    applyStyleSheet(this, QStringLiteral("#noBorderWidget{border:0px;}"));
    applyCompilationTreeStyle(ui->treeWidget);
    applyCompilationTreeStyle(ui->treeWidget_Compilation);
    applyToolListStyle(ui->listWidget_Tool);
    applyStyleSheet(ui->scrollArea, styleSheetFor(theme, QStringLiteral("mediaScrollArea")));
    applyStyleSheet(ui->tabWidget, styleSheetFor(theme, QStringLiteral("QTabbar_Normal")));
    // The panel's sheet selects by object name, so this shared name is what takes the border off
    // these widgets. It replaces the names they had, so anything that finds them by name, such as
    // Qt's connectSlotsByName, has to run earlier.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->tabWidget, ui->treeWidget_Compilation, ui->treeWidget, ui->pushButton_add_Compilation,
             ui->pushButton_delete, ui->pushButton_delete_Compilation, ui->pushButton_show,
             ui->pushButton_show_Compilation, ui->scrollArea_2, ui->scrollArea_3, ui->scrollArea_4})
        widget->setObjectName(QStringLiteral("noBorderWidget"));
    applyStyleSheet(ui->lineEdit_search_name, styleSheetFor(theme, QStringLiteral("MedSearchLineEdit")));
    applyStyleSheet(ui->lineEdit_search_name_Compilation, styleSheetFor(theme, QStringLiteral("MedSearchLineEdit")));
    for (QPushButton *button : {ui->pushButton_add, ui->pushButton_add_Compilation})
        applyStyleSheet(button, styleSheetFor(theme, QStringLiteral("QPushButtonInsert")));
    for (QPushButton *button : {ui->pushButton_delete_Compilation, ui->pushButton_delete})
        applyStyleSheet(button, styleSheetFor(theme, QStringLiteral("QPushButtonDelete")));
    for (QPushButton *button : {ui->pushButton_show, ui->pushButton_show_Compilation})
        applyStyleSheet(button, styleSheetFor(theme, QStringLiteral("QPushButtonModeSwitch")));
    // After the tab widget's sheet, because the theme changes how wide the tabs are.
    keepTabsWhole();
}

void mediaLibraryWidget::keepTabsWhole()
{
    // The panel is never narrower than its four tabs in this language and theme: a tab
    // half under the scroll arrows would show a cut name.
    ui->tabWidget->ensurePolished();
    // The size hint is right only once the style has been applied, hence the polish before it. A
    // hint of 420 gives a minimum of 420, a hint of 60 gives 100.
    ui->tabWidget->setMinimumWidth(std::max(100, ui->tabWidget->tabBar()->sizeHint().width()));
}

// ---- Reload ----

void mediaLibraryWidget::reloadLibrary()
{
    // Imports of the previous project must not land in this one.
    m_importer->cancelAll();
    // With its job gone from here, a batch that still arrives is dropped by applyImportBatch.
    m_importJobs.clear();
    // The job list is empty now, so this hides the progress bar and reports progress 0 of 0.
    finishImportIfIdle();
    for (FBaseTreeWidget *tree : {ui->treeWidget, ui->treeWidget_Compilation}) {
        // Each reload returns both trees to the compact layout, and does so before any row is
        // made, because layOutRow asks the tree for its layout.
        tree->setCompactLayout(true);
        tree->applyLayout();
    }
    // Set-up for the first reload only; run again, it would make further delegates and theme the
    // panel anew on each change of project.
    if (!m_reloaded) {
        m_reloaded = true;
        applyTheme();
        ui->treeWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
        ui->treeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ui->treeWidget->setAcceptFileDrops(true);
        // Needed before reloadMaterialTree below, as layOutRow passes the row height and icon
        // width to this delegate.
        m_materialDelegate = new MyDelegate(ui->treeWidget);
        ui->treeWidget->setItemDelegate(m_materialDelegate);
        ui->treeWidget->setDropDelegate(m_materialDelegate);
        m_materialDelegate->setTree(ui->treeWidget);
        m_compilationDelegate = new MyDelegate(ui->treeWidget_Compilation);
        ui->treeWidget_Compilation->setItemDelegate(m_compilationDelegate);
        ui->treeWidget_Compilation->setDropDelegate(m_compilationDelegate);
        m_compilationDelegate->setTree(ui->treeWidget_Compilation);
        ui->treeWidget->setTreeKind(0);
        ui->treeWidget_Compilation->setTreeKind(1);
        fillToolList();
    }
    // The material tree goes first because it measures m_rowTextHeight, which layOutRow uses for
    // the detailed rows of both trees.
    reloadMaterialTree();
    reloadCompilationTree();
}

// Makes a folder's row in the material tree, under parent or at the top level when parent is null.
// A negative index appends: under a parent with three children, -1 becomes 3. The folder must not
// be null, and its content is left to addFolderRows.
QTreeWidgetItem *mediaLibraryWidget::makeFolderRow(QTreeWidgetItem *parent, int index, const FolderPtr &folder)
{
    auto *row = new QTreeWidgetItem;
    FBaseTreeWidget *tree = ui->treeWidget;
    if (parent) {
        parent->insertChild(index < 0 ? parent->childCount() : index, row);
    } else {
        tree->insertTopLevelItem(index < 0 ? tree->topLevelItemCount() : index, row);
    }
    auto *widget = new MaterialList;
    widget->setContent(QString::fromLatin1(kClosedFolderIcon), QString::fromStdWString(folder->getName()), QString(),
                       QString(), true);
    widget->resize(34, 34);
    row->setSizeHint(0, QSize(34, 34));
    // The row has to be in the tree by now, since Qt finds the place of an item widget through the
    // tree.
    tree->setItemWidget(row, 0, widget);
    widget->setElement(folder);
    return row;
}

void mediaLibraryWidget::reloadMaterialTree()
{
    FBaseTreeWidget *tree = ui->treeWidget;
    // This deletes the rows, so a QTreeWidgetItem pointer kept from before a reload is no longer
    // valid.
    tree->clear();
    tree->setColumnCount(1);
    // Measured again on each reload, so that a changed tree font reaches the row sizes.
    m_rowTextHeight = QFontMetrics(tree->font()).height();
    const auto &library = ZvElementManager::GetInstance().m_Collections;
    WriteDebugLog("ZvElementManager::GetInstance()->m_Collections " + std::to_string(library.size()));
    for (const ElementPtr &element : library) {
        if (!element) continue;
        if (element->getType() == ZV_ELEMENT_FOLDER) {
            // The type value is the only check before this cast: whatever reports
            // ZV_ELEMENT_FOLDER must be a ZvFolderElement.
            const auto folder = std::static_pointer_cast<ZvFolderElement>(element);
            QTreeWidgetItem *row = makeFolderRow(nullptr, -1, folder);
            addFolderRows(row, folder, 1, true, false, QString());
        } else {
            // Constructing the item with the tree appends it at once, which keeps the library's
            // order and lets fillMaterialRow find the tree from the row.
            auto *row = new QTreeWidgetItem(tree);
            fillMaterialRow(row, element, true, false, QString());
        }
    }
}

// Adds the content of a folder whose own row the caller has already made, and calls itself for
// subfolders. It has no stop other than running out of children, so a folder must not contain
// itself at any depth. The tree's AddFolder signal leads here too.
void mediaLibraryWidget::addFolderRows(QTreeWidgetItem *row, std::shared_ptr<ZvFolderElement> folder, int depth,
                                       bool newRows, bool sendFileInfo, QString)
{
    if (!row || !folder) return;
    // Files are filled with the guid of the folder directly around them, so file info sent later
    // names that folder and not an outer one.
    const QString folderGuid = QString::fromStdWString(folder->guid());
    for (const ElementPtr &child : folder->children) {
        if (!child) continue;
        if (child->getType() == ZV_ELEMENT_FOLDER) {
            const auto sub = std::static_pointer_cast<ZvFolderElement>(child);
            QTreeWidgetItem *subRow = makeFolderRow(row, -1, sub);
            addFolderRows(subRow, sub, depth + 1, newRows, sendFileInfo, folderGuid);
        } else {
            auto *childRow = new QTreeWidgetItem(row);
            fillMaterialRow(childRow, child, newRows, sendFileInfo, folderGuid);
        }
    }
}

// Re-lays the rows below a folder after a layout switch. Folder rows keep their widget, as they
// look the same in both layouts, and the files are passed as existing rows so that their
// thumbnails are left alone.
void mediaLibraryWidget::refreshFolderRows(QTreeWidgetItem *folderRow, FBaseTreeWidget *tree)
{
    for (int i = 0; i < folderRow->childCount(); ++i) {
        QTreeWidgetItem *child = folderRow->child(i);
        const ElementPtr element = tree->elementOfItem(child);
        if (!element) continue;
        if (element->getType() == ZV_ELEMENT_FOLDER)
            refreshFolderRows(child, tree);
        else
            fillMaterialRow(child, element, false, false, QString());
    }
}

void mediaLibraryWidget::reloadCompilationTree()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    tree->clear();
    tree->applyLayout();
    for (const auto &collection : CollectionRegistry::instance().collections()) {
        auto *row = new QTreeWidgetItem(tree);
        // A null entry still gets its empty row, so row numbers and registry positions stay in
        // step.
        if (collection) fillCompilationRow(row, collection, true);
    }
}

void mediaLibraryWidget::fillToolList()
{
    QListWidget *list = ui->listWidget_Tool;
    list->clear();
    list->setViewMode(QListView::ListMode);
    // Left to right together with wrapping fills a line with tiles and then goes on below it.
    list->setFlow(QListView::LeftToRight);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setWrapping(true);
    list->setSpacing(2);
    const char *const icons[] = {":/resource/tool/clock_48.png", ":/resource/tool/subtitle_48.png"};
    // Tool kinds count from 1 and array places from 0: kind 1, the clock, uses place 0, and kind
    // 2, the subtitle, place 1. onToolDropped tests for the same two kinds.
    for (int kind = 1; kind <= 2; ++kind) {
        auto *tile = new ToolWidget;
        tile->setIcon(QString::fromLatin1(icons[kind - 1]));
        tile->resetIconSize();
        tile->setToolKind(kind);
        m_toolWidgets[size_t(kind - 1)] = tile;
        auto *item = new QListWidgetItem(list);
        item->setSizeHint(QSize(100, 100));
        list->setItemWidget(item, tile);
    }
    // The constructor's naming pass ran before these two tiles existed.
    nameToolTiles();
}

// QListWidget::item gives null for a row out of range, so a bad row number ends in a null tile.
ToolWidget *mediaLibraryWidget::toolTile(int row) const
{
    QListWidgetItem *item = ui->listWidget_Tool->item(row);
    return item ? qobject_cast<ToolWidget *>(ui->listWidget_Tool->itemWidget(item)) : nullptr;
}

void mediaLibraryWidget::nameToolTiles()
{
    const char *const names[] = {"Clock", "Subtitle", "Weather", "CountUp", "Dial_plate", "CountDown"};
    // The loop is bounded by m_toolWidgets, not by names, so a larger array needs more names here
    // as well. Empty places are skipped, as the first two are until fillToolList has run.
    for (size_t i = 0; i < m_toolWidgets.size(); ++i)
        if (m_toolWidgets[i]) m_toolWidgets[i]->setName(lanStr(names[i]));
}

// Switches the material tree between its compact and detailed layout. The toggle comes first
// because the fill methods read the new layout from the tree; the rows are then changed in place,
// not rebuilt.
void mediaLibraryWidget::on_pushButton_show_clicked()
{
    FBaseTreeWidget *tree = ui->treeWidget;
    tree->toggleLayout();
    // Hidden meanwhile, so the tree is not painted with some rows in the old layout and some in
    // the new.
    tree->hide();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree->topLevelItem(i);
        const ElementPtr element = tree->elementOfItem(row);
        if (!element) continue;
        if (element->getType() == ZV_ELEMENT_FOLDER)
            refreshFolderRows(row, tree);
        else
            fillMaterialRow(row, element, false, false, QString());
    }
    tree->show();
    tree->reselectSelected();
}

// The same switch for the playlists, where only top-level rows are visited.
void mediaLibraryWidget::on_pushButton_show_Compilation_clicked()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    tree->toggleLayout();
    tree->hide();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree->topLevelItem(i);
        if (const ElementPtr element = tree->elementOfItem(row)) fillCompilationRow(row, element, false);
    }
    tree->show();
    tree->reselectSelected();
}

void mediaLibraryWidget::on_lineEdit_search_name_textChanged(const QString &text) { ui->treeWidget->filterByName(text); }

void mediaLibraryWidget::on_lineEdit_search_name_Compilation_textChanged(const QString &text)
{
    ui->treeWidget_Compilation->filterByName(text);
}

void mediaLibraryWidget::on_tabWidget_currentChanged(int index)
{
    // Any other index, such as 3 for the fourth tab or -1 for no tab, leaves the last of the first
    // three in m_currentTab, and onItemDropped goes by that value.
    if (index >= 0 && index <= 2) m_currentTab = index;
}

void mediaLibraryWidget::retranslateTexts()
{
    const char *tabs[] = {"Material", "Compilation", "Tool", "Output control"};
    // Bounded by the tabs that exist and by the four names, so neither is overrun if their numbers
    // differ.
    for (int i = 0; i < ui->tabWidget->count() && i < 4; ++i) ui->tabWidget->setTabText(i, lanStr(tabs[i]));
    ui->lineEdit_search_name->setPlaceholderText(lanStr("Enter keyword search"));
    ui->lineEdit_search_name_Compilation->setPlaceholderText(lanStr("Enter keyword search"));
    nameToolTiles();
    // Translated names have other widths, so the minimum width is worked out again after them.
    keepTabsWhole();
}
