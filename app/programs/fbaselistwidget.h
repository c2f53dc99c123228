#pragma once

#include <QListWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProgramList;
class ZoneCommandSink;
class ZvScheme;

// The program tiles of one group. Tiles are reordered by dragging within the list:
// the programs move in the project and "movescence" tells the peers. Qt deletes an
// item's widget with the item, so a moved tile is made anew by the owner (makeTile).
class FBaseListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr const char *kMimeType = "application/x-custom-listitem-data";

    explicit FBaseListWidget(QWidget *parent = nullptr);

    // Makes the tile for a program moved to a new row (the old one goes with its item).
    void setTileFactory(std::function<ProgramList *(ProgramList *old)> factory) { m_makeTile = std::move(factory); }
    // The group "movescence" names.
    void setGroupName(std::function<QString()> groupName) { m_groupName = std::move(groupName); }
    void setCommandSink(ZoneCommandSink *sink) { m_sink = sink; }
    // The project whose programs the tiles move (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }

    ProgramList *tileAt(int row) const;
    // Another client's move: the tiles and programs with these guids go before the target.
    void moveProgramsByGuid(const std::wstring &targetGuid, const std::vector<std::wstring> &guids);
    // Moves the tiles before the item (or after it) as a drop there would.
    void moveTiles(const QList<QListWidgetItem *> &dragged, QListWidgetItem *target, bool after);
    // The items a drag from the pressed item carries: the selection, else that item;
    // empty for row 0 or a row without a program.
    QList<QListWidgetItem *> prepareDrag(QListWidgetItem *pressed);
    const QList<QListWidgetItem *> &draggedItems() const { return m_dragged; }
    // The drop of this list's own drag at a viewport point; false when nothing was dragged.
    bool dropAt(const QPoint &pos);

signals:
    void itemDropped(QListWidget *list);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void clearDropMarker();
    // Puts the tiles (in order) before row (count: at the end) as new items.
    QList<QListWidgetItem *> reinsertTiles(const QList<int> &rows, int beforeRow);

    std::weak_ptr<ZvScheme> m_scheme;
    QPoint m_pressPos;
    QListWidgetItem *m_pressedItem = nullptr;
    QList<QListWidgetItem *> m_dragged;
    ProgramList *m_marked = nullptr;
    std::function<ProgramList *(ProgramList *)> m_makeTile;
    std::function<QString()> m_groupName;
    ZoneCommandSink *m_sink;
};

// The theme's "listWidget_program" sheet.
void applyProgramListStyle(QWidget *list);
