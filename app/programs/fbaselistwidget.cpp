/*
 * Reorders program tiles by drag and drop, and applies the same kind of move when it arrives as
 * guids. A press records the item, a long enough mouse move fills m_dragged and runs the drag, and
 * a drop hands m_dragged to moveTiles. Both routes move the programs in the scheme first and then
 * let reinsertTiles replace the list items; only the local route sends a message. The drag's
 * payload is empty, so m_dragged must stay valid from prepareDrag until the drop. Moved items are
 * deleted and made anew, so pointers to them are dead afterwards.
 */
#include "app/programs/fbaselistwidget.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/programs/programlist.h"

#include "net/scencemessages.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

#include <algorithm>

void applyProgramListStyle(QWidget *list)
{
    list->setStyleSheet(styleSheetFor(currentStyleName(), QStringLiteral("listWidget_program")));
}

FBaseListWidget::FBaseListWidget(QWidget *parent) : QListWidget(parent), m_sink(&ZoneCommandSink::commandClient())
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropOverwriteMode(false);
    setDragDropMode(QAbstractItemView::DragDrop);
}

// Null for a row out of range, a row without a widget or a row whose widget is of another type, so
// code that loops over rows has to test the result.
ProgramList *FBaseListWidget::tileAt(int row) const
{
    QListWidgetItem *it = item(row);
    return it ? qobject_cast<ProgramList *>(itemWidget(it)) : nullptr;
}

void FBaseListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_pressedItem = itemAt(event->pos());
    } else if (event->button() == Qt::RightButton) {
        m_pressedItem = itemAt(event->pos());
    }
    QListWidget::mousePressEvent(event);
}

QList<QListWidgetItem *> FBaseListWidget::prepareDrag(QListWidgetItem *pressed)
{
    m_dragged.clear();
    m_pressedItem = pressed;
    // row() gives -1 for an item that is not in this list, so the one test rejects it together
    // with row 0.
    if (!pressed || row(pressed) < 1) return m_dragged;
    ProgramList *tile = qobject_cast<ProgramList *>(itemWidget(pressed));
    if (!tile || !tile->program()) return m_dragged;
    m_dragged = selectedItems();
    m_dragged.removeAll(item(0));
    if (m_dragged.isEmpty()) m_dragged << pressed;
    return m_dragged;
}

void FBaseListWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressedItem) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    // While an item is pressed the base class does not see the move; it would otherwise start Qt's
    // own item drag with a different payload.
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The distance must be exceeded, not just reached: with a start distance of 10, a shift of 6
    // and 4 pixels still waits and 7 and 4 starts the drag.
    if ((event->pos() - m_pressPos).manhattanLength() <= QApplication::startDragDistance()) return;
    if (prepareDrag(m_pressedItem).isEmpty()) return;

    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMimeType), QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    QPixmap picture;
    if (ProgramList *tile = qobject_cast<ProgramList *>(itemWidget(m_pressedItem)))
        picture = QPixmap::fromImage(tile->thumbnailImage());
    if (!picture.isNull()) {
        picture = picture.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        // Without a thumbnail the drag shows a grey square with the number of dragged tiles. The
        // painter is local to this branch, so it has finished before setPixmap takes the picture.
        picture = QPixmap(80, 80);
        picture.fill(QColor(200, 200, 200, 150));
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(m_dragged.size()));
    }
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(-8, -8));
    // exec blocks until the drag ends, so a drop on this list runs dropEvent and moveTiles inside
    // this call.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction) == Qt::MoveAction) m_dragged.clear();
    // The drop may have deleted the pressed item, so the pointer is forgotten before a later event
    // can use it.
    m_pressedItem = nullptr;
    clearDropMarker();
    viewport()->update();
}

void FBaseListWidget::clearDropMarker()
{
    if (!m_marked) return;
    m_marked->dropMarker = 0;
    m_marked->update();
    m_marked = nullptr;
}

void FBaseListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    clearDropMarker();
    if (event->mimeData()->hasFormat(QString::fromLatin1(kMimeType))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FBaseListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    clearDropMarker();
    QListWidgetItem *over = itemAt(event->pos());
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kMimeType)) || !over || over == m_pressedItem ||
        row(over) < 1) {
        event->ignore();
        return;
    }
    if (ProgramList *tile = qobject_cast<ProgramList *>(itemWidget(over))) {
        const QRect r = visualItemRect(over);
        // For a tile at x 100 and 80 wide the middle is 140: 139 marks the left edge (1), 140 the
        // right edge (2). dropAt splits at the same point, so the marker shows where the tile will
        // land.
        const bool before = event->pos().x() < r.x() + r.width() / 2;
        tile->dropMarker = before ? 1 : 2;
        tile->update();
        m_marked = tile;
        qDebug() << (before ? "up****************" : "down****************");
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void FBaseListWidget::dropEvent(QDropEvent *event)
{
    // Must come before dropAt, which can delete the very tile m_marked points to.
    clearDropMarker();
    // Only this list's own drags: the dragged items live here, not in the payload.
    const QObject *source = event->source();
    const bool ours = !source || source == this || source == viewport();
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kMimeType))) {
        event->ignore();
    } else if (ours && dropAt(event->pos())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    viewport()->update();
}

bool FBaseListWidget::dropAt(const QPoint &pos)
{
    if (m_dragged.isEmpty()) return false;
    QListWidgetItem *target = itemAt(pos);
    const bool after = target && pos.x() >= visualItemRect(target).x() + visualItemRect(target).width() / 2;
    moveTiles(m_dragged, target, after);
    // moveTiles gets m_dragged by reference, so it is emptied only after that call, when its moved
    // items no longer exist.
    m_dragged.clear();
    emit itemDropped(this);
    return true;
}

void FBaseListWidget::moveTiles(const QList<QListWidgetItem *> &dragged, QListWidgetItem *target, bool after)
{
    if (!target || row(target) < 1 || dragged.contains(target)) return;
    // Finds the item the tiles will stand before. Dragged items are skipped because they are about
    // to be deleted; null means the end of the list.
    QListWidgetItem *before = after ? item(row(target) + 1) : target;
    while (before && dragged.contains(before)) before = item(row(before) + 1);
    ProgramList *beforeTile = before ? qobject_cast<ProgramList *>(itemWidget(before)) : nullptr;
    const std::shared_ptr<ZvScence> targetProgram = beforeTile ? beforeTile->program() : nullptr;

    std::list<std::wstring> guids;
    QList<int> rows;
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    // Walks from last to first, and the guids, the scheme moves and the rows share that order:
    // dragged items A, B give new tiles B, A. Without a living scheme the tiles still move.
    for (auto it = dragged.crbegin(); it != dragged.crend(); ++it) {
        ProgramList *tile = qobject_cast<ProgramList *>(itemWidget(*it));
        if (!tile || !tile->program()) continue;
        guids.push_back(tile->program()->getGuid());
        if (scheme) scheme->moveProgram(tile->program(), targetProgram);
        rows << row(*it);
    }
    if (rows.isEmpty()) return;
    // Both the rows and the row of the anchor are counted before anything is removed;
    // reinsertTiles corrects for the removals.
    const QList<QListWidgetItem *> made = reinsertTiles(rows, before ? row(before) : count());
    clearSelection();
    for (QListWidgetItem *it : made) it->setSelected(true);
    viewport()->update();
    const QString group = m_groupName ? m_groupName() : QString();
    m_sink->sendCommand(buildMoveScenceMessage(group.toStdWString(),
                                               targetProgram ? targetProgram->getGuid() : std::wstring(), guids));
}

QList<QListWidgetItem *> FBaseListWidget::reinsertTiles(const QList<int> &rows, int beforeRow)
{
    // New tiles first: the old ones go with their items.
    QList<ProgramList *> tiles;
    QList<QSize> sizes;
    for (int r : rows) {
        ProgramList *old = tileAt(r);
        tiles << (m_makeTile ? m_makeTile(old) : nullptr);
        sizes << item(r)->sizeHint();
    }
    // Removing from the bottom up keeps the remaining row numbers right. Each removal above the
    // anchor pulls the insert position up by one: rows 2 and 1 before row 4 give 4 - 2 = 2.
    QList<int> descending = rows;
    std::sort(descending.begin(), descending.end(), std::greater<int>());
    int insertAt = beforeRow;
    for (int r : descending) {
        if (r < beforeRow) --insertAt;
        delete takeItem(r);
    }
    QList<QListWidgetItem *> made;
    for (int i = 0; i < tiles.size(); ++i) {
        auto *it = new QListWidgetItem;
        it->setSizeHint(sizes.at(i));
        insertItem(insertAt + i, it);
        // The item must already be in the list, since a widget is attached by the item's position
        // there.
        if (tiles.at(i)) setItemWidget(it, tiles.at(i));
        made << it;
    }
    return made;
}

void FBaseListWidget::moveProgramsByGuid(const std::wstring &targetGuid, const std::vector<std::wstring> &guids)
{
    int targetRow = -1;
    QList<int> rows;
    for (int r = 1; r < count(); ++r) {
        ProgramList *tile = tileAt(r);
        if (!tile || !tile->program()) continue;
        const std::wstring guid = tile->program()->getGuid();
        if (targetRow < 0 && !targetGuid.empty() && guid == targetGuid) targetRow = r;
        if (std::find(guids.begin(), guids.end(), guid) != guids.end()) rows << r;
    }
    if (rows.isEmpty()) return;
    // A target that is itself being moved leaves no fixed place to insert at, so nothing changes.
    // An empty or unknown target guid keeps targetRow at -1, which passes here and means the end.
    if (rows.contains(targetRow)) return;
    const std::shared_ptr<ZvScence> targetProgram = targetRow > 0 ? tileAt(targetRow)->program() : nullptr;
    QList<int> reversed;
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    // The scheme moves come first because they read the programs from the old tiles. With the
    // target in row 1, rows 3 and 4 are passed on as 4, 3 and land in rows 1 and 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (scheme) scheme->moveProgram(tileAt(*it)->program(), targetProgram);
        reversed << *it;
    }
    reinsertTiles(reversed, targetRow > 0 ? targetRow : count());
}
