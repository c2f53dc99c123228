#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTreeWidget>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class MaterialList;
class MyDelegate;
class ZvElement;
class ZvFolderElement;

// The tree of media-library rows. Column 0 of every row shows a MaterialList that holds
// the row's element; the tree reaches elements only through those widgets. It starts
// drags of its selected rows, moves rows inside itself by drag and drop (cloning a row
// with its subtree at the new place, the row widgets moving along) and mirrors every
// move into the library or the play-list registry, so that the two keep one order.
class FBaseTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // Files dropped from outside: the paths, the folder they go into (empty: the top
    // level) and that folder's row (null at the top level). When set, the library adds
    // them itself without blocking; otherwise the tree adds them at once.
    using FileDropHandler =
        std::function<void(const QStringList &, const std::shared_ptr<ZvFolderElement> &, QTreeWidgetItem *)>;
    // Whether an element is still making its thumbnail (such rows cannot be dragged).
    using BusyTest = std::function<bool(const std::shared_ptr<ZvElement> &)>;

    explicit FBaseTreeWidget(QWidget *parent = nullptr);
    ~FBaseTreeWidget() override;

    void setDropDelegate(MyDelegate *delegate) { dropDelegate = delegate; }
    MyDelegate *getDropDelegate() const { return dropDelegate; }
    void setItemDragEnabled(bool on) { itemDragEnabled = on; }
    void setCompactLayout(bool on) { compactLayout = on; }
    void setTreeKind(int kind) { treeKind = kind; }
    int getTreeKind() const { return treeKind; }
    void setAcceptFileDrops(bool on) { acceptFileDrops = on; }
    bool isCompactLayout() const { return compactLayout; }
    void setFileDropHandler(FileDropHandler handler) { m_fileDropHandler = std::move(handler); }
    void setBusyTest(BusyTest test) { m_busyTest = std::move(test); }

    void applyLayout();
    void toggleLayout();
    void applyCompactLayout();
    void applyDetailLayout();
    void reselectSelected();

    MaterialList *rowWidget(QTreeWidgetItem *item) const;
    QTreeWidgetItem *itemOfIndex(const QModelIndex &index) const { return itemFromIndex(index); }
    std::shared_ptr<ZvElement> elementOfItem(QTreeWidgetItem *item) const;
    QTreeWidgetItem *findItemByElement(const std::shared_ptr<ZvElement> &element) const;
    // Puts the widget into column 0 of the row and notes the row of the widget's element,
    // so that finding it needs no walk through the tree.
    void setRowWidget(QTreeWidgetItem *item, MaterialList *widget);
    QTreeWidgetItem *findItemByGuid(const std::wstring &guid) const;
    static QTreeWidgetItem *lastDescendant(QTreeWidgetItem *item);
    static int dropZone(const QRect &rect, const QPoint &pos, bool isFolder);
    QList<std::pair<QTreeWidgetItem *, MaterialList *>> selectedMaterialRows() const;
    static bool isOutsideItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *item);
    static void removeNestedItems(QList<QTreeWidgetItem *> &items);
    void removeItem(QTreeWidgetItem *item);
    void removeSelectedItems();
    void copyTreeFrom(FBaseTreeWidget *source);
    void filterByName(const QString &text);
    void moveSelectionUp();
    void moveSelectionDown();
    void clearDropIndicator();
    void moveTopLevelItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *target, int position);

    // Whether the row's element is a folder.
    bool isFolderItem(QTreeWidgetItem *item) const;
    // The folder of a row: its element when that is a folder, else none.
    std::shared_ptr<ZvFolderElement> folderOfItem(QTreeWidgetItem *item) const;
    // The rows made by the last move, selected once it is over.
    const QVector<QTreeWidgetItem *> &lastMovedItems() const { return movedItems; }
    bool isDropAllowed() const { return dropAllowed; }

    // The moves themselves, as a drop runs them (public so that a test can run every
    // case without a drag session).
    void moveDraggedItem(QTreeWidgetItem *pressed, QTreeWidgetItem *target, const QPoint &pos);
    void moveDragItems(QList<QTreeWidgetItem *> items, QTreeWidgetItem *target, const QPoint &pos);
    // Ends a move as the return of an own drag does: the dragged rows go, the clones are
    // selected.
    void finishMove(const QList<QTreeWidgetItem *> &dragged);
    // Whether a drop of these rows at the position may happen (not onto or into them).
    bool canDropAt(const QList<QTreeWidgetItem *> &items, const QPoint &pos) const;

signals:
    void AddMaterial(QTreeWidgetItem *row, std::shared_ptr<ZvElement> element, bool makeThumbnail, bool sendFileInfo,
                     QString folderId);
    void AddFolder(QTreeWidgetItem *row, std::shared_ptr<ZvFolderElement> folder, int depth, bool newRows,
                   bool sendFileInfo, QString folderId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void moveElementInModel(QTreeWidgetItem *moved, QTreeWidgetItem *newParent,
                            const std::shared_ptr<ZvElement> &before);
    void transferRowWidgets(QTreeWidgetItem *from, QTreeWidgetItem *to);
    void insertClone(QTreeWidgetItem *parent, int index, QTreeWidgetItem *clone);
    void detach(QTreeWidgetItem *item);
    void showIndicator(QTreeWidgetItem *target, const QPoint &pos);
    bool isOwnPayload(const QDropEvent *event) const;
    void addDroppedFiles(const QList<QUrl> &urls, QTreeWidgetItem *target);
    void onFolderExpanded(QTreeWidgetItem *item, bool expanded);

    MyDelegate *dropDelegate = nullptr;
    QTreeWidgetItem *pressedItem = nullptr;
    QPoint pressPos;
    QList<QTreeWidgetItem *> dragItems;
    QVector<QTreeWidgetItem *> movedItems;
    bool multiDropDone = false;
    bool dropAllowed = true;
    bool itemDragEnabled = true;
    bool compactLayout = true;
    int treeKind = 2;
    bool acceptFileDrops = false;
    FileDropHandler m_fileDropHandler;
    BusyTest m_busyTest;
    // The first row of each element, rebuilt in one walk when a lookup misses and dropped
    // whenever rows leave the tree (so every item in it is alive): a library of
    // thousands of rows finds a row without walking them all each time.
    mutable QHash<const ZvElement *, QTreeWidgetItem *> m_rowOfElement;
};

// The theme's "treeWidget_Compilation" sheet on the widget.
void applyCompilationTreeStyle(QWidget *widget);
