// The colour table: sliders and spin boxes write the zone's four colour values, each
// change sends one "setColorAttri" with all four, Reset sends nothing, and the zone's
// drawn pixels follow the values.
#include "attributetestsupport.h"

#include "app/attributes/coloradjustwidget.h"
#include "app/attributes/zoneattributewidget.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace attrtest;

namespace {

// Checks the four colour values in the table's paired sliders and boxes, in the zone's fields and
// in the commands the sink recorded, and finally in rendered pixels. The fixture's showZone sets a
// zone on the frame and refreshes the tables; a test then works the controls. values() reads a
// sent command back in the order brightness, contrast, saturation, transparency. savePicture
// writes the last render below the build directory for a person to look at, and no check depends
// on it.
void savePicture(const QImage &image)
{
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/attributes";
    QDir().mkpath(dir);
    image.save(dir + "/colour-readback.png");
}

class ColourTableTest : public ::testing::Test
{
protected:
    ColourTableTest()
    {
        frame.resize(460, 800);
        frame.show();
        // The cast is unchecked and relies on the colour table being at index 2 of the frame's
        // tables.
        colour = static_cast<ColorAdjustWidget *>(frame.tables.at(2));
    }
    void showZone(const std::shared_ptr<ZvZone> &zone)
    {
        frame.setZone(project.scene(), zone);
        frame.updateTables();
    }
    // An entry that is not text becomes an empty string here, so comparing with "51" also requires
    // the values to be sent as strings.
    QStringList values(int i) const
    {
        QStringList out;
        for (const QJsonValue &v : project.sink.sent.at(i).value("params").toObject().value("value").toArray())
            out << v.toString();
        return out;
    }

    AttributeProject project;
    ZoneAttributeWidget frame;
    ColorAdjustWidget *colour = nullptr;
};

TEST_F(ColourTableTest, EachStepSendsAllFourValues)
{
    const auto zone = project.addZone(imageElement());
    showZone(zone);
    // The steps begin at 51 because setting a slider to the 50 it already shows would emit
    // nothing.
    for (int v : {51, 52, 53}) colour->sliders[ColorAdjustWidget::Brightness]->setValue(v);
    EXPECT_EQ(zone->brightness.load(), 53);
    EXPECT_EQ(colour->boxes[ColorAdjustWidget::Brightness]->value(), 53);
    ASSERT_EQ(project.sink.methods(), QStringList({"setColorAttri", "setColorAttri", "setColorAttri"}));
    EXPECT_EQ(values(0), QStringList({"51", "50", "50", "100"}));
    EXPECT_EQ(values(2), QStringList({"53", "50", "50", "100"}));

    // Written straight to the zone, past the controls. The refresh then moves the slider to 69,
    // and its change signal must not turn into a fourth command.
    zone->saturability = 69;
    frame.updateTables();
    EXPECT_EQ(colour->sliders[ColorAdjustWidget::Saturation]->value(), 69) << "a refresh shows another's change";
    EXPECT_EQ(project.sink.sent.size(), 3) << "and sends nothing";
    // From 69 one step gives 70 and the slider follows. The sink goes from 3 entries to 4, so the
    // slider's move has to stay silent.
    colour->boxes[ColorAdjustWidget::Saturation]->stepUp();
    EXPECT_EQ(colour->sliders[ColorAdjustWidget::Saturation]->value(), 70);
    ASSERT_EQ(project.sink.sent.size(), 4) << "one command, not two";
    EXPECT_EQ(values(3), QStringList({"53", "50", "70", "100"}));
}

TEST_F(ColourTableTest, ResetRestoresTheDefaultsWithoutACommand)
{
    const auto zone = project.addZone(imageElement());
    // Four different values, none of them a default, so a field that the reset leaves out keeps
    // its number and fails its own check.
    zone->brightness = 10;
    zone->contrast = 20;
    zone->saturability = 30;
    zone->transparencyValue = 40;
    showZone(zone);
    EXPECT_EQ(colour->boxes[ColorAdjustWidget::Transparency]->value(), 40);
    QTest::mouseClick(colour->resetButton, Qt::LeftButton);
    EXPECT_EQ(zone->brightness.load(), 50);
    EXPECT_EQ(zone->contrast.load(), 50);
    EXPECT_EQ(zone->saturability.load(), 50);
    EXPECT_EQ(zone->transparencyValue.load(), 100);
    EXPECT_EQ(colour->sliders[ColorAdjustWidget::Transparency]->value(), 100);
    EXPECT_TRUE(project.sink.sent.isEmpty());
}

TEST_F(ColourTableTest, CollapsingLeavesTheHeaderRow)
{
    showZone(project.addZone(imageElement()));
    // Measured before folding, so the check after unfolding needs no fixed pixel height.
    const int expanded = colour->height();
    QTest::mouseClick(colour->collapseButton, Qt::LeftButton);
    EXPECT_TRUE(colour->collapsed);
    EXPECT_EQ(colour->height(), colour->rowHeight);
    for (int row = 1; row < 5; ++row) EXPECT_TRUE(colour->isRowHidden(row));
    QTest::mouseClick(colour->collapseButton, Qt::LeftButton);
    EXPECT_EQ(colour->height(), expanded);
}

// Brightness and saturation as the zone's drawn pixels show them.
TEST_F(ColourTableTest, SlidersChangeTheZonesPixels)
{
    // The zone covers 0 to 63 in both directions, so pixel (32, 32) lies well inside it, away from
    // the edges.
    const auto zone = project.addZone(shadedElement(QColor(100, 100, 100)), 0, 0, 64, 64);
    showZone(zone);
    const QImage before = renderScene(project.scene());
    ASSERT_FALSE(before.isNull());
    const QColor neutral = before.pixelColor(32, 32);
    EXPECT_NEAR(neutral.red(), 100, 3) << "50 is no change";

    colour->sliders[ColorAdjustWidget::Brightness]->setValue(80);
    const QColor brighter = renderScene(project.scene()).pixelColor(32, 32);
    EXPECT_GT(brighter.red(), neutral.red() + 40);

    colour->sliders[ColorAdjustWidget::Brightness]->setValue(20);
    const QColor darker = renderScene(project.scene()).pixelColor(32, 32);
    EXPECT_LT(darker.red(), neutral.red() - 40);

    // Saturation 0 turns a coloured zone grey.
    colour->boxes[ColorAdjustWidget::Brightness]->setValue(50);
    // Placed at x = 100, clear of the first zone, so its centre is at 100 + 32 = 132. Red minus
    // green starts near 200 - 60 = 140, which leaves room above the limit of 100.
    const auto red = project.addZone(shadedElement(QColor(200, 60, 40)), 100, 0, 64, 64);
    showZone(red);
    const QColor vivid = renderScene(project.scene()).pixelColor(132, 32);
    EXPECT_GT(vivid.red() - vivid.green(), 100);
    colour->sliders[ColorAdjustWidget::Saturation]->setValue(0);
    const QColor grey = renderScene(project.scene()).pixelColor(132, 32);
    EXPECT_LT(std::abs(grey.red() - grey.green()), 10);
    EXPECT_LT(std::abs(grey.green() - grey.blue()), 10);
    savePicture(renderScene(project.scene()));
}

} // namespace
