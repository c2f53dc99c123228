/*
 * Lets the user pick a sound map for the current zone and tick which source channel goes to which
 * output. updateUi fills the list and grid from the zone without writing back; applySoundCard and
 * onCellToggled carry user choices to the zone. Both a refresh and a new map end in showRouting,
 * which rebuilds the grid and refits the table. The zone is the one shared through the base class,
 * and initUi has to run first because it creates the controls.
 */
#include "app/attributes/soundchannelmapattribute.h"

#include "app/attributes/nowheelcombobox.h"
#include "app/attributes/soundchanneltable.h"
#include "app/common/lanstr.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/soundchannelmap.h"
#include "zvrender/scene/zvzone.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

SoundChannelMapAttribute::SoundChannelMapAttribute(QWidget *parent) : ZoneAttributeWidgetBase(parent) {}

void SoundChannelMapAttribute::initUi()
{
    appendSpanRow(collapsibleHeader("Sound Channel Map", &collapseButton, nullptr));

    QHBoxLayout *layout = nullptr;
    QWidget *cell = valueContainer(250, &layout);
    soundCardBox = new NoWheelComboBox(cell);
    soundCardBox->setObjectName(QStringLiteral("soundCardBox"));
    soundCardBox->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(soundCardBox);
    appendRow("Sound card", cell);

    cell = valueContainer(250, &layout);
    layout->setAlignment(Qt::AlignLeft);
    channelTable = new SoundChannelTable(cell);
    channelTable->setObjectName(QStringLiteral("channelTable"));
    layout->addWidget(channelTable);
    layout->addStretch();
    routingRow = appendRow("Sound channel", cell);

    // The member hides the table's method of the same name, hence the qualified call. This height
    // is the unit for the title and sound card rows.
    rowHeight = QTableWidget::rowHeight(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyHeight();

    connect(soundCardBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SoundChannelMapAttribute::applySoundCard);
    connect(channelTable, &SoundChannelTable::checkStateChanged, this, &SoundChannelMapAttribute::onCellToggled);
    connect(collapseButton, &QPushButton::clicked, this, &SoundChannelMapAttribute::toggleCollapsed);
}

void SoundChannelMapAttribute::updateUi()
{
    if (!currentZone) return;
    if (currentZone->isLocked() != lastLocked) toggleEnabled();
    {
        // Clearing and refilling moves the current index; unblocked, that would run applySoundCard
        // and overwrite the zone's map during a mere refresh.
        const QSignalBlocker blocker(soundCardBox);
        soundCardBox->clear();
        const std::vector<SoundChannelMapPtr> maps = settingsInstance().soundChannelMaps();
        for (const SoundChannelMapPtr &map : maps)
            soundCardBox->addItem(QString::fromStdWString(map->mapName() + map->soundCardName()),
                                  QString::fromStdWString(map->guid()));
        const SoundChannelMapPtr current = currentZone->getSoundMap();
        soundCardBox->setCurrentIndex(current ? soundCardBox->findData(QString::fromStdWString(current->guid())) : -1);
    }
    showRouting();
}

void SoundChannelMapAttribute::applySoundCard(int index)
{
    // Index -1 means no choice and must leave the zone's map alone.
    if (!currentZone || index < 0) return;
    const QString guid = soundCardBox->itemData(index).toString();
    const std::vector<SoundChannelMapPtr> maps = settingsInstance().soundChannelMaps();
    if (maps.empty()) return;
    SoundChannelMapPtr chosen;
    for (const SoundChannelMapPtr &map : maps)
        if (QString::fromStdWString(map->guid()) == guid) chosen = map;
    // The list may have changed since the box was filled: a guid that is gone falls back to the
    // first map, with the signal blocked so this method is not entered again.
    if (!chosen) {
        const QSignalBlocker blocker(soundCardBox);
        soundCardBox->setCurrentIndex(0);
        chosen = maps.front();
    }
    currentZone->setSoundMap(chosen);
    showRouting();
}

void SoundChannelMapAttribute::onCellToggled(int row, int column, int state)
{
    if (!currentZone) return;
    currentZone->postApplySoundChannelsEvent(row, column, state != 0 ? 1 : 0);
}

void SoundChannelMapAttribute::showRouting()
{
    int inputs = 0, outputs = 0;
    currentZone->getChannelCounts(inputs, outputs);
    const QSignalBlocker blocker(channelTable);
    if (inputs < 1 || outputs < 1)
        channelTable->clearGrid();
    else
        channelTable->setChannels(inputs, outputs, currentZone->getSoundChannels());
    applyHeight();
}

int SoundChannelMapAttribute::routingRowHeight() const
{
    // The grid with its cell's margins, and the grid line the table draws under the row:
    // counted from the cells alone, the grid's last line lay under the next table's header.
    const QWidget *cell = cellWidget(routingRow, 1);
    const int grid = cell ? cell->sizeHint().height() + (showGrid() ? 1 : 0) : 0;
    return std::max(rowHeight, grid);
}

int SoundChannelMapAttribute::wantedHeight() const
{
    if (collapsed) return rowHeight;
    // With three rows, a rowHeight of 30 and an 8 x 8 grid of 232 pixels, the routing row needs
    // 232 + 6 for margins + 1 for the grid line = 239, so the table gets 60 + 239 plus the frame
    // twice.
    return 2 * frameWidth() + (rowCount() - 1) * rowHeight + routingRowHeight();
}

void SoundChannelMapAttribute::applyHeight()
{
    const int wanted = wantedHeight();
    // A matching height is not enough to stop early: the base class starts its rows in stretch
    // mode, and the first call still has to switch them to fixed.
    if (wanted == height() && verticalHeader()->sectionResizeMode(0) == QHeaderView::Fixed) return;
    setFixedHeight(wanted);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setRowHeight(0, rowHeight);
    if (!collapsed) {
        setRowHeight(1, rowHeight);
        setRowHeight(routingRow, routingRowHeight());
    }
}

void SoundChannelMapAttribute::updateHeight()
{
    applyHeight();
}

void SoundChannelMapAttribute::toggleCollapsed()
{
    QWidget *frame = parentWidget();
    if (frame) frame->hide();
    collapsed = !collapsed;
    setCollapseIcon(collapseButton, collapsed);
    applyHeight();
    // Rows sized while hidden keep that size for when they are shown, so applyHeight may come
    // first.
    setRowHidden(1, collapsed);
    setRowHidden(routingRow, collapsed);
    if (frame) frame->show();
}

void SoundChannelMapAttribute::toggleEnabled()
{
    lastLocked = zoneLocked();
    // Starts at row 1 so the title row's collapse button still works on a locked zone.
    for (int row = 1; row < rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            if (QWidget *w = cellWidget(row, column)) w->setEnabled(!lastLocked);
}
