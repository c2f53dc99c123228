#pragma once

#include <QStyledItemDelegate>

class QTreeWidget;
class QTreeWidgetItem;

// Paints library rows the standard way and adds the drop marker while rows are dragged:
// a line above or below an item, or a frame around it.
class MyDelegate : public QStyledItemDelegate
{
public:
    explicit MyDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void setTree(QTreeWidget *tree) { m_tree = tree; }
    QTreeWidget *tree() const { return m_tree; }
    void setAboveItem(QTreeWidgetItem *item) { m_above = item; }
    void setIntoItem(QTreeWidgetItem *item) { m_into = item; }
    void setBelowItem(QTreeWidgetItem *item) { m_below = item; }
    QTreeWidgetItem *aboveItem() const { return m_above; }
    QTreeWidgetItem *intoItem() const { return m_into; }
    QTreeWidgetItem *belowItem() const { return m_below; }
    void setRowHeight(int h)
    {
        m_rowHeight = h;
        m_rowHeightPlus = h + 5;
    }
    void setIconWidth(int w) { m_iconWidth = w; }
    int rowHeight() const { return m_rowHeight; }
    int iconWidth() const { return m_iconWidth; }

private:
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_above = nullptr;
    QTreeWidgetItem *m_into = nullptr;
    QTreeWidgetItem *m_below = nullptr;
    int m_rowHeight = 70;
    int m_rowHeightPlus = 65;
    int m_iconWidth = 85;
};
