// The attribute dock follows the selected zone of a canvas: which tables it shows for
// which element, the header table's name, level and lock controls, and how a locked
// zone disables the editing controls of every shown table.
#include "attributetestsupport.h"

#include "app/attributes/attributemanagement.h"
#include "app/attributes/baseattribute.h"
#include "app/attributes/coloradjustwidget.h"
#include "app/attributes/nowheelcombobox.h"
#include "app/attributes/programwidget.h"
#include "app/attributes/soundchannelmapattribute.h"
#include "app/attributes/soundchanneltable.h"
#include "app/attributes/zoneattributewidget.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/elements/documentsettings.h"
#include "zvrender/elements/zvpdfelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace attrtest;

namespace {

// Keeps the order of the shown tables, so comparing the list checks their sequence as well as
// which ones are there.
QStringList shownTableNames(const AttributeManagement &dock)
{
    QStringList names;
    for (ZoneAttributeWidgetBase *table : dock.zoneWidget->shownTables) names << table->objectName();
    return names;
}

// The project is declared before the dock, so its hooks and recorder are in place when the dock is
// built. Destruction runs the other way: the dock goes first, while the project it points to is
// still alive.
class AttributeDockTest : public ::testing::Test
{
protected:
    AttributeDockTest()
    {
        dock.setScheme(project.scheme);
        dock.connectSignals();
        dock.resize(460, 900);
        // A child widget counts as visible only while its window is shown, so the visibility
        // checks in the tests depend on this.
        dock.show();
    }
    AttributeProject project;
    AttributeManagement dock;
};

TEST_F(AttributeDockTest, SelectedZoneChoosesTheTablesOfItsElement)
{
    // Sound and colour tables come and go separately: video has both, an image only colour, audio
    // only sound, and a folder neither.
    const struct {
        const char *kind;
        std::shared_ptr<ZvElement> element;
        QStringList tables;
    } cases[] = {
        {"video", videoElement(), {"headerTable", "BaseAttribute", "SoundChannelMapAttribute", "ColorAdjustWidget"}},
        {"image", imageElement(), {"headerTable", "BaseAttribute", "ColorAdjustWidget"}},
        {"audio", audioElement(), {"headerTable", "BaseAttribute", "SoundChannelMapAttribute"}},
        {"folder", folderElement(), {"headerTable"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Zones pile up in the one scene from case to case, so each selection also has to replace
        // the tables of the zone before it.
        const auto zone = project.addZone(c.element);
        ASSERT_TRUE(zone);
        project.select(zone);
        EXPECT_EQ(dock.displayMode, 1);
        EXPECT_TRUE(dock.zoneWidget->isVisible());
        EXPECT_EQ(shownTableNames(dock), c.tables);
        // Tables are looked up by key: -1 is the header, 0 the base table, 1 the sound table and 2
        // the colour table. The casts in the later tests rely on these keys.
        EXPECT_EQ(dock.zoneWidget->tables.at(-1)->nameLabel->text(), QString::fromStdWString(c.element->getName()));
    }
    // Filling the controls changes their values, which must not come back as commands as if the
    // user had edited them.
    EXPECT_TRUE(project.sink.sent.isEmpty()) << "showing a zone sends nothing";

    project.select(nullptr);
    // Mode 2 is the dock with nothing selected; mode 1 shows a zone and mode 0 a program.
    EXPECT_EQ(dock.displayMode, 2);
    EXPECT_FALSE(dock.zoneWidget->isVisible());
}

TEST_F(AttributeDockTest, SelectingFillsTheBaseTableFromTheZone)
{
    const auto zone = project.addZone(imageElement(), 12, 34, 320, 180);
    zone->setVolume(40);
    // The turn moves corner 0 away from the x given to addZone, so the dock has to show the
    // snapshot's position and not the original 12. Width and height are not affected by it.
    zone->setAngle(30);
    project.select(zone);
    auto *base = static_cast<BaseAttribute *>(dock.zoneWidget->tables.at(0));
    const ZvAreaRect rect = zone->rectSnapshot(); // x and y are corner 0 of the turned shape
    EXPECT_EQ(base->xBox->value(), rect.x);
    EXPECT_EQ(base->yBox->value(), rect.y);
    EXPECT_NE(rect.x, 12);
    EXPECT_EQ(base->widthBox->value(), 320);
    EXPECT_EQ(base->heightBox->value(), 180);
    EXPECT_EQ(base->angleBox->value(), 30);
    EXPECT_TRUE(base->isRowHidden(base->speedRow)) << "an image has no play speed";

    // A change made elsewhere shows at the next notification, and sends nothing.
    zone->setAngle(0);
    zone->setX(99);
    // Emitted by hand so that the dock reads the zone again without a new selection.
    emit signalEmitterInstance->sendZoneSignal(0);
    EXPECT_EQ(base->xBox->value(), 99);
    EXPECT_EQ(base->angleBox->value(), 0);
    EXPECT_TRUE(project.sink.sent.isEmpty());

    const auto video = project.addZone(videoElement());
    project.select(video);
    EXPECT_FALSE(base->isRowHidden(base->speedRow));
    // The speed row shows for a video, but its slider is disabled even though the zone is
    // unlocked.
    EXPECT_FALSE(base->speedSlider->isEnabled());
    EXPECT_DOUBLE_EQ(base->speedBox->value(), 1.0);
}

TEST_F(AttributeDockTest, LevelButtonsMoveTheZoneAndSendTheirAction)
{
    const auto first = project.addZone(imageElement());
    // The second zone gives the first something to move past; alone, it would be both front and
    // back of the draw list and each check would pass without a move.
    const auto second = project.addZone(imageElement());
    project.select(first);
    ZoneAttributeWidgetBase *header = dock.zoneWidget->tables.at(-1);
    // top, bottom, bring forward, send backward
    const QString actions[] = {"0", "1", "2", "3"};
    QTest::mouseClick(header->levelButtons[0], Qt::LeftButton);
    // The back of the draw list is the top level. The order goes from first, second to second,
    // first, and each later click reverses it again, because with two zones a single step is as
    // far as a move to the end.
    EXPECT_EQ(project.scene()->getDrawList().back(), first) << "top";
    QTest::mouseClick(header->levelButtons[1], Qt::LeftButton);
    EXPECT_EQ(project.scene()->getDrawList().front(), first) << "bottom";
    QTest::mouseClick(header->levelButtons[2], Qt::LeftButton);
    EXPECT_EQ(project.scene()->getDrawList().back(), first) << "forward";
    QTest::mouseClick(header->levelButtons[3], Qt::LeftButton);
    EXPECT_EQ(project.scene()->getDrawList().front(), first) << "backward";
    // One command for each click, so the loop below can pair them with the actions by index.
    ASSERT_EQ(project.sink.sent.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject params = project.sink.sent[i].value("params").toObject();
        EXPECT_EQ(project.sink.sent[i].value("method").toString(), "levelAdjust");
        EXPECT_EQ(params.value("action").toString(), actions[i]);
        EXPECT_EQ(params.value("type").toString(), "0");
    }
    (void)second;
}

TEST_F(AttributeDockTest, LockDisablesEveryEditingControlAndUnlockEnablesThem)
{
    const auto zone = project.addZone(videoElement());
    project.select(zone);
    ZoneAttributeWidgetBase *header = dock.zoneWidget->tables.at(-1);
    auto *base = static_cast<BaseAttribute *>(dock.zoneWidget->tables.at(0));
    auto *sound = static_cast<SoundChannelMapAttribute *>(dock.zoneWidget->tables.at(1));
    auto *colour = static_cast<ColorAdjustWidget *>(dock.zoneWidget->tables.at(2));
    // Samples controls from the header, base, sound and colour tables. The list is built again on
    // each call, so it reads the tables' pointers as they are at that moment.
    const auto editable = [&] {
        return std::vector<QWidget *>{header->levelButtons[0], base->volumeSlider, base->xBox, base->endModeBox,
                                      base->lockRatioBox, base->resetAngleButton,
                                      sound->soundCardBox,
                                      sound->channelTable, colour->sliders[0],
                                      colour->resetButton};
    };
    // Checked before locking, since a control that was disabled from the start would make the
    // checks after it meaningless.
    for (QWidget *w : editable()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    QTest::mouseClick(header->lockButton, Qt::LeftButton);
    EXPECT_TRUE(zone->isLocked());
    EXPECT_EQ(project.sink.last().value("method").toString(), "zoneLock");
    EXPECT_EQ(project.sink.last().value("params").toObject().value("action").toString(), "1");
    for (QWidget *w : editable()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The lock button has to stay usable, or a locked zone could not be unlocked from the dock;
    // collapsing a table edits nothing and stays available as well.
    EXPECT_TRUE(header->lockButton->isEnabled()) << "the lock button unlocks";
    EXPECT_TRUE(base->collapseButton->isEnabled());

    // Applying the same lock state again leaves the controls as they are.
    for (auto &[key, table] : dock.zoneWidget->tables) table->toggleEnabled();
    // Despite its name, toggleEnabled must not flip the controls on a second call; the signal then
    // repeats the check through the dock's normal refresh.
    emit signalEmitterInstance->sendZoneSignal(0);
    for (QWidget *w : editable()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    QTest::mouseClick(header->lockButton, Qt::LeftButton);
    EXPECT_FALSE(zone->isLocked());
    EXPECT_EQ(project.sink.last().value("params").toObject().value("action").toString(), "0");
    for (QWidget *w : editable()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(base->speedSlider->isEnabled()) << "the speed controls stay disabled after unlocking";
}

TEST_F(AttributeDockTest, WheelReachesAFilteredControlOnlyOnceItHasFocus)
{
    const auto zone = project.addZone(videoElement());
    zone->setVolume(50);
    // Waits for the zone to report 50 before it is selected, so that the volume box is filled with
    // a known value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return zone->getVolume() == 50; }, 10000));
    project.select(zone);
    auto *base = static_cast<BaseAttribute *>(dock.zoneWidget->tables.at(0));
    // A widget has keyboard focus only while its window is the active one, so the focus wait below
    // needs this.
    QApplication::setActiveWindow(&dock);
    // An angle delta of 120 is one notch of a wheel, which moves a spin box by one step. The event
    // goes straight to the widget, whether or not it has focus.
    const auto turn = [](QWidget *w) {
        QWheelEvent event(QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    turn(base->volumeBox);
    // Without focus the notch neither changes the value nor sends a command, so scrolling across
    // the panel cannot edit a zone by accident.
    EXPECT_EQ(base->volumeBox->value(), 50);
    EXPECT_TRUE(project.sink.sent.isEmpty());
    base->volumeBox->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return base->volumeBox->hasFocus(); }, 5000));
    turn(base->volumeBox);
    // The same notch now counts: 50 becomes 51, and exactly one command goes out.
    EXPECT_EQ(base->volumeBox->value(), 51);
    EXPECT_EQ(project.sink.count("setZoneVolume"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return zone->getVolume() == 51; }, 10000));
}

TEST_F(AttributeDockTest, ProgramSignalShowsTheProgramPanelAndKeepsTheZone)
{
    const auto zone = project.addZone(imageElement());
    project.select(zone);
    // The group comes first because the new program is placed in it by name.
    project.scheme->addScenceGroup(L"Group");
    const auto program = project.scheme->newProgramFromCanvas(L"Group", L"Opening", L"");
    ASSERT_TRUE(program);
    project.scheme->setCurrentProgram(program);
    // The value 2 makes the dock show the current program, so the program has to be set before the
    // signal is sent.
    emit signalEmitterInstance->sendScenceSignal(2);
    EXPECT_EQ(dock.displayMode, 0);
    EXPECT_TRUE(dock.programWidget->isVisible());
    EXPECT_FALSE(dock.zoneWidget->isVisible());
    // The program panel only covers the zone tables; the static current zone stays set behind it.
    EXPECT_EQ(ZoneAttributeWidgetBase::currentZone, zone);

    emit signalEmitterInstance->sendScenceSignal(0); // a canvas's rows, not a program
    EXPECT_EQ(dock.displayMode, 0);
    // Selecting the zone that is already current must still bring its tables back.
    project.select(zone);
    EXPECT_EQ(dock.displayMode, 1);
}

TEST_F(AttributeDockTest, DocumentZoneShowsThePageRowUntilAnotherZoneIsShown)
{
    const auto pdf = std::make_shared<ZvPDFElement>(L"/nonexistent/slides.pdf");
    // There is no file to count pages in, so the page count is set by hand, before the selection
    // that fills the page box; it becomes the box's maximum of 5.
    pdf->settings().frames = 5;
    const auto document = project.addZone(pdf);
    project.select(document);
    ZoneAttributeWidgetBase *header = dock.zoneWidget->tables.at(-1);
    // Stops the test here if the page row was not built, since the pointer is used below.
    ASSERT_TRUE(header->pageBox);
    EXPECT_TRUE(header->pageRowShown);
    EXPECT_EQ(header->pageBox->minimum(), 1);
    EXPECT_EQ(header->pageBox->maximum(), 5);
    EXPECT_TRUE(header->pageTimer->isActive());
    // Counted with the page row in place. That row is the last one, so its index is rows - 1.
    const int rows = header->rowCount();

    QTest::mouseClick(header->pageDownButton, Qt::LeftButton);
    header->pageBox->setValue(3);
    // The button and the box send one command each. Comparing the whole list also shows that
    // neither sets off a second one.
    EXPECT_EQ(project.sink.methods(), QStringList({"pageChange", "pageChange"}));
    EXPECT_EQ(project.sink.last().value("params").toObject().value("action").toString(), "2");

    project.select(project.addZone(imageElement()));
    // For another kind of zone the row is hidden but not removed, and its timer stops so that it
    // does not keep firing for a zone that is no longer shown.
    EXPECT_FALSE(header->pageRowShown);
    EXPECT_TRUE(header->isRowHidden(rows - 1));
    EXPECT_FALSE(header->pageTimer->isActive());
    project.select(document);
    EXPECT_EQ(header->rowCount(), rows) << "the row is built once";
    EXPECT_FALSE(header->isRowHidden(rows - 1));
}

TEST_F(AttributeDockTest, ScreenshotsInBothThemes)
{
    const auto zone = project.addZone(videoElement());
    project.select(zone);
    for (const char *theme : {"Light", "Dark"}) {
        useTheme(theme);
        // The theme is switched first, because the dock takes its styles from the current one.
        dock.updateStyle();
        // Lets the event loop handle the pending style and paint events before the dock is
        // grabbed.
        QTest::qWait(50);
        const QString file = saveScreenshot(&dock, "attributes", QString("zone-panel-%1").arg(theme));
        // Loading the picture back is what shows that it was really saved.
        EXPECT_FALSE(QImage(file).isNull());
    }
}

} // namespace
