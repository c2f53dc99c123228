#pragma once

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QTabWidget;
class ProgressbarList;
class ZoneCommandSink;
class ZvCanvas;
class ZvScheme;
class ZvElement;
class ZvMenu;
class ZvScence;
class ZvZone;

// The "Playback progress" dock: one progress row per zone of the real-time and of the
// pre-compilation scene (a play list's items in rows of their own), the main zone's
// row first and taller. The rows are rebuilt from the scene's draw list, keyed by zone
// and item, whenever the scene reports a change. GUI thread only.
class StstusWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StstusWidget(QWidget *parent = nullptr);
    ~StstusWidget() override;

    void setCommandSink(ZoneCommandSink &sink) { m_sink = &sink; }
    // The project whose scenes the rows follow (not owned); the opener hands each project
    // that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }
    void refreshProgressLists();
    void clearLists();
    void updateStyle();
    void translateUi();

    QListWidget *list(int canvas) const { return canvas == 0 ? m_real : m_pre; }
    QTabWidget *tabs() const { return m_tabs; }
    std::shared_ptr<ZvZone> currentZone() const { return m_currentZone; }
    ProgressbarList *rowAt(int canvas, int index) const;
    ZvMenu *buildRowMenu(int canvas);

public slots:
    void slot_DispatchScenceSignal(int code);
    void slot_DispatchZoneSignal(int code);
    void slot_ProgressBarMenu();
    void on_tabWidget_currentChanged(int index);
    void onItemClicked(int canvas, QListWidgetItem *item);
    void onContextMenu(int canvas, const QPoint &pos);

private:
    using RowKey = std::pair<const ZvZone *, const ZvElement *>;
    void setupLists();
    void insertZoneRows(QListWidget *list, int index, const std::shared_ptr<ZvZone> &zone);
    void showMainZoneRow(QListWidget *list, const std::shared_ptr<ZvZone> &zone);
    void deleteRows(QListWidget *list, int from, int count);
    void clearHighlights(QListWidget *list);
    int findZoneRow(QListWidget *list, const std::shared_ptr<ZvZone> &zone) const;
    std::vector<RowKey> rowKeys(QListWidget *list) const;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_real = nullptr;
    QListWidget *m_pre = nullptr;
    std::shared_ptr<ZvZone> m_currentZone;
    std::shared_ptr<ZvScence> m_menuScene;
    std::shared_ptr<ZvCanvas> m_realCanvas;
    std::shared_ptr<ZvCanvas> m_preCanvas;
    ZoneCommandSink *m_sink;
    std::weak_ptr<ZvScheme> m_scheme;
};
