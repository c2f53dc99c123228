// The panel's menus, their dispatchers and the item commands they run.
#include "app/library/medialibrarywidget.h"

#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "app/common/zvmenu.h"
#include "app/common/zvmessagebox.h"
#include "app/library/customwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materialaddlist.h"
#include "app/library/materialcollection.h"
#include "app/library/materiallist.h"
#include "app/library/medialibraryform.h"
#include "app/library/rename.h"
#include "app/library/thumbnailworkers.h"
#include "net/elementmessages.h"
#include "net/zonemessages.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/project/currentscenes.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <QUrl>

namespace {

const char *const kDeleteIcon = ":/resource/Attribute/delete_16.png";

// Adds one entry and wires it to its dispatcher. The number is stored as the action's data, where
// senderNumber() reads it back, so one slot can serve a whole menu. The text goes through lanStr()
// first, and a null icon leaves the entry without one. The action is returned so that the caller
// can attach a submenu or disable it.
QAction *entry(ZvMenu *menu, int number, const char *text, const char *icon, QObject *receiver, const char *slot)
{
    QAction *action = menu->addPaddedAction(lanStr(text));
    action->setData(number);
    if (icon) action->setIcon(QIcon(QString::fromLatin1(icon)));
    // The string form of connect takes the slot as a run-time value, which lets each caller name
    // its own dispatcher. A misspelt slot name therefore gives a warning at run time, not a build
    // error.
    QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    return action;
}

// An entry's number is its index in kMaterialAddList, and the dispatchers hand that index on to
// runAddEntry(). Reordering the table changes the numbers, so both have to stay in step.
void fillAddList(ZvMenu *menu, QObject *receiver, const char *slot)
{
    for (int number = 0; number < kMaterialAddCount; ++number) {
        const MaterialAddEntry &e = kMaterialAddList[number];
        entry(menu, number, e.text, e.icon, receiver, slot);
        if (e.separatorAfter) menu->addSeparator();
    }
}

// The callers log before they act, so a number that no branch handles still leaves a trace, for
// example "slot_FolderMenu type -1".
void writeMenuLine(const char *dispatcher, int number)
{
    WriteDebugLog(std::string(dispatcher) + " type " + std::to_string(number));
}

} // namespace

// Must be called from within a slot run by a signal, because sender() is null otherwise. The
// result is -1 when the sender is not an action, which matches no entry since the numbering starts
// at 0.
int mediaLibraryWidget::senderNumber() const
{
    const auto *action = qobject_cast<const QAction *>(sender());
    return action ? action->data().toInt() : -1;
}

// Used twice: to enable the "Accessing folders" entry and again when it is chosen, because the
// file may disappear while the menu is open. A null element gives false.
bool mediaLibraryWidget::hasFileLocation(const ElementPtr &element)
{
    // Only a local file that is there has a folder to show: a web address or a device
    // name would open a meaningless folder.
    if (!element || !element->isFileMedia()) return false;
    const QString path = QString::fromStdWString(element->getPath());
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// ---- Menus ----

void mediaLibraryWidget::on_pushButton_add_clicked()
{
    // exec() blocks until the menu closes, so the menu can live on the stack and its actions still
    // exist while the chosen slot runs.
    ZvMenu menu(this);
    fillAddList(&menu, this, SLOT(slot_AddMateriaMenu()));
    menu.exec(QCursor::pos());
}

// Chooses the entries by selection: none, several rows, one material or one folder. Numbers have a
// meaning only together with their slot: 0 is "Delete" for several rows but "Add file" for a
// single one. When an entry is renumbered here, the switch in its dispatcher has to follow. The
// caller deletes the returned menu.
QMenu *mediaLibraryWidget::buildMaterialMenu(QWidget *parent)
{
    FBaseTreeWidget *tree = ui->treeWidget;
    auto *menu = new ZvMenu(parent);
    const int selected = tree->selectedItems().size();
    if (selected == 0) {
        fillAddMaterialMenu(menu);
        return menu;
    }
    if (selected > 1) {
        entry(menu, 0, "Delete", kDeleteIcon, this, SLOT(slot_MateriaMenu()));
        return menu;
    }
    // With one row selected, the current row decides which menu is built, and the commands behind
    // the entries look up the current row as well. A row without an element gets an empty menu.
    const ElementPtr element = tree->elementOfItem(tree->currentItem());
    if (!element) return menu;
    if (element->getType() != ZV_ELEMENT_FOLDER) {
        // This entry just opens the submenu, so slot_FileMateriaMenu() has no case 0. The real
        // choices are numbered from 0 again and go to slot_AddFileMateriaMenu(), which is why the
        // submenu needs a slot of its own.
        QAction *add = entry(menu, 0, "Add file", ":/resource/Menu/insert_files_24.png", this, SLOT(slot_FileMateriaMenu()));
        auto *sub = new ZvMenu(menu);
        fillAddList(sub, this, SLOT(slot_AddFileMateriaMenu()));
        add->setMenu(sub);
        entry(menu, 1, "Insert folder", ":/resource/Menu/new_folder_24.png", this, SLOT(slot_FileMateriaMenu()));
        menu->addSeparator();
        entry(menu, 2, "Delete", kDeleteIcon, this, SLOT(slot_FileMateriaMenu()));
        entry(menu, 3, "Rename", nullptr, this, SLOT(slot_FileMateriaMenu()));
        entry(menu, 4, "Replace", nullptr, this, SLOT(slot_FileMateriaMenu()));
        menu->addSeparator();
        entry(menu, 5, "Properties", nullptr, this, SLOT(slot_FileMateriaMenu()))->setEnabled(false);
        entry(menu, 6, "Accessing folders", nullptr, this, SLOT(slot_FileMateriaMenu()))
            ->setEnabled(hasFileLocation(element));
        entry(menu, 7, "Citation query", nullptr, this, SLOT(slot_FileMateriaMenu()));
        return menu;
    }
    QAction *add = entry(menu, 0, "Add file", ":/resource/Menu/insert_files_24.png", this, SLOT(slot_AddFolderMenu()));
    // Same add list as for a material, but with a different slot, because here each choice is
    // added inside the folder. The submenu takes the menu as its parent, so deleting the menu also
    // deletes the submenu.
    auto *sub = new ZvMenu(menu);
    fillAddList(sub, this, SLOT(slot_AddFolderMateriaMenu()));
    add->setMenu(sub);
    QAction *folders = entry(menu, 1, "New folder", ":/resource/Menu/new_folder_24.png", this, SLOT(slot_AddFolderMenu()));
    // The two folder commands are numbered 0 and 1 for slot_FolderMenu(). Entries 0 and 1 of the
    // outer menu only open submenus, so slot_AddFolderMenu() acts on 2 and 3 alone.
    auto *folderSub = new ZvMenu(menu);
    entry(folderSub, 0, "Insert folder", nullptr, this, SLOT(slot_FolderMenu()));
    entry(folderSub, 1, "Create a new sub folder", nullptr, this, SLOT(slot_FolderMenu()));
    folders->setMenu(folderSub);
    entry(menu, 2, "Delete", kDeleteIcon, this, SLOT(slot_AddFolderMenu()));
    entry(menu, 3, "Rename", nullptr, this, SLOT(slot_AddFolderMenu()));
    return menu;
}

// Both non-empty selections share slot_CompilationMenu() although their numbers differ: "Delete"
// is 2 for one play list and 0 for several. The slot counts the selection again to tell the two
// apart, so the conditions here and there must agree. The caller deletes the returned menu.
QMenu *mediaLibraryWidget::buildCompilationMenu(QWidget *parent)
{
    auto *menu = new ZvMenu(parent);
    const int selected = ui->treeWidget_Compilation->selectedItems().size();
    if (selected == 0) {
        entry(menu, 0, "Add playlist", nullptr, this, SLOT(slot_CompilationMenuBlank()));
    } else if (selected == 1) {
        entry(menu, 0, "Create duplicate", nullptr, this, SLOT(slot_CompilationMenu()));
        entry(menu, 1, "Edit", nullptr, this, SLOT(slot_CompilationMenu()));
        entry(menu, 2, "Delete", kDeleteIcon, this, SLOT(slot_CompilationMenu()));
        entry(menu, 3, "Rename", nullptr, this, SLOT(slot_CompilationMenu()));
        entry(menu, 4, "Citation query", nullptr, this, SLOT(slot_CompilationMenu()));
    } else {
        entry(menu, 0, "Delete", kDeleteIcon, this, SLOT(slot_CompilationMenu()));
        entry(menu, 1, "Citation query", nullptr, this, SLOT(slot_CompilationMenu()));
    }
    return menu;
}

void mediaLibraryWidget::on_treeWidget_customContextMenuRequested(const QPoint &)
{
    // Built anew for each request because the entries depend on the current selection. The slot of
    // the chosen entry has run by the time exec() returns, so the menu can be deleted right after.
    QMenu *menu = buildMaterialMenu(this);
    menu->exec(QCursor::pos());
    delete menu;
}

void mediaLibraryWidget::on_treeWidget_Compilation_customContextMenuRequested(const QPoint &)
{
    QMenu *menu = buildCompilationMenu(this);
    menu->exec(QCursor::pos());
    delete menu;
}

// ---- Dispatchers ----

void mediaLibraryWidget::slot_AddMateriaMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_AddMateriaMenu", number);
    runAddEntry(number, TopLevel);
}

void mediaLibraryWidget::slot_MateriaMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_MateriaMenu", number);
    // The selection decides, not the number: several rows are deleted, while with no row the
    // number is an index into the add list. A single row does nothing here, as its menus use
    // slot_FileMateriaMenu() and slot_AddFolderMenu().
    const int selected = ui->treeWidget->selectedItems().size();
    if (selected > 1)
        deleteSelectedMaterials();
    else if (selected == 0)
        runAddEntry(number, TopLevel);
}

void mediaLibraryWidget::slot_FileMateriaMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_FileMateriaMenu", number);
    // The cases follow the numbers given in buildMaterialMenu() for a single material. Number 0
    // opens a submenu and 5 is disabled, so neither has a case.
    switch (number) {
    case 1: insertFolderBeside(); break;
    case 2: deleteSelectedMaterials(); break;
    case 3: renameCurrentMaterial(); break;
    case 4: replaceCurrentMaterial(); break;
    case 6: openContainingFolder(); break;
    case 7: queryMaterialUsage(); break;
    default: break;
    }
}

void mediaLibraryWidget::slot_AddFileMateriaMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_AddFileMateriaMenu", number);
    // "Add local material" goes into the current row's folder; the others to the top level.
    runAddEntry(number, number == 0 ? IntoFolder : TopLevel);
}

void mediaLibraryWidget::slot_AddFolderMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_AddFolderMenu", number);
    if (number == 2)
        deleteSelectedMaterials();
    else if (number == 3)
        renameCurrentMaterial();
}

void mediaLibraryWidget::slot_AddFolderMateriaMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_AddFolderMateriaMenu", number);
    // Every choice goes into the folder, whereas slot_AddFileMateriaMenu() does so for number 0
    // alone.
    runAddEntry(number, IntoFolder);
}

void mediaLibraryWidget::slot_FolderMenu()
{
    const int number = senderNumber();
    writeMenuLine("slot_FolderMenu", number);
    if (number == 0)
        insertTopLevelFolder();
    else if (number == 1)
        createSubFolder();
}

void mediaLibraryWidget::slot_CompilationMenu()
{
    const int number = senderNumber();
    // With several play lists 0 means "Delete", but with one it means "Create duplicate". This
    // test has to come before the switch, or deleting several rows would copy the current one
    // instead.
    if (ui->treeWidget_Compilation->selectedItems().size() > 1) {
        if (number == 0) deleteSelectedCollections();
        return;
    }
    switch (number) {
    case 0: duplicateCollection(); break;
    case 1: editCollection(); break;
    case 2: deleteSelectedCollections(); break;
    case 3: renameCurrentCollection(); break;
    case 4:
        queryCollectionUsage();
        break;
    default: break;
    }
}

void mediaLibraryWidget::slot_CompilationMenuBlank() { on_pushButton_add_Compilation_clicked(); }

// Opens the editor for a new play list. It shares one editor window with editCollection(), so
// whatever an earlier use left behind, such as name, items and edit mode, is reset here.
void mediaLibraryWidget::on_pushButton_add_Compilation_clicked()
{
    // True means the editor was created by this very call and its tree still has to be set up with
    // initTree(). On later calls the existing window is emptied instead, before it is shown again.
    if (ensureCollectionEditor()) {
        placeCollectionEditor();
        m_collectionEditor->initTree();
        m_collectionEditor->resetName();
    } else {
        m_collectionEditor->resetName();
        m_collectionEditor->clearItems();
        placeCollectionEditor();
    }
    m_collectionEditor->retranslateTexts();
    m_collectionEditor->setListMode(ui->treeWidget->isCompactLayout());
    // False marks a new play list; editCollection() sets true and also names the collection being
    // edited.
    m_collectionEditor->setEditMode(false);
    m_collectionEditor->applyTheme();
}

void mediaLibraryWidget::on_pushButton_delete_clicked() { deleteSelectedMaterials(); }
void mediaLibraryWidget::on_pushButton_delete_Compilation_clicked() { deleteSelectedCollections(); }

void mediaLibraryWidget::keyPressEvent(QKeyEvent *event)
{
    // Other keys are passed to the base class so that they keep their normal handling. Delete is
    // not passed on, even on a tab where it does nothing.
    if (event->key() != Qt::Key_Delete) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Index 0 is the materials tab and 1 the play list tab. On the remaining tabs Delete has no
    // effect.
    const int tab = ui->tabWidget->currentIndex();
    if (tab == 0)
        deleteSelectedMaterials();
    else if (tab == 1)
        deleteSelectedCollections();
}

// ---- Folders ----

void mediaLibraryWidget::insertFolderBeside()
{
    FBaseTreeWidget *tree = ui->treeWidget;
    QTreeWidgetItem *current = tree->currentItem();
    if (!current) return;
    // The new folder becomes a sibling of the current row, so it gets that row's parent folder. A
    // null parent means the current row is at the top level.
    const FolderPtr parent = parentFolderOf(current);
    FolderPtr folder;
    ZvElementManager::GetInstance().insertLibraryFolder(tree->elementOfItem(current), nextFolderName().toStdWString(),
                                                        folder, parent);
    if (!folder) return;
    // The index must be taken among the same siblings the element manager was given, hence the
    // choice between the parent row and the tree. One is added to land just below the current row:
    // if that row is at index 2, the folder goes in at 3.
    QTreeWidgetItem *parentRow = parent ? current->parent() : nullptr;
    const int index = (parentRow ? parentRow->indexOfChild(current) : tree->indexOfTopLevelItem(current)) + 1;
    selectOnly(tree, makeFolderRow(parentRow, index, folder));
}

void mediaLibraryWidget::insertTopLevelFolder()
{
    FolderPtr folder;
    // Ignores the current row: no parent folder is passed here, and no parent row below. The -1
    // stands in place of a row position, as there is no neighbour to insert beside.
    ZvElementManager::GetInstance().addLibraryFolder(nextFolderName().toStdWString(), folder, nullptr);
    selectOnly(ui->treeWidget, makeFolderRow(nullptr, -1, folder));
}

void mediaLibraryWidget::createSubFolder()
{
    FBaseTreeWidget *tree = ui->treeWidget;
    QTreeWidgetItem *current = tree->currentItem();
    // A subfolder needs a folder as its parent, so nothing happens when the current row does not
    // yield one.
    const FolderPtr parent = tree->folderOfItem(current);
    if (!parent) return;
    FolderPtr folder;
    // The name is the plain translated word "folder", so several subfolders can start out with the
    // same name. The other two folder commands take theirs from nextFolderName().
    ZvElementManager::GetInstance().addLibraryFolder(lanStr("folder").toStdWString(), folder, parent);
    selectOnly(tree, makeFolderRow(current, -1, folder));
}

// ---- Rename ----

void mediaLibraryWidget::renameCurrentMaterial()
{
    FBaseTreeWidget *tree = ui->treeWidget;
    const ElementPtr element = tree->elementOfItem(tree->currentItem());
    // From a folder's menu without parent, from a material's with the panel.
    auto *dialog = new ReName(element && element->getType() == ZV_ELEMENT_FOLDER ? nullptr : this);
    if (element) dialog->setOldName(QString::fromStdWString(element->getName()));
    connect(dialog, &ReName::renameFinished, this, &mediaLibraryWidget::slot_Rename);
    // show() returns at once and the new name arrives later through renameFinished. slot_Rename()
    // therefore looks up the current row again and does not rely on the element read here.
    dialog->show();
}

void mediaLibraryWidget::slot_Rename(const QString &name)
{
    FBaseTreeWidget *tree = ui->treeWidget;
    QTreeWidgetItem *row = tree->currentItem();
    const ElementPtr element = tree->elementOfItem(row);
    if (!element) return;
    // The element is renamed first because the update message is built from it. The command, the
    // signal and the row's widget then follow with the new name.
    element->setName(name.toStdWString());
    sendCommand(buildUpdateElementMessage(element));
    emit changeAtrributeZoneName(element);
    if (MaterialList *widget = tree->rowWidget(row)) {
        if (element->getType() == ZV_ELEMENT_FOLDER)
            widget->setNameText(name);
        else
            widget->setName(name);
    }
}

void mediaLibraryWidget::renameCurrentCollection()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    const ElementPtr element = tree->elementOfItem(tree->currentItem());
    // Works like renameCurrentMaterial(), but reports to slot_RenameCollection(), which reads the
    // play list tree and not the material tree.
    auto *dialog = new ReName(nullptr);
    if (element) dialog->setOldName(QString::fromStdWString(element->getName()));
    connect(dialog, &ReName::renameFinished, this, &mediaLibraryWidget::slot_RenameCollection);
    dialog->show();
}

void mediaLibraryWidget::slot_RenameCollection(const QString &name)
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    QTreeWidgetItem *row = tree->currentItem();
    const ElementPtr element = tree->elementOfItem(row);
    if (!element) return;
    // An empty name is replaced by the default play list name. The row shows this final text, not
    // the raw input, so that it matches the element.
    const std::wstring text = name.isEmpty() ? defaultPlaylistName() : name.toStdWString();
    element->setName(text);
    if (MaterialList *widget = tree->rowWidget(row)) widget->setName(QString::fromStdWString(text));
}

// ---- Replace, folders on disk, usage ----

void mediaLibraryWidget::replaceCurrentMaterial()
{
    // The choice is read back from m_fileList. Exactly one file is needed, since one element is
    // exchanged for one other; an empty or a multiple choice ends the command without a message.
    chooseMediaFiles();
    if (m_fileList.size() != 1) return;
    FBaseTreeWidget *tree = ui->treeWidget;
    QTreeWidgetItem *row = tree->currentItem();
    const ElementPtr old = tree->elementOfItem(row);
    if (!old) return;
    const FolderPtr parent = parentFolderOf(row);
    ElementPtr replacement;
    // Any result other than 0 counts as a refusal. It is tested before commands are sent or the
    // row is changed, so a refused replacement leaves both the peers and the tree as they were.
    if (ZvElementManager::GetInstance().replaceLibraryElementMedia(old, m_fileList.first().toStdWString(), replacement,
                                                                   parent) != 0) {
        showTip(lanStr("The media is currently playing, and the resources do not support replacement."));
        return;
    }
    // An empty id stands for the top level. For a top-level material the delete command thus
    // carries one pair, the empty folder id with the old element's guid.
    const QString folderId = parent ? QString::fromStdWString(parent->guid()) : QString();
    sendDeleteElements({{folderId, {QString::fromStdWString(old->guid())}}});
    // The row itself stays in place, so the replacement keeps the position of the old material.
    // The widget gets the new element before the row is refilled from it.
    if (MaterialList *widget = tree->rowWidget(row)) widget->setElement(replacement);
    fillMaterialRow(row, replacement, true, true, folderId);
}

void mediaLibraryWidget::openContainingFolder()
{
    const ElementPtr element = ui->treeWidget->elementOfItem(ui->treeWidget->currentItem());
    // Checked again although the menu entry was enabled by the same test, because the file may
    // have gone since. What opens is the directory holding the file, not the file: for
    // /media/a/clip.mp4 it is /media/a.
    if (!hasFileLocation(element)) return;
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFileInfo(QString::fromStdWString(element->getPath())).absolutePath()));
}

// One dialog is created on first use and kept, so a later query replaces the contents shown by the
// previous one. queryCollectionUsage() opens a new window each time instead.
void mediaLibraryWidget::queryMaterialUsage()
{
    if (!m_usageDialog) {
        m_usageDialog = new CustomWidget(dialogParent());
        // The dialog has a parent, so without this flag it would be drawn inside it rather than as
        // a window of its own.
        m_usageDialog->setWindowFlag(Qt::Window);
    }
    m_usageDialog->resize(500, 400);
    const ElementPtr element = ui->treeWidget->elementOfItem(ui->treeWidget->currentItem());
    // Without an element the dialog keeps its earlier contents and is not brought up by this call.
    if (!element) return;
    m_usageDialog->setPanel(this);
    m_usageDialog->setScheme(m_scheme.lock());
    m_usageDialog->setElement(element);
    m_usageDialog->show();
}

// Null until queryMaterialUsage() has run for the first time, so callers must test the result.
CustomWidget *mediaLibraryWidget::usageDialog() const { return m_usageDialog; }

void mediaLibraryWidget::queryCollectionUsage()
{
    // One window per request: several play lists can be compared side by side.
    auto *window = new CustomWidget(dialogParent());
    window->setWindowFlag(Qt::Window);
    // No pointer to the window is kept, so it has to free itself when the user closes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(500, 400);
    const QList<QTreeWidgetItem *> rows = ui->treeWidget_Compilation->selectedItems();
    // Takes the first selected row, where most play list commands use the current one. Without a
    // selection the element is null.
    const ElementPtr element = rows.isEmpty() ? nullptr : ui->treeWidget_Compilation->elementOfItem(rows.first());
    if (!element) {
        // close() also frees a window that was never shown, through the attribute set above; a
        // bare return would leave it allocated until its parent goes.
        window->close();
        return;
    }
    window->setPanel(this);
    window->setScheme(m_scheme.lock());
    window->setElement(element);
    window->show();
}

// ---- Play lists ----

void mediaLibraryWidget::duplicateCollection()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    const ElementPtr element = tree->elementOfItem(tree->currentItem());
    if (!element) return;
    const auto copy = CollectionRegistry::instance().copyCollection(element);
    if (!copy) return;
    // Constructing the item with the tree as parent appends it as the last top-level row and gives
    // the tree ownership. The row is created after the copy has succeeded, so a failed copy leaves
    // no empty row.
    fillCompilationRow(new QTreeWidgetItem(tree), copy, true);
}

void mediaLibraryWidget::editCollection()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    const ElementPtr element = tree->elementOfItem(tree->currentItem());
    if (!element) return;
    // A play list in use by the current scenes must not be edited. The test comes before the
    // editor is touched, so a refusal leaves an already open editor unchanged.
    if (!isElementFreeInCurrentScenes(element)) {
        ZvMessageBox box(QMessageBox::Warning, lanStr("Playlist edit"),
                         lanStr("This is currently playing and editing is prohibited."), QMessageBox::Ok,
                         dialogParent());
        box.exec();
        return;
    }
    // A new editor needs its tree set up, while a reused one still holds the items of its last
    // use. These must be cleared before loadCollection(), or two play lists could end up mixed.
    if (ensureCollectionEditor()) {
        m_collectionEditor->initTree();
    } else {
        m_collectionEditor->clearItems();
        m_collectionEditor->setListMode(ui->treeWidget->isCompactLayout());
    }
    m_collectionEditor->loadCollection(std::dynamic_pointer_cast<ZvCollectionElement>(element));
    m_collectionEditor->show();
    m_collectionEditor->retranslateTexts();
    m_collectionEditor->setEditMode(true);
    // The cast gives null if the element is not a ZvCollectionElement, and the editor then
    // receives null both here and in loadCollection().
    m_collectionEditor->setEditedCollection(std::dynamic_pointer_cast<ZvCollectionElement>(element));
    m_collectionEditor->applyTheme();
}

// Creates the editor on first use and returns true for that call only; later calls return false
// and keep the window. The callers use the result to choose between setting up the tree and
// clearing old contents. The signals are connected here so that each is connected once: repeating
// it per opening would make every save run its slot several times.
bool mediaLibraryWidget::ensureCollectionEditor()
{
    if (m_collectionEditor) return false;
    m_collectionEditor = new MaterialCollection(this);
    m_collectionEditor->setLibraryWidget(this);
    connect(m_collectionEditor, &MaterialCollection::AddCollection, this, &mediaLibraryWidget::addCollectionItem);
    connect(m_collectionEditor, &MaterialCollection::UpdateCollection, this, &mediaLibraryWidget::update_collection);
    m_collectionEditor->setSourceTree(ui->treeWidget);
    return true;
}

void mediaLibraryWidget::placeCollectionEditor()
{
    // Centred over the main window, near the top of the screen.
    QWidget *window = mainWindowInstance ? mainWindowInstance : this->window();
    // Half of the width left over is the offset inside the window, which is then mapped to screen
    // coordinates. With a 1600 wide window at screen x 100 and a 600 wide editor, the offset is
    // 500 and the editor's x is 600. The y from the mapping is not used.
    const QPoint centre = window->mapToGlobal(QPoint((window->width() - m_collectionEditor->width()) / 2, 0));
    m_collectionEditor->move(centre.x(), 34);
    m_collectionEditor->show();
}

void mediaLibraryWidget::update_collection()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    QTreeWidgetItem *row = tree->currentItem();
    MaterialList *widget = tree->rowWidget(row);
    const ElementPtr element = tree->elementOfItem(row);
    // Both are needed: the element supplies the new name and the widget shows it. If the row has
    // lost either, the picture is not requested again.
    if (!widget || !element) return;
    widget->setName(QString::fromStdWString(element->getName()));
    startThumbnailTask(tree, element, false, false, QString());
}

void mediaLibraryWidget::on_update_text_show(std::shared_ptr<ZvElement> element)
{
    if (!element) return;
    FBaseTreeWidget *tree = ui->treeWidget;
    // The element may have no row in the material tree, or a row without a widget; in both cases
    // there is nothing to refresh.
    QTreeWidgetItem *row = tree->findItemByElement(element);
    if (!row) return;
    MaterialList *widget = tree->rowWidget(row);
    if (!widget) return;
    widget->setTexts(QString::fromStdWString(element->getName()), sizeText(element),
                     QString::fromStdWString(element->getDurationText()));
    // Detail columns are written for top-level rows only. A material inside a folder gets its new
    // texts in the row widget above, but no columns.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->elementOfItem(tree->topLevelItem(i)) == element) writeDetailColumns(tree->topLevelItem(i), element);
}

// ---- Double-click: the element into the selected zone ----

void mediaLibraryWidget::on_treeWidget_itemDoubleClicked(QTreeWidgetItem *item, int)
{
    const ElementPtr element = ui->treeWidget->elementOfItem(item);
    // A folder cannot be shown in a zone, so a double-click on one stops here.
    if (!element || element->getType() == ZV_ELEMENT_FOLDER) return;
    // The panel holds the scheme weakly, so it may be gone by now. Each step of the chain passes
    // null on, which leaves the zone as the one value to test: without scheme, scene or selected
    // zone nothing happens.
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    const std::shared_ptr<ZvScence> scene = scheme ? scheme->getEditScence() : nullptr;
    const std::shared_ptr<ZvZone> zone = scene ? scene->getSelectedZone() : nullptr;
    if (!zone) return;
    // The scene replaces first: peers hear of the change only when it happened.
    const std::shared_ptr<ZvZone> replaced = scene->replaceZoneElement(zone, element, true);
    if (!replaced) {
        showTip(lanStr("The zone cannot show this material."));
        return;
    }
    // Peers receive the change as a deletion of the old zone followed by the new one, in that
    // order. The sender callback may be unset, hence the test before the call.
    if (m_sendCommandText) m_sendCommandText(buildDeleteAreaMessage({zone}, currentCanvasType(), 0));
    sendAddArea(replaced);
}

void mediaLibraryWidget::on_treeWidget_Compilation_itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    const ElementPtr element = ui->treeWidget_Compilation->elementOfItem(item);
    if (!element) return;
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    const std::shared_ptr<ZvScence> scene = scheme ? scheme->getEditScence() : nullptr;
    const std::shared_ptr<ZvZone> zone = scene ? scene->getSelectedZone() : nullptr;
    if (!zone) return;
    // As with materials, the scene is changed first and the two commands follow only on success.
    // Here a refusal ends without a tip.
    const std::shared_ptr<ZvZone> replaced = scene->replaceZoneElement(zone, element, true);
    if (!replaced) return;
    if (m_sendCommandText) m_sendCommandText(buildDeleteAreaMessage({zone}, currentCanvasType(), 0));
    sendAddArea(replaced);
    (void)column;
}
