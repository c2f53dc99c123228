// The sound table: the grid shows the zone's routing for its sound map, a click routes a
// source channel to an output channel of the zone, and nothing is sent.
#include "attributetestsupport.h"

#include "app/attributes/nowheelcombobox.h"
#include "app/attributes/soundchannelcell.h"
#include "app/attributes/soundchannelmapattribute.h"
#include "app/attributes/soundchanneltable.h"
#include "app/attributes/zoneattributewidget.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/soundchannelmap.h"
#include "zvrender/scene/zvzone.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace attrtest;

namespace {

// Tests the grid that routes a zone's source channels, one per row, to output channels, one per
// column, from the clicked cell to the zone's matrix. The sound maps live in a shared settings
// store, so the constructor brings it to a known pair, map 0 with 2 channels and map 1 with 6, and
// the destructor removes the extra maps. Most tests give a zone a map, show it, then compare the
// grid with the zone. Row 0 and column 0 of the cells are headers, so source i and output j meet
// at cell(i + 1, j + 1).
class SoundTableTest : public ::testing::Test
{
protected:
    SoundTableTest()
    {
        // Maps beyond the first go before anything is added, because the calls below address maps
        // by index: the new map must land at 1 to get its name and six channels.
        SettingsStore &settings = settingsInstance();
        while (settings.soundChannelMaps().size() > 1) settings.removeSoundMap(int(settings.soundChannelMaps().size()) - 1);
        settings.createDefaultSoundMap();
        settings.setSoundMapChannelCount(0, 2);
        settings.addSoundMap();
        settings.setSoundMapName(1, L"Hall");
        settings.setSoundMapChannelCount(1, 6);
        // Copied once both maps are set up. The test that changes a channel count later reads the
        // store again instead of using this copy.
        maps = settings.soundChannelMaps();
        frame.resize(460, 900);
        frame.show();
        // An unchecked cast that relies on the sound table being at index 1 of the frame's tables.
        sound = static_cast<SoundChannelMapAttribute *>(frame.tables.at(1));
    }
    ~SoundTableTest() override
    {
        // The store outlives the fixture, so the added map is taken out here and does not reach
        // the next test.
        SettingsStore &settings = settingsInstance();
        while (settings.soundChannelMaps().size() > 1) settings.removeSoundMap(int(settings.soundChannelMaps().size()) - 1);
    }
    void showZone(const std::shared_ptr<ZvZone> &zone)
    {
        frame.setZone(project.scene(), zone);
        frame.updateTables();
    }
    SoundChannelCell *cell(int row, int column) const { return sound->channelTable->cells[size_t(row)][size_t(column)]; }

    AttributeProject project;
    std::vector<SoundChannelMapPtr> maps;
    ZoneAttributeWidget frame;
    SoundChannelMapAttribute *sound = nullptr;
};

TEST_F(SoundTableTest, StereoOnTwoChannelsShowsTheRoutingAndAClickChangesIt)
{
    const auto zone = project.addZone(videoElement(2));
    zone->setSoundMap(maps[0]);
    showZone(zone);
    SoundChannelTable *grid = sound->channelTable;
    ASSERT_EQ(grid->rows, 2);
    ASSERT_EQ(grid->columns, 2);
    // Two channels give 76 pixels and eight give 232, as the last test shows: (232 - 76) / 6 = 26
    // for one channel, with 24 left for the header.
    EXPECT_EQ(grid->size(), QSize(76, 76));
    EXPECT_EQ(cell(0, 1)->text, "1");
    EXPECT_EQ(cell(2, 0)->text, "2");
    const auto matrix = zone->getSoundChannels();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(cell(i + 1, j + 1)->checked, matrix[size_t(i)][size_t(j)] != 0);

    QSignalSpy spy(grid, &SoundChannelTable::checkStateChanged);
    // Read before the click, so the test does not depend on the routing the zone starts with. Cell
    // (2, 1) is source 1 and output 0 counted from zero, which is what the signal and the matrix
    // use.
    const bool was = cell(2, 1)->checked;
    QTest::mouseClick(cell(2, 1), Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0], QVariantList({1, 0, was ? 0 : 1}));
    EXPECT_EQ(zone->getSoundChannels()[1][0], was ? 0 : 1);
    QTest::mouseClick(cell(2, 1), Qt::LeftButton);
    EXPECT_EQ(zone->getSoundChannels()[1][0], was ? 1 : 0);

    const int before = spy.size();
    QTest::mouseClick(cell(0, 1), Qt::LeftButton);
    QTest::mouseClick(cell(0, 0), Qt::LeftButton);
    EXPECT_EQ(spy.size(), before) << "headers and the corner do not toggle";
    EXPECT_TRUE(project.sink.sent.isEmpty());
}

TEST_F(SoundTableTest, ChoosingAnotherMapRedrawsTheGrid)
{
    const auto zone = project.addZone(videoElement(2));
    zone->setSoundMap(maps[0]);
    showZone(zone);
    sound->soundCardBox->setCurrentIndex(1);
    EXPECT_EQ(zone->getSoundMap()->guid(), maps[1]->guid());
    // The rows follow the zone's two source channels and stay, while the columns follow the map
    // and go from 2 to 6.
    EXPECT_EQ(sound->channelTable->rows, 2);
    EXPECT_EQ(sound->channelTable->columns, 6);
    EXPECT_TRUE(project.sink.sent.isEmpty());
}

TEST_F(SoundTableTest, RefreshNeverAssignsAMapAndASilentZoneShowsNoGrid)
{
    const auto zone = project.addZone(videoElement(2));
    // The box has no entry for this map and must show -1. Selecting some other entry instead could
    // assign that map to the zone, as a choice in the box does.
    const SoundChannelMapPtr stray = std::make_shared<SoundChannelMap>(); // not in the store
    zone->setSoundMap(stray);
    showZone(zone);
    EXPECT_EQ(sound->soundCardBox->currentIndex(), -1);
    EXPECT_EQ(zone->getSoundMap(), stray) << "showing the zone keeps its map";

    // Shown straight after a zone with two source channels, so rows left over from that grid would
    // be noticed.
    const auto silent = project.addZone(videoElement(0));
    showZone(silent);
    EXPECT_EQ(sound->channelTable->rows, 0) << "no grid of the previous zone to click into";
}

TEST_F(SoundTableTest, ExpandedGridShowsWholeAboveTheNextHeader)
{
    // Every routing the maps allow, from the smallest to the largest, after folding the
    // table and opening it again as a person would.
    SettingsStore &settings = settingsInstance();
    // Widens map 1 from 6 channels to the largest number of columns the grid allows, for the cases
    // that use it.
    settings.setSoundMapChannelCount(1, SoundChannelTable::maxColumns);
    struct Case
    {
        int sources;
        int map;
    };
    for (const Case &c : {Case{1, 0}, Case{2, 0}, Case{6, 1}, Case{8, 1}}) {
        const auto zone = project.addZone(videoElement(c.sources));
        zone->setSoundMap(settings.soundChannelMaps()[size_t(c.map)]);
        showZone(zone);
        // The first click folds the table and the second opens it, so the height tested is the one
        // worked out on unfolding.
        QTest::mouseClick(sound->findChild<QPushButton *>(QStringLiteral("collapseButton")), Qt::LeftButton);
        QTest::mouseClick(sound->findChild<QPushButton *>(QStringLiteral("collapseButton")), Qt::LeftButton);
        // Pending layout and resize events have to run before the geometry is read, or the
        // positions could be those from before the clicks.
        QCoreApplication::processEvents();
        SoundChannelTable *grid = sound->channelTable;
        const QString name = QStringLiteral("grid-%1x%2").arg(grid->rows).arg(grid->columns);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(sound->collapsed);
        ASSERT_GE(grid->rows, 1);
        saveScreenshot(&frame, QStringLiteral("soundtable"), name);

        // The grid lies inside the part of the table that is drawn, not under the next one.
        const QRect shown = sound->viewport()->rect();
        // The grid's corner is translated into viewport coordinates, as the two rectangles can be
        // compared only in the same system.
        const QRect placed(grid->mapTo(sound->viewport(), QPoint(0, 0)), grid->size());
        EXPECT_TRUE(shown.contains(placed)) << "grid " << placed.top() << ".." << placed.bottom() << " shown 0.."
                                            << shown.bottom();

        // Read back: the last row's cells show down to their bottom border in the frame's
        // picture as they draw themselves alone.
        const QImage picture = frame.grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // Runs from 0 up to and including the column count, because the header cell comes on top
        // of the channels; the last row is at index rows for the same reason.
        for (int column = 0; column <= grid->columns; ++column) {
            SoundChannelCell *last = cell(grid->rows, column);
            const QImage alone = last->grab().toImage();
            const qreal aloneRatio = alone.devicePixelRatio();
            // The two lowest lines of the cell are the first to vanish if something covers the
            // grid from below.
            for (int y : {last->height() - 2, last->height() - 1}) {
                const QPoint at(last->width() / 2, y);
                const QPoint inFrame = last->mapTo(&frame, at);
                EXPECT_EQ(picture.pixelColor(int(inFrame.x() * ratio), int(inFrame.y() * ratio)),
                          alone.pixelColor(int(at.x() * aloneRatio), int(at.y() * aloneRatio)))
                    << "column " << column << ", line " << y;
            }
        }
    }
}

TEST_F(SoundTableTest, RoutingGridAcceptsOnlyOneToEightChannels)
{
    SoundChannelTable grid;
    EXPECT_EQ(grid.size(), QSize(232, 232)) << "8 x 8 at first";
    grid.setChannels(3, 4, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}});
    EXPECT_EQ(grid.rows, 3);
    // The matrix entry [2][3] is 1, and with the header offset it appears at cells[3][4].
    EXPECT_TRUE(grid.cells[3][4]->checked);
    // One step outside the range on either side, 0 and 9, for rows and columns in turn. A refused
    // call must leave size and ticks as they were, even though an empty matrix is passed.
    for (const auto &[r, c] : std::vector<std::pair<int, int>>{{0, 2}, {9, 2}, {2, 0}, {2, 9}}) {
        grid.setChannels(r, c, {});
        EXPECT_EQ(grid.rows, 3);
        EXPECT_EQ(grid.columns, 4);
        EXPECT_TRUE(grid.cells[3][4]->checked);
    }
}

} // namespace
