/*
 * Shows elements as tree rows, finds rows again by element or guid, and moves rows by drag and
 * drop or by up and down steps. A drag starts in mouseMoveEvent, which blocks in the drag loop
 * while dragMoveEvent and dropEvent run. The drop clones the rows at the new place, hands the row
 * widgets over and takes the old rows out. Back in mouseMoveEvent, finishMove deletes those old
 * rows and selects the clones. pressedItem, dragItems, multiDropDone and movedItems carry the
 * state between these steps, and treeKind decides which model, if any, follows a drop.
 */
#include "app/library/fbasetreewidget.h"

#include "app/common/dragpayload.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/library/materiallist.h"
#include "app/library/mydelegate.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/element/collectionregistry.h"

#include <QApplication>
#include <algorithm>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QQueue>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

namespace {

const char *const kClosedFolderIcon = ":/resource/zvicon/close_24.png";
const char *const kOpenFolderIcon = ":/resource/zvicon/open_24.png";

// Gives the row after item under the same parent, or null when item is the last one or is not in
// this tree (index -1).
QTreeWidgetItem *nextSiblingOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (index < 0 || index + 1 >= count) return nullptr;
    return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
}

// The top level has no parent item to ask, so the tree itself gives the index there.
int indexInParent(QTreeWidget *tree, QTreeWidgetItem *item)
{
    return item->parent() ? item->parent()->indexOfChild(item) : tree->indexOfTopLevelItem(item);
}

// Whether item is one of items or lies below one of them.
bool isInsideAny(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *item)
{
    // The walk begins at item itself, so a row counts as inside its own list; a null item ends the
    // loop at once and gives false.
    for (QTreeWidgetItem *walk = item; walk; walk = walk->parent())
        if (items.contains(walk)) return true;
    return false;
}

} // namespace

FBaseTreeWidget::FBaseTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setDragDropOverwriteMode(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { onFolderExpanded(item, true); });
    // The cache holds raw row pointers. These signals come before the model changes, so the
    // pointers are dropped while the rows still exist.
    const auto forget = [this] { m_rowOfElement.clear(); };
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(model(), &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { onFolderExpanded(item, false); });
}

// The lambdas connected in the constructor clear m_rowOfElement, which is already destroyed when
// the base class tears down its model, so they must be cut off here.
FBaseTreeWidget::~FBaseTreeWidget()
{
    // The model outlives this part of the tree and resets as it goes.
    disconnect(model(), nullptr, this, nullptr);
}

// ---- Layouts ----

void FBaseTreeWidget::applyLayout()
{
    if (compactLayout)
        applyCompactLayout();
    else
        applyDetailLayout();
}

// setCompactLayout only stores the flag; here the flag flips and the columns follow at once.
void FBaseTreeWidget::toggleLayout()
{
    compactLayout = !compactLayout;
    applyLayout();
}

void FBaseTreeWidget::applyCompactLayout()
{
    setColumnCount(1);
    setHeaderHidden(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Column 0 exists in both layouts, and it is the one that carries the row widgets. The labels must
// stay in the order of the seven columns.
void FBaseTreeWidget::applyDetailLayout()
{
    setColumnCount(7);
    setHeaderLabels({lanStr("Thumbnail"), lanStr("Name"), lanStr("ID"), lanStr("Resolving Power"), lanStr("Type"),
                     lanStr("Duration"), lanStr("Path")});
    setHeaderHidden(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void FBaseTreeWidget::reselectSelected()
{
    for (QTreeWidgetItem *item : selectedItems()) item->setSelected(true);
}

// ---- Lookups ----

MaterialList *FBaseTreeWidget::rowWidget(QTreeWidgetItem *item) const
{
    // Gives null for a null item, for a row without a widget and for a widget of another class, so
    // callers need only one check.
    return item ? qobject_cast<MaterialList *>(itemWidget(item, 0)) : nullptr;
}

std::shared_ptr<ZvElement> FBaseTreeWidget::elementOfItem(QTreeWidgetItem *item) const
{
    const MaterialList *widget = rowWidget(item);
    return widget ? widget->getElement() : nullptr;
}

bool FBaseTreeWidget::isFolderItem(QTreeWidgetItem *item) const
{
    const std::shared_ptr<ZvElement> element = elementOfItem(item);
    return element && element->getType() == ZV_ELEMENT_FOLDER;
}

// The type is checked first because the static cast itself verifies nothing; a media row, an empty
// row and null all give null.
std::shared_ptr<ZvFolderElement> FBaseTreeWidget::folderOfItem(QTreeWidgetItem *item) const
{
    const std::shared_ptr<ZvElement> element = elementOfItem(item);
    if (!element || element->getType() != ZV_ELEMENT_FOLDER) return nullptr;
    return std::static_pointer_cast<ZvFolderElement>(element);
}

QTreeWidgetItem *FBaseTreeWidget::findItemByElement(const std::shared_ptr<ZvElement> &element) const
{
    if (!element) return nullptr;
    // A hit is checked: a row widget may have taken another element (Replace).
    QTreeWidgetItem *cached = m_rowOfElement.value(element.get());
    if (cached && elementOfItem(cached) == element) return cached;
    // A miss or a stale hit rebuilds the whole map in one walk. An element that has no row
    // therefore costs a full walk on every lookup.
    m_rowOfElement.clear();
    for (QTreeWidgetItemIterator it(const_cast<FBaseTreeWidget *>(this)); *it; ++it) {
        // Parents come before their children in the walk, and a row already noted is kept, so an
        // element shown twice maps to its topmost row.
        if (const std::shared_ptr<ZvElement> held = elementOfItem(*it))
            if (!m_rowOfElement.contains(held.get())) m_rowOfElement.insert(held.get(), *it);
    }
    return m_rowOfElement.value(element.get());
}

// The widget should hold its element before it comes here, since the row is noted under that
// element; without one the row is found only by a later walk.
void FBaseTreeWidget::setRowWidget(QTreeWidgetItem *item, MaterialList *widget)
{
    if (!item) return;
    setItemWidget(item, 0, widget);
    if (const std::shared_ptr<ZvElement> element = widget ? widget->getElement() : nullptr)
        if (!m_rowOfElement.contains(element.get())) m_rowOfElement.insert(element.get(), item);
}

// Walks the tree each time, as the cache is keyed by element and not by guid; the first match from
// the top wins.
QTreeWidgetItem *FBaseTreeWidget::findItemByGuid(const std::wstring &guid) const
{
    for (QTreeWidgetItemIterator it(const_cast<FBaseTreeWidget *>(this)); *it; ++it) {
        const std::shared_ptr<ZvElement> element = elementOfItem(*it);
        if (element && element->guid() == guid) return *it;
    }
    return nullptr;
}

// Follows the last child at each level down to a row without children. A row with no children is
// returned itself, and null stays null.
QTreeWidgetItem *FBaseTreeWidget::lastDescendant(QTreeWidgetItem *item)
{
    while (item && item->childCount() > 0) item = item->child(item->childCount() - 1);
    return item;
}

// Returns 0 for above, 1 for into and 2 for below. With a rect at y 100 and height 34 the middle
// is 117: on a folder, y 113 gives 0, 114 to 120 give 1 and 121 gives 2. Other rows have no middle
// band, so 116 gives 0 and 117 gives 2.
int FBaseTreeWidget::dropZone(const QRect &rect, const QPoint &pos, bool isFolder)
{
    const int mid = rect.y() + rect.height() / 2;
    if (isFolder) {
        if (pos.y() < mid - 3) return 0;
        if (pos.y() <= mid + 3) return 1;
        return 2;
    }
    return pos.y() < mid ? 0 : 2;
}

// Folders and rows without an element are left out, so each pair has a widget that holds a
// non-folder element.
QList<std::pair<QTreeWidgetItem *, MaterialList *>> FBaseTreeWidget::selectedMaterialRows() const
{
    QList<std::pair<QTreeWidgetItem *, MaterialList *>> rows;
    for (QTreeWidgetItem *item : selectedItems()) {
        MaterialList *widget = rowWidget(item);
        const std::shared_ptr<ZvElement> element = widget ? widget->getElement() : nullptr;
        if (element && element->getType() != ZV_ELEMENT_FOLDER) rows.append({item, widget});
    }
    return rows;
}

// A null item stands for the empty area below the rows and counts as outside.
bool FBaseTreeWidget::isOutsideItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *item)
{
    return !item || !isInsideAny(items, item);
}

void FBaseTreeWidget::removeNestedItems(QList<QTreeWidgetItem *> &items)
{
    // remove_if shifts entries while the test still reads the list, so the test looks into an
    // untouched copy. It starts at the parent because every row is in the list itself. With folder
    // F, its child A and an unrelated B, the result is F and B.
    const QList<QTreeWidgetItem *> all = items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](QTreeWidgetItem *item) { return item->parent() && isInsideAny(all, item->parent()); }),
                items.end());
}

// Only the row and its subtree go; no element is taken out of the library or the registry here.
void FBaseTreeWidget::removeItem(QTreeWidgetItem *item)
{
    if (!item) return;
    detach(item);
    delete item;
}

void FBaseTreeWidget::removeSelectedItems()
{
    QList<QTreeWidgetItem *> items = selectedItems();
    // Deleting a folder row deletes its children too, so a selected child left in the list would
    // be a dangling pointer by its turn.
    removeNestedItems(items);
    for (QTreeWidgetItem *item : items) removeItem(item);
}

void FBaseTreeWidget::clearDropIndicator()
{
    if (!dropDelegate) return;
    dropDelegate->setAboveItem(nullptr);
    dropDelegate->setIntoItem(nullptr);
    dropDelegate->setBelowItem(nullptr);
}

// ---- Copy, filter, folder icons ----

void FBaseTreeWidget::copyTreeFrom(FBaseTreeWidget *source)
{
    // The old rows go before the null check, so a null source leaves this tree empty.
    clear();
    if (!source) return;
    compactLayout = source->compactLayout;
    applyLayout();
    for (int i = 0; i < source->topLevelItemCount(); ++i) addTopLevelItem(source->topLevelItem(i)->clone());
    // clone() copies items with their children but not the widgets set on them. The queue walks
    // both trees in step, pairing each source row with its copy, and builds a new MaterialList for
    // each row that holds an element.
    QQueue<std::pair<QTreeWidgetItem *, QTreeWidgetItem *>> queue;
    for (int i = 0; i < source->topLevelItemCount(); ++i) queue.enqueue({source->topLevelItem(i), topLevelItem(i)});
    while (!queue.isEmpty()) {
        const auto [from, to] = queue.dequeue();
        const MaterialList *sourceWidget = source->rowWidget(from);
        if (sourceWidget && sourceWidget->getElement()) {
            auto *widget = new MaterialList;
            widget->copyFrom(*sourceWidget, compactLayout);
            setItemWidget(to, 0, widget);
        }
        for (int c = 0; c < from->childCount() && c < to->childCount(); ++c)
            queue.enqueue({from->child(c), to->child(c)});
    }
}

void FBaseTreeWidget::filterByName(const QString &text)
{
    // A std::function lets the lambda call itself. Children are judged before their parent,
    // because a folder stays visible when something below it matches. The reverse does not hold: a
    // folder that matches by name does not keep its other children visible.
    std::function<bool(QTreeWidgetItem *)> evaluate = [&](QTreeWidgetItem *item) {
        bool childShown = false;
        // evaluate stands left of the || so that it runs for every child; the other way round, the
        // first match would leave later siblings with their old hidden state.
        for (int i = 0; i < item->childCount(); ++i) childShown = evaluate(item->child(i)) || childShown;
        const MaterialList *widget = rowWidget(item);
        const bool matches = widget && widget->indexOfName(text) >= 0;
        const bool shown = matches || (childShown && isFolderItem(item));
        item->setHidden(!shown);
        return shown;
    };
    for (int i = 0; i < topLevelItemCount(); ++i) evaluate(topLevelItem(i));
}

// Rewrites the row's content with the open or closed icon. The name is read from the element
// again, since setContent takes both together.
void FBaseTreeWidget::onFolderExpanded(QTreeWidgetItem *item, bool expanded)
{
    MaterialList *widget = rowWidget(item);
    if (!widget || !widget->getElement()) return;
    widget->setContent(QString::fromLatin1(expanded ? kOpenFolderIcon : kClosedFolderIcon),
                       QString::fromStdWString(widget->getElement()->getName()), QString(), QString(), true);
    viewport()->update();
}

// ---- Mouse and drag ----

void FBaseTreeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressPos = event->pos();
        // Noted before the base class handles the press; this row is the one a single-row drag
        // will move.
        pressedItem = itemAt(event->pos());
    } else if (event->button() == Qt::RightButton) {
        pressedItem = itemAt(event->pos());
    }
    QTreeWidget::mousePressEvent(event);
}

// The base class is not called, so moving the mouse neither extends the selection nor starts Qt's
// own item drag. One busy row in the selection stops the drag for all of it.
void FBaseTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressedItem || !itemDragEnabled) return;
    if (m_busyTest) {
        for (QTreeWidgetItem *item : selectedItems()) {
            const std::shared_ptr<ZvElement> element = elementOfItem(item);
            if (element && m_busyTest(element)) return;
        }
    }
    if (!(event->buttons() & Qt::LeftButton)) return;
    if ((event->pos() - pressPos).manhattanLength() <= QApplication::startDragDistance()) return;

    // Cleared before the drag loop, so that afterwards it tells whether a multi-row drop ran in
    // this tree during this very drag.
    multiDropDone = false;
    const QList<QTreeWidgetItem *> selected = selectedItems();
    QMimeData *mime = makeLibraryRowPayload(selected.size());
    dragItems = selected;

    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const std::shared_ptr<ZvElement> pressedElement = elementOfItem(pressedItem);
    QPixmap pixmap;
    if (!pressedElement || pressedElement->getType() == ZV_ELEMENT_FOLDER)
        pixmap = QPixmap(QString::fromLatin1(kClosedFolderIcon)).scaled(24, 24);
    else if (pixmap.load(QString::fromStdWString(pressedElement->thumb())))
        pixmap = pixmap.scaled(100, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!pixmap.isNull()) drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(-8, -8));

    // Kept in a local because the drag loop runs event handlers that may change the member.
    QTreeWidgetItem *pressed = pressedItem;
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    if (result == Qt::MoveAction) {
        // dropEvent has run by now and has pruned dragItems for a multi-row drop. Otherwise only
        // the pressed row can have moved.
        finishMove(multiDropDone ? dragItems : QList<QTreeWidgetItem *>{pressed});
        pressedItem = nullptr;
    }
    dragItems.clear();
}

void FBaseTreeWidget::finishMove(const QList<QTreeWidgetItem *> &draggedRows)
{
    // A row inside another dragged row goes with that one.
    QList<QTreeWidgetItem *> dragged = draggedRows;
    // The rows may already be out of the tree, but children still hang below their taken parent,
    // so deleting both would free a child twice.
    removeNestedItems(dragged);
    for (QTreeWidgetItem *item : dragged) {
        // Rows left in the tree were not moved (a refused mirror cannot leave them out).
        if (item->treeWidget() == this) continue;
        delete item;
    }
    if (draggedRows.contains(pressedItem)) pressedItem = nullptr;
    clearSelection();
    // movedItems was filled by the move functions and is emptied here, so the next move starts
    // with a fresh list.
    for (QTreeWidgetItem *clone : movedItems) clone->setSelected(true);
    movedItems.clear();
    clearDropIndicator();
    viewport()->update();
}

// The moved rows are read from this tree's own pressedItem and dragItems, so a row payload from
// another tree cannot be used here.
bool FBaseTreeWidget::isOwnPayload(const QDropEvent *event) const
{
    const QMimeData *mime = event->mimeData();
    return event->source() == this &&
           (mime->hasFormat(libraryItemMimeType) || mime->hasFormat(libraryMultiItemMimeType));
}

void FBaseTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    clearDropIndicator();
    if (isOwnPayload(event) || (event->mimeData()->hasUrls() && acceptFileDrops))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The empty area has no row and accepts any drop; otherwise the target must be neither a dragged
// row nor below one.
bool FBaseTreeWidget::canDropAt(const QList<QTreeWidgetItem *> &items, const QPoint &pos) const
{
    QTreeWidgetItem *target = itemAt(pos);
    return !target || !isInsideAny(items, target);
}

void FBaseTreeWidget::showIndicator(QTreeWidgetItem *target, const QPoint &pos)
{
    if (!dropDelegate) return;
    if (!target) {
        // Over the empty area a drop appends at the top level, so the line goes below the deepest
        // last row of the last top-level branch, or nowhere in an empty tree.
        QTreeWidgetItem *last = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
        dropDelegate->setBelowItem(last && last->childCount() ? lastDescendant(last) : last);
        return;
    }
    switch (dropZone(visualItemRect(target), pos, isFolderItem(target))) {
    case 0: dropDelegate->setAboveItem(target); break;
    case 1: dropDelegate->setIntoItem(target); break;
    default: dropDelegate->setBelowItem(target); break;
    }
}

void FBaseTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    clearDropIndicator();
    viewport()->update();
    // Judged anew on each move, as dropEvent relies on the last verdict; a refusal over one row
    // must not stick for the next.
    dropAllowed = true;
    const QMimeData *mime = event->mimeData();
    const bool own = event->source() == this;
    const bool single = own && mime->hasFormat(libraryItemMimeType);
    const bool multi = own && mime->hasFormat(libraryMultiItemMimeType);
    if (single || multi) {
        const QPoint pos = event->pos();
        QTreeWidgetItem *target = itemAt(pos);
        showIndicator(target, pos);
        const QList<QTreeWidgetItem *> moving = single ? QList<QTreeWidgetItem *>{pressedItem} : dragItems;
        if (target && isInsideAny(moving, target)) dropAllowed = false;
        // Scrolls while the pointer is near an edge. In a tree 400 high, y below 10 scrolls up and
        // y above 340 scrolls down, 3 scroll bar units per event.
        if (pos.y() < 10)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - 3);
        else if (height() - pos.y() < 60)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + 3);
        if (dropAllowed) {
            event->acceptProposedAction();
        } else {
            clearDropIndicator();
            event->ignore();
        }
        return;
    }
    if (mime->hasUrls() && acceptFileDrops) {
        event->acceptProposedAction();
        return;
    }
    clearDropIndicator();
    event->ignore();
}

void FBaseTreeWidget::dropEvent(QDropEvent *event)
{
    clearDropIndicator();
    viewport()->update();
    if (!dropAllowed) return;
    const QMimeData *mime = event->mimeData();
    const bool own = event->source() == this;
    QTreeWidgetItem *target = itemAt(event->pos());
    if (own && mime->hasFormat(libraryItemMimeType)) {
        if (!pressedItem) return;
        moveDraggedItem(pressedItem, target, event->pos());
    } else if (own && mime->hasFormat(libraryMultiItemMimeType)) {
        multiDropDone = true;
        // Prunes the member, not a copy, because mouseMoveEvent passes dragItems to finishMove
        // once the drag loop ends.
        removeNestedItems(dragItems);
        moveDragItems(dragItems, target, event->pos());
    } else if (mime->hasUrls() && acceptFileDrops) {
        event->setDropAction(Qt::MoveAction);
        addDroppedFiles(mime->urls(), target);
        return;
    } else {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// ---- Moves ----

void FBaseTreeWidget::moveElementInModel(QTreeWidgetItem *moved, QTreeWidgetItem *newParent,
                                         const std::shared_ptr<ZvElement> &before)
{
    // Must run while the moved row is still in place: its element comes from its widget and its
    // old folder from its parent. A null before goes with a clone appended at the end.
    const std::shared_ptr<ZvElement> element = elementOfItem(moved);
    switch (treeKind) {
    case 0:
        ZvElementManager::GetInstance().moveLibraryElement(element, folderOfItem(moved->parent()), before,
                                                           folderOfItem(newParent));
        break;
    case 1:
        // Play lists have no folders, so the parents play no part here.
        CollectionRegistry::instance().moveCollection(element, before);
        break;
    // The initial treeKind of 2 ends up here, so a tree whose kind was never set changes only its
    // own rows.
    default:
        break;
    }
}

// Both rows must be in the tree, since widgets are looked up and set by the row's index. A clone
// has the same shape as its source, so children are paired by position.
void FBaseTreeWidget::transferRowWidgets(QTreeWidgetItem *from, QTreeWidgetItem *to)
{
    if (QWidget *widget = itemWidget(from, 0)) setItemWidget(to, 0, widget);
    for (int i = 0; i < from->childCount() && i < to->childCount(); ++i) transferRowWidgets(from->child(i), to->child(i));
}

// A null parent means the top level, and a negative index means append.
void FBaseTreeWidget::insertClone(QTreeWidgetItem *parent, int index, QTreeWidgetItem *clone)
{
    if (parent) {
        if (index < 0) index = parent->childCount();
        parent->insertChild(index, clone);
    } else {
        if (index < 0) index = topLevelItemCount();
        insertTopLevelItem(index, clone);
    }
}

// Takes the row out without deleting it, so the caller then owns it. A top-level row that has
// already left the tree is left alone.
void FBaseTreeWidget::detach(QTreeWidgetItem *item)
{
    if (QTreeWidgetItem *parent = item->parent())
        parent->takeChild(parent->indexOfChild(item));
    else if (item->treeWidget() == this)
        takeTopLevelItem(indexOfTopLevelItem(item));
}

void FBaseTreeWidget::moveDraggedItem(QTreeWidgetItem *pressed, QTreeWidgetItem *target, const QPoint &pos)
{
    if (!pressed) return;
    // Dropping a row onto itself or into its own subtree would put the clone inside the branch
    // that is about to be taken out.
    if (target && isInsideAny({pressed}, target)) return;
    QTreeWidgetItem *clone = pressed->clone();
    if (!target) {
        moveElementInModel(pressed, nullptr, nullptr);
        insertClone(nullptr, -1, clone);
    } else {
        const int zone = dropZone(visualItemRect(target), pos, isFolderItem(target));
        const bool hadChildren = target->childCount() > 0;
        // A target with rows below it is closed during the move and opened again at the end, even
        // if it was closed before.
        if (hadChildren) target->setExpanded(false);
        QTreeWidgetItem *parent = target->parent();
        if (zone == 1) {
            moveElementInModel(pressed, target, nullptr);
            insertClone(target, -1, clone);
        } else if (zone == 2) {
            // The row after the target, passing over the moved row itself.
            QTreeWidgetItem *next = nextSiblingOf(this, target);
            // With A, B, C, D and C dropped below B, the next row is C itself, so D becomes the
            // anchor. The clone goes in at index 3, and taking the old C out leaves A, B, C, D.
            if (next == pressed) next = nextSiblingOf(this, next);
            if (!next) {
                moveElementInModel(pressed, parent, nullptr);
                insertClone(parent, -1, clone);
            } else {
                moveElementInModel(pressed, parent, elementOfItem(next));
                insertClone(parent, indexInParent(this, next), clone);
            }
        } else {
            moveElementInModel(pressed, parent, elementOfItem(target));
            insertClone(parent, indexInParent(this, target), clone);
        }
    }
    // The widgets change over while both rows are in the tree; once the old row is out, its widget
    // can no longer be looked up.
    transferRowWidgets(pressed, clone);
    // Only taken out, not deleted: the drag loop is still running, and finishMove deletes the row
    // after it.
    detach(pressed);
    // Asked again because the count may have changed: an empty folder that just got its first
    // child opens, and one that lost its only child does not.
    if (target && target->childCount() > 0) target->setExpanded(true);
    movedItems.append(clone);
}

void FBaseTreeWidget::moveDragItems(QList<QTreeWidgetItem *> items, QTreeWidgetItem *target, const QPoint &pos)
{
    // Works on the by-value copy, so a caller other than dropEvent may pass a selection with
    // nested rows.
    removeNestedItems(items);
    if (items.isEmpty()) return;
    if (target && isInsideAny(items, target)) return;
    // The order matters: the model move and the anchor's index are read before the old row leaves,
    // and the widgets change over before the detach. The index is worked out anew for each row,
    // since earlier moves shift it.
    auto moveOne = [&](QTreeWidgetItem *item, QTreeWidgetItem *parent, QTreeWidgetItem *anchor) {
        QTreeWidgetItem *clone = item->clone();
        moveElementInModel(item, parent, anchor ? elementOfItem(anchor) : nullptr);
        insertClone(parent, anchor ? indexInParent(this, anchor) : -1, clone);
        transferRowWidgets(item, clone);
        detach(item);
        movedItems.append(clone);
    };
    if (!target) {
        for (QTreeWidgetItem *item : items) moveOne(item, nullptr, nullptr);
    } else {
        // The zone is fixed once, before any row moves, because the target's rect can change
        // afterwards.
        const int zone = dropZone(visualItemRect(target), pos, isFolderItem(target));
        QTreeWidgetItem *parent = target->parent();
        if (zone == 1) {
            for (QTreeWidgetItem *item : items) moveOne(item, target, nullptr);
        } else {
            // The anchor row stays where it is: a dragged row is never an anchor, so the
            // rows land in drag order next to the target, in the tree and the model alike.
            QTreeWidgetItem *anchor = zone == 0 ? target : nextSiblingOf(this, target);
            while (anchor && items.contains(anchor)) anchor = nextSiblingOf(this, anchor);
            // With A, B, C, D, E and B and D dropped below A, B is skipped and C is the anchor. B
            // lands before C, then D before C, giving A, B, D, C, E. Without an anchor the rows
            // are appended to the parent.
            for (QTreeWidgetItem *item : items) moveOne(item, parent, anchor);
        }
    }
    viewport()->update();
}

// Position 0 puts the rows above the target, and any other value below it; without a target they
// go to the end. Only the tree changes here, as moveElementInModel is not called. The old rows are
// deleted in this function, so pointers in items are dead after it returns.
void FBaseTreeWidget::moveTopLevelItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *target, int position)
{
    clearSelection();
    movedItems.clear();
    if (items.isEmpty()) return;
    auto moveTo = [&](QTreeWidgetItem *item, int index) {
        QTreeWidgetItem *clone = item->clone();
        insertClone(nullptr, index, clone);
        transferRowWidgets(item, clone);
        detach(item);
        movedItems.append(clone);
    };
    if (position == 0 && target) {
        const int index = indexOfTopLevelItem(target);
        // Going backwards with a fixed index keeps the order. With A, B, C, D and C and D moved
        // above B, D goes in at 1 and then C at 1, giving A, C, D, B. This needs the moved rows to
        // lie below the target.
        for (int i = items.size() - 1; i >= 0; --i) moveTo(items.at(i), index);
    } else if (target && target != topLevelItem(topLevelItemCount() - 1)) {
        // With A, B, C, D and A and B moved below C, the anchor is D. A goes in at its index 3,
        // and once the old A is out D is at 3 again for B, giving C, A, B, D.
        QTreeWidgetItem *after = topLevelItem(indexOfTopLevelItem(target) + 1);
        for (QTreeWidgetItem *item : items) {
            // Re-read each time: taking a row out before the anchor shifts it.
            moveTo(item, indexOfTopLevelItem(after));
        }
    } else {
        for (QTreeWidgetItem *item : items) moveTo(item, -1);
    }
    for (QTreeWidgetItem *clone : movedItems) clone->setSelected(true);
    for (QTreeWidgetItem *item : items) delete item;
    clearDropIndicator();
    // Emptied here because no finishMove follows, so lastMovedItems is empty after such a move.
    movedItems.clear();
    viewport()->update();
}

void FBaseTreeWidget::moveSelectionDown()
{
    QList<QTreeWidgetItem *> selected = selectedItems();
    if (selected.isEmpty()) return;
    // Sorted by position because the search for a gap below needs rising indexes, which
    // selectedItems does not promise.
    std::sort(selected.begin(), selected.end(),
              [this](QTreeWidgetItem *a, QTreeWidgetItem *b) { return indexOfTopLevelItem(a) < indexOfTopLevelItem(b); });
    QTreeWidgetItem *target = nullptr;
    int previous = indexOfTopLevelItem(selected.first());
    bool broken = false;
    for (int i = 1; i < selected.size(); ++i) {
        const int index = indexOfTopLevelItem(selected.at(i));
        if (index != previous + 1) {
            // The first unselected row after the leading block is the one to step over. With rows
            // 0, 1 and 3 selected, the gap shows at 3 and the target is row 2.
            target = topLevelItem(previous + 1);
            broken = true;
            break;
        }
        previous = index;
    }
    // An unbroken block steps over the row right after it. At the bottom there is no such row,
    // topLevelItem gives null and nothing moves.
    if (!broken) target = topLevelItem(indexOfTopLevelItem(selected.last()) + 1);
    if (!target) {
        viewport()->update();
        return;
    }
    moveTopLevelItems(selected, target, 2);
    // The old pointers in selected are deleted by now, so the moved rows are read from the new
    // selection.
    const QList<QTreeWidgetItem *> now = selectedItems();
    if (!now.isEmpty() && height() - visualItemRect(now.last()).top() < 60)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 3);
    viewport()->update();
}

void FBaseTreeWidget::moveSelectionUp()
{
    QList<QTreeWidgetItem *> selected = selectedItems();
    if (selected.isEmpty()) return;
    std::sort(selected.begin(), selected.end(),
              [this](QTreeWidgetItem *a, QTreeWidgetItem *b) { return indexOfTopLevelItem(a) < indexOfTopLevelItem(b); });
    // Null when the first selected row is at the very top, and then nothing moves. A selection
    // with gaps closes up: with A, B, C, D and B and D selected, the result is B, D, A, C.
    QTreeWidgetItem *target = itemAbove(selected.first());
    if (!target) return;
    moveTopLevelItems(selected, target, 0);
    const QList<QTreeWidgetItem *> now = selectedItems();
    if (!now.isEmpty() && visualItemRect(now.first()).top() < 10)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 3);
    viewport()->update();
}

// ---- Files from outside ----

void FBaseTreeWidget::addDroppedFiles(const QList<QUrl> &urls, QTreeWidgetItem *target)
{
    // Only a drop on a folder row goes into that folder. On a media row, even one inside a folder,
    // or on the empty area, the files go to the top level.
    const std::shared_ptr<ZvFolderElement> folder = folderOfItem(target);
    QStringList paths;
    // Web addresses and other non-local URLs are skipped, so the list can be empty.
    for (const QUrl &url : urls)
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    QTreeWidgetItem *parentRow = folder ? findItemByElement(folder) : nullptr;
    // A set handler takes over completely: this function then adds neither elements nor rows.
    if (m_fileDropHandler) {
        m_fileDropHandler(paths, folder, parentRow);
        return;
    }
    std::vector<std::wstring> wide;
    for (const QString &path : paths) wide.push_back(path.toStdWString());
    std::vector<std::shared_ptr<ZvElement>> added;
    ZvElementManager::GetInstance().addLibraryPaths(wide, added, folder);
    if (folder && !parentRow) return;
    const QString folderText = folder ? QString::fromStdWString(folder->guid()) : QString();
    for (const std::shared_ptr<ZvElement> &element : added) {
        auto *row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(this);
        if (element->getType() != ZV_ELEMENT_FOLDER) {
            // The row is still bare here, without a widget or an element; filling it is left to
            // whoever handles the signal.
            emit AddMaterial(row, element, true, true, folderText);
            continue;
        }
        const auto sub = std::static_pointer_cast<ZvFolderElement>(element);
        auto *widget = new MaterialList;
        widget->setContent(QString::fromLatin1(kClosedFolderIcon), QString::fromStdWString(sub->getName()), QString(),
                           QString(), true);
        widget->resize(34, 34);
        row->setSizeHint(0, QSize(34, 34));
        setItemWidget(row, 0, widget);
        // The element is set before AddFolder goes out, so a handler can already look it up
        // through the row. This path skips setRowWidget, so findItemByElement notes the row on its
        // next walk.
        widget->setElement(sub);
        emit AddFolder(row, sub, 1, true, true, QString::fromStdWString(sub->guid()));
    }
}

void applyCompilationTreeStyle(QWidget *widget)
{
    applyStyleSheet(widget, styleSheetFor(currentStyleName(), QStringLiteral("treeWidget_Compilation")));
}
