// Deleting materials, folders and play lists; elements in use stay and their uses are
// listed.
#include "app/library/medialibrarywidget.h"

#include "app/common/shellvalues.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/medialibraryform.h"
#include "app/library/medialibraydeletetip.h"
#include "net/elementmessages.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"

#include <QQueue>

namespace {

// The guids of every material inside the folder, at any depth, breadth first.
void addMaterialIds(const std::shared_ptr<ZvFolderElement> &folder, QStringList &ids)
{
    // A queue replaces recursion, so deep nesting can't exhaust the call stack. A folder holding
    // A, a subfolder with B, and C gives A, C, B: the subfolder waits until its parent's children
    // are done. Folder guids themselves are not added.
    QQueue<std::shared_ptr<ZvFolderElement>> queue;
    queue.enqueue(folder);
    while (!queue.isEmpty()) {
        const auto current = queue.dequeue();
        for (const auto &child : current->children) {
            if (!child) continue;
            if (child->getType() == ZV_ELEMENT_FOLDER)
                queue.enqueue(std::static_pointer_cast<ZvFolderElement>(child));
            else
                ids.append(QString::fromStdWString(child->guid()));
        }
    }
}

} // namespace

// Removes the elements from the library first, then their rows, then tells the peers. Rows stay in
// the tree during the loop because row->parent() is still read for later rows.
void mediaLibraryWidget::deleteSelectedMaterials()
{
    FBaseTreeWidget *tree = ui->treeWidget;
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    QList<QTreeWidgetItem *> toRemove;
    IdMap deleted;
    // Refers into the map, so it must not be used once the map has been cleared below.
    QStringList &ids = deleted[QString()];
    std::vector<ElementPtr> refused;
    for (QTreeWidgetItem *row : selected) {
        const ElementPtr element = tree->elementOfItem(row);
        if (!element) continue;
        // A top-level row has no parent item, so null is passed on for it.
        const FolderPtr folder = tree->folderOfItem(row->parent());
        // A nonzero result means the element was not removed. Its guid is then left out of the
        // message, and it goes into the tip unless it is a folder.
        if (ZvElementManager::GetInstance().removeLibraryElement(element, folder) != 0) {
            if (element->getType() != ZV_ELEMENT_FOLDER) refused.push_back(element);
            continue;
        }
        if (FBaseTreeWidget::isOutsideItems(selected, row->parent())) toRemove.append(row);
        if (element->getType() == ZV_ELEMENT_FOLDER)
            addMaterialIds(std::static_pointer_cast<ZvFolderElement>(element), ids);
        else
            ids.append(QString::fromStdWString(element->guid()));
    }
    for (QTreeWidgetItem *row : toRemove) tree->removeItem(row);
    // Nothing deleted still sends the command, of the empty list: peers log and ignore it.
    if (ids.isEmpty()) deleted.clear();
    sendDeleteElements(deleted);
    if (!refused.empty()) showDeleteTip(refused);
}

// Needs no folder handling, as each row stands for one collection. The map gets its entry with the
// first success, so if all are refused an empty map is sent.
void mediaLibraryWidget::deleteSelectedCollections()
{
    FBaseTreeWidget *tree = ui->treeWidget_Compilation;
    QList<QTreeWidgetItem *> toRemove;
    IdMap deleted;
    std::vector<ElementPtr> refused;
    for (QTreeWidgetItem *row : tree->selectedItems()) {
        const ElementPtr element = tree->elementOfItem(row);
        if (!element) continue;
        if (CollectionRegistry::instance().removeCollection(element) != 0) {
            refused.push_back(element);
            continue;
        }
        deleted[QString()].append(QString::fromStdWString(element->guid()));
        toRemove.append(row);
    }
    sendDeleteElements(deleted);
    for (QTreeWidgetItem *row : toRemove) tree->removeItem(row);
    if (!refused.empty()) showDeleteTip(refused);
}

void mediaLibraryWidget::sendDeleteElements(IdMap ids)
{
    sendCommand(buildDeleteElementMessage(ids));
}

// The dialog is created on first use and then reused, so the panel, scheme and list are set again
// on each call. The scheme is held weakly: lock() gives an empty pointer once it is gone.
void mediaLibraryWidget::showDeleteTip(const std::vector<ElementPtr> &refused)
{
    if (!m_deleteTip) m_deleteTip = new MedialibrayDeleteTip(dialogParent());
    m_deleteTip->resize(500, 400);
    m_deleteTip->setLibraryWidget(this);
    m_deleteTip->setScheme(m_scheme.lock());
    m_deleteTip->showUsages(refused);
    m_deleteTip->show();
}
