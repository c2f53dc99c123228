/*
 * Draws each tree row through the widget's style and lays the drop marker over it. The tree has to
 * be set first, because paint finds the row's item through it; that item is then compared with the
 * three marked ones, which are never dereferenced here.
 */
#include "app/library/mydelegate.h"

#include "app/library/fbasetreewidget.h"

#include <QApplication>
#include <QPainter>
#include <QTreeWidget>

namespace {

QTreeWidgetItem *itemOf(const QTreeWidget *tree, const QModelIndex &index)
{
    if (const auto *library = qobject_cast<const FBaseTreeWidget *>(tree)) return library->itemOfIndex(index);
    // A plain tree widget's model keeps each row's item as the index's pointer.
    return index.model() == tree->model() ? static_cast<QTreeWidgetItem *>(index.internalPointer()) : nullptr;
}

} // namespace

MyDelegate::MyDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void MyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (!m_tree) return;
    QTreeWidgetItem *item = itemOf(m_tree, index);
    if (!item) return;
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->save();
    painter->setPen(QPen(QColor(135, 206, 250, 255), 2));
    const QRect r = opt.rect;
    if (item == m_above) {
        // The first match wins, so an item set as both above and below gets the upper line only.
        painter->drawLine(r.topLeft(), r.topRight());
    } else if (item == m_into && index.column() == 0) {
        // Drawn from column 0 alone, as one frame across the viewport: at a width of 300 its right
        // edge is x = 299.
        painter->drawRect(QRect(r.topLeft(), QPoint(m_tree->viewport()->width() - 1, r.bottom())));
    } else if (item == m_below) {
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->restore();
}

QSize MyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}
