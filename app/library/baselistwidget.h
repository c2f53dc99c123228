#pragma once

#include <QListWidget>
#include <QPoint>

class QMimeData;

// The list of the Tool tab. It starts the drag of a tool tile itself, with a payload that
// names the tile's tool, so that an editing canvas can place a new clock or caption.
// Drops back onto the list are accepted and change nothing.
class BaseListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit BaseListWidget(QWidget *parent = nullptr);
    ~BaseListWidget() override;

    QListWidgetItem *pressedTile() const { return pressedItem; }
    // Whether a drag entering the list is taken: a tool payload from this very list.
    bool takesToolDrag(const QMimeData *payload, const QObject *source) const;
    // Whether such a drag may hover at pos: over a tile other than the dragged one and the
    // first.
    bool takesToolDragAt(const QMimeData *payload, const QObject *source, const QPoint &pos) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The tiles are rebuilt with every library reload: a pressed tile that goes is forgotten.
    void forgetRemovedTile(const QModelIndex &parent, int first, int last);

    QPoint pressPos;
    QListWidgetItem *pressedItem = nullptr;
};

// The theme's look of the tool list.
void applyToolListStyle(QWidget *widget);
