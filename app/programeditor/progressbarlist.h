#pragma once

#include <QWidget>

#include <memory>

class ProgressbarPainter;
class QListWidget;
class QPushButton;
class QToolButton;
class ZoneCommandSink;
class ZvCollectionElement;
class ZvElement;
class ZvZone;

// One row of the play-progress lists: the zone's number, the painted bar and a
// play/pause button. The kinds below fill in how the row is set up and what play/pause
// does: a play list's header, a zone with one element, an item of a play list.
class ProgressbarList : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressbarList(QWidget *parent = nullptr);
    ~ProgressbarList() override;

    virtual void initRow() {}
    virtual void setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *list, int row)
    {
        (void)zone, (void)list, (void)row;
    }
    virtual int subRowCount(const std::shared_ptr<ZvZone> &zone)
    {
        (void)zone;
        return m_subRowCount;
    }

    void applyButtonStyle();
    void setZone(const std::shared_ptr<ZvZone> &zone);
    void setElement(const std::shared_ptr<ZvElement> &element);
    void syncPlayIcon();
    void highlight();
    void clearHighlight();
    void disconnectRow();
    void setCommandSink(ZoneCommandSink *sink);

    std::shared_ptr<ZvZone> zone() const { return m_zone; }
    std::shared_ptr<ZvElement> element() const { return m_element; }
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    ProgressbarPainter *painter() const { return m_painter; }
    QToolButton *numberLabel() const { return m_number; }
    QToolButton *playPauseButton() const { return m_playPause; }

public slots:
    void onPlayStatusChanged(bool playing);
    void onNumberChanged(const QString &number);
    virtual void on_tbt_PlayPause_clicked() {}

protected:
    // The painter's set-up shared by header and normal rows.
    void setupZoneRow(const std::shared_ptr<ZvZone> &zone);
    // After the kind's own flags: one refresh, the thumbnail, name, times and tool tip.
    void finishSetup(const std::shared_ptr<ZvZone> &zone, const std::shared_ptr<ZvElement> &element, bool withLoop);
    static std::shared_ptr<ZvCollectionElement> collectionOf(const std::shared_ptr<ZvZone> &zone);

    std::shared_ptr<ZvZone> m_zone;
    std::shared_ptr<ZvElement> m_element;
    int m_itemIndex = 0;
    int m_subRowCount = 0;
    QToolButton *m_number;
    ProgressbarPainter *m_painter;
    QToolButton *m_playPause;
    ZoneCommandSink *m_sink;
};
