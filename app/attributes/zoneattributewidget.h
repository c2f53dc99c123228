#pragma once

#include <QWidget>

#include <list>
#include <map>
#include <memory>

class QVBoxLayout;
class ZoneAttributeWidgetBase;
class ZvScence;
class ZvScheme;
class ZvZone;

// The zone frame: the header table, then the tables the zone's element offers (base,
// sound channels, colour), stacked in that order. The four tables are made once and
// only moved in and out of the layout.
class ZoneAttributeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoneAttributeWidget(QWidget *parent = nullptr);
    // Lets the shown zone go with the frame: held past the main window, it was released after
    // Qt at exit, and its textures with it, which crashed.
    ~ZoneAttributeWidget() override;

    void resetLayout();
    void createTables();
    // The project whose programs the base table offers (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme);
    void setZone(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvZone> &zone);
    void updateTables();
    void translateUi();
    void updateZoneName();
    void updateStyle();

    // Keys: -1 header, 0 base, 1 sound channels, 2 colour.
    std::map<int, ZoneAttributeWidgetBase *> tables;
    std::list<ZoneAttributeWidgetBase *> shownTables;

    // Fits every table to its rows (their height follows the font and style).
    void fitTables();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    bool m_fitQueued = false;
    std::shared_ptr<ZvScence> m_scene;
    std::shared_ptr<ZvZone> m_zone;
    std::weak_ptr<ZvScheme> m_scheme;
};
