/*
 * Runs the drag and drop of a tile list by hand instead of leaving it to Qt. A left press stores
 * the position and the tile, and a later move beyond the start distance turns them into a drag
 * with a tool payload. Enter, move and drop handlers then check that the payload came from this
 * same list. The stored tile is a plain pointer, so it is cleared when the model drops its row.
 */
#include "app/library/baselistwidget.h"

#include "app/common/dragpayload.h"
#include "app/common/styletable.h"
#include "app/library/toolwidget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

BaseListWidget::BaseListWidget(QWidget *parent) : QListWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setDragDropOverwriteMode(true);
    // This mode also turns on Qt's own drag start, so switching that off has to come after it.
    setDragDropMode(QAbstractItemView::DragDrop);
    // The list starts its drags in mouseMoveEvent.
    setDragEnabled(false);
    // The signal comes before the rows go, while row(pressedItem) can still find the tile. A full
    // clear resets the model instead, hence the second connection.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &BaseListWidget::forgetRemovedTile);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { pressedItem = nullptr; });
}

// The base class empties the model after this part of the list is gone.
BaseListWidget::~BaseListWidget()
{
    // Otherwise those late model signals would reach handlers that write to pressedItem after its
    // lifetime has ended.
    disconnect(model(), nullptr, this, nullptr);
}

void BaseListWidget::forgetRemovedTile(const QModelIndex &, int first, int last)
{
    if (!pressedItem) return;
    // Both ends count: with row 3 pressed, removing rows 2 to 4 forgets the tile. Removing rows 0
    // to 1 keeps it, as the item stays at its address and merely moves to row 1.
    const int pressedRow = row(pressedItem);
    if (pressedRow >= first && pressedRow <= last) pressedItem = nullptr;
}

bool BaseListWidget::takesToolDrag(const QMimeData *payload, const QObject *source) const
{
    return source == this && isToolPayload(payload);
}

bool BaseListWidget::takesToolDragAt(const QMimeData *payload, const QObject *source, const QPoint &pos) const
{
    if (!takesToolDrag(payload, source)) return false;
    QListWidgetItem *target = itemAt(pos);
    return target && target != pressedItem && row(target) != 0;
}

void BaseListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressPos = event->pos();
        // A press on empty space stores null, which stops mouseMoveEvent from starting a drag.
        pressedItem = itemAt(event->pos());
    }
    QListWidget::mousePressEvent(event);
}

void BaseListWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressedItem) return;
    // Mouse tracking also delivers moves with no button down, and the tile stays stored after
    // release, so the button is tested again. With a start distance of 10, a move by 6 and 4 does
    // not start a drag, but 6 and 5 does.
    if ((event->buttons() & Qt::LeftButton) &&
        (event->pos() - pressPos).manhattanLength() > QApplication::startDragDistance()) {
        auto *tile = qobject_cast<ToolWidget *>(itemWidget(pressedItem));
        auto *drag = new QDrag(this);
        drag->setMimeData(makeToolPayload(tile ? tile->toolKind() : DRAG_NONE, pressedItem));
        if (tile) {
            QPixmap picture(tile->iconPath());
            if (!picture.isNull()) {
                picture = picture.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                drag->setPixmap(picture);
                // The pointer holds the picture at the middle of its left edge: a 40x20 icon is
                // scaled to 80x40 and gets the hot spot (0, 20).
                drag->setHotSpot(QPoint(0, picture.height() / 2));
            }
        }
        // A drop on a canvas is not accepted there, so the list keeps its tiles.
        if (drag->exec(Qt::MoveAction) != Qt::MoveAction) return;
    }
    QListWidget::mouseMoveEvent(event);
}

void BaseListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (takesToolDrag(event->mimeData(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BaseListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (takesToolDragAt(event->mimeData(), event->source(), event->pos())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BaseListWidget::dropEvent(QDropEvent *event)
{
    // Repaints to wipe any drop marker. The base handler is not called, so the drop neither
    // inserts nor moves a row.
    viewport()->update();
    if (takesToolDrag(event->mimeData(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void applyToolListStyle(QWidget *widget)
{
    if (widget) widget->setStyleSheet(themeStyleSheet(QStringLiteral("listWidget_ToolWidget")));
}
