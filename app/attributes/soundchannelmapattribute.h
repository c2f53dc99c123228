#pragma once

#include "app/attributes/zoneattributewidgetbase.h"

class NoWheelComboBox;
class SoundChannelTable;

// The sound table: the sound map the zone's element plays to and the routing of its
// source channels to the map's output channels. Changes go to the zone (which makes
// the element's audio follow) and are not sent as commands.
//
// A refresh only shows: a zone whose map is missing from the list shows no choice and
// keeps its routing until the user picks a map. A zone without sound shows an empty
// grid, so no click can write routing meant for another zone.
class SoundChannelMapAttribute : public ZoneAttributeWidgetBase
{
    Q_OBJECT

public:
    explicit SoundChannelMapAttribute(QWidget *parent = nullptr);

    void initUi() override;
    void updateUi() override;
    void updateHeight() override;
    void toggleEnabled() override;

    void applySoundCard(int index);
    void toggleCollapsed();

    QPushButton *collapseButton = nullptr;
    NoWheelComboBox *soundCardBox = nullptr;
    SoundChannelTable *channelTable = nullptr;

private:
    void showRouting();
    void onCellToggled(int row, int column, int state);
    int routingRowHeight() const;
    int wantedHeight() const;
    void applyHeight();

    int routingRow = 2;
};
