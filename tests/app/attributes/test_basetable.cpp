// The "Base" table: each control changes the zone and sends its one command; refused
// play modes warn and send nothing; refreshes show the model without writing it.
#include "attributetestsupport.h"

#include "app/attributes/baseattribute.h"
#include "app/attributes/zoneattributewidget.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace attrtest;

namespace {

// Drives the controls of the zone attribute frame's first table and compares the control, the zone
// and the commands recorded by the project's sink. The fixture builds a project and a frame, gives
// the frame the scheme and keeps a typed pointer to table 0. A test adds a zone, shows it with
// showZone, edits through the widgets and then reads the zone and the sink. The sink's list is not
// cleared within a test, so an index or a count covers everything sent since the test began.
class BaseTableTest : public ::testing::Test
{
protected:
    BaseTableTest()
    {
        frame.setScheme(project.scheme);
        frame.resize(460, 800);
        frame.show();
        // The cast is unchecked, so it holds only while the table at index 0 is a BaseAttribute;
        // reordering the frame's tables means changing this index.
        base = static_cast<BaseAttribute *>(frame.tables.at(0));
    }
    void showZone(const std::shared_ptr<ZvZone> &zone)
    {
        frame.setZone(project.scene(), zone);
        frame.updateTables();
    }
    // The index must be valid for at(), which is why the tests assert the number of commands
    // before they call this.
    QJsonObject params(int i) const { return project.sink.sent.at(i).value("params").toObject(); }

    // Declared before the frame and so destroyed after it, which keeps the scheme's project alive
    // while the frame goes away.
    AttributeProject project;
    ZoneAttributeWidget frame;
    BaseAttribute *base = nullptr;
};

TEST_F(BaseTableTest, VolumeSendsOneCommandPerChangeAndMovesItsPartner)
{
    const auto zone = project.addZone(videoElement());
    showZone(zone);
    // Three edits must give three commands. If the partner control's follow-up change were sent
    // too, the list would grow past three.
    base->volumeSlider->setValue(30);
    base->volumeSlider->setValue(31);
    EXPECT_EQ(base->volumeBox->value(), 31);
    base->volumeBox->setValue(70);
    EXPECT_EQ(base->volumeSlider->value(), 70);
    EXPECT_TRUE(QTest::qWaitFor([&] { return zone->getVolume() == 70; }, 10000)) << "the element applies it";
    ASSERT_EQ(project.sink.methods(), QStringList({"setZoneVolume", "setZoneVolume", "setZoneVolume"}));
    // toString() gives an empty string for a JSON number, so this also requires the volume to
    // travel as text.
    EXPECT_EQ(params(2).value("action").toString(), "70");
}

TEST_F(BaseTableTest, GeometryControlsMoveTheZoneAndSendItsPosition)
{
    const auto zone = project.addZone(imageElement(), 0, 0, 100, 100);
    showZone(zone);
    // The four values differ from the zone's start of 0, 0, 100, 100, because a spin box emits no
    // change when it is set to the value it holds.
    const struct {
        QSpinBox *box;
        int value;
    } edits[] = {{base->xBox, 15}, {base->yBox, -25}, {base->widthBox, 640}, {base->heightBox, 360}};
    for (const auto &e : edits) e.box->setValue(e.value);
    const ZvAreaRect rect = zone->rectSnapshot();
    EXPECT_EQ(rect.x, 15);
    EXPECT_EQ(rect.y, -25);
    EXPECT_EQ(rect.width, 640u);
    EXPECT_EQ(rect.height, 360u);
    base->angleBox->setValue(90);
    EXPECT_EQ(zone->rectSnapshot().angle, 90);
    QTest::mouseClick(base->resetAngleButton, Qt::LeftButton);
    EXPECT_EQ(zone->rectSnapshot().angle, 0);
    EXPECT_EQ(base->angleBox->value(), 0);
    // Four geometry edits, the turn to 90 and the reset make six. The reset also moves the angle
    // box back to 0, and that must not add a seventh.
    ASSERT_EQ(project.sink.count("changeZonePosAttr"), 6);
    const QJsonArray zones = params(5).value("zones").toArray();
    ASSERT_EQ(zones.size(), 1) << "the one zone";
}

TEST_F(BaseTableTest, PlayModeTheElementRefusesWarnsAndSendsNothing)
{
    const auto image = project.addZone(imageElement());
    showZone(image);
    ASSERT_EQ(base->playModeBox->currentIndex(), 0);
    QString text;
    // Set up before the edit: the warning is modal, so setCurrentIndex(2) would not return until
    // something closes the box.
    closeNextModalBox(&text);
    base->playModeBox->setCurrentIndex(2);
    EXPECT_EQ(text, "This type can't support this mode");
    EXPECT_EQ(base->playModeBox->currentIndex(), 0);
    EXPECT_EQ(image->getPlayMode(), 0);
    EXPECT_TRUE(project.sink.sent.isEmpty());

    // A video accepts play by duration, and its end rule follows at once.
    const auto video = project.addZone(videoElement());
    showZone(video);
    // The starting rule of 4 matters, as the change to 0 below would otherwise prove nothing.
    ASSERT_EQ(video->getModeEnd(), 4);
    base->playModeBox->setCurrentIndex(1);
    EXPECT_EQ(video->getPlayMode(), 1);
    EXPECT_EQ(video->getModeEnd(), 0);
    EXPECT_EQ(base->endModeBox->currentText(), "Stop");
    EXPECT_TRUE(base->durationEdit->isVisibleTo(base));
    // The sink still holds whatever the image part sent, so this single entry also shows that the
    // new end rule brought no command of its own.
    EXPECT_EQ(project.sink.methods(), QStringList({"setPlayMode"}));
}

TEST_F(BaseTableTest, DurationRoundTripsThroughTheTimeEdit)
{
    const auto video = project.addZone(videoElement());
    video->setPlayMode(1);
    // 3600000 + 120000 + 3000 + 4 = 3723004 ms, a value with a different number in each field, so
    // swapped fields would show.
    const int ms = 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4;
    video->setPlayDuration(ms);
    showZone(video);
    EXPECT_EQ(base->durationEdit->text(), "01:02:03:004");
    base->durationEdit->setTime(QTime(0, 0, 5, 250));
    // setTime() does not emit editingFinished, so the test emits it, as pressing Enter in the
    // field would.
    emit base->durationEdit->editingFinished();
    EXPECT_EQ(video->playRecord()->playDuration.load(), 5250);
    EXPECT_EQ(project.sink.methods(), QStringList({"setPlayMode"}));
}

TEST_F(BaseTableTest, EndModeListFollowsWhetherTheElementCanStopOnItsLastFrame)
{
    const auto image = project.addZone(imageElement());
    showZone(image);
    const bool lastFrame = image->getElement()->supportsStopLastFrame();
    EXPECT_EQ(base->endModeBox->count(), lastFrame ? 6 : 5);
    // The last-frame entry shifts the later ones by one place, so the same entry is at index 3 or
    // 2. The zone's rule is 3 in both cases: the list index is not the rule value.
    const int specified = lastFrame ? 3 : 2;
    EXPECT_EQ(base->endModeBox->itemText(specified), "Switch to the specified program");

    project.scheme->addScenceGroup(L"Group");
    const auto program = project.scheme->newProgramFromCanvas(L"Group", L"Intro", L"");
    ASSERT_TRUE(program);
    emit signalEmitterInstance->sendZoneSignal(0);
    frame.updateTables();
    EXPECT_EQ(base->programBox->currentIndex(), -1) << "a refresh chooses nothing";
    EXPECT_TRUE(project.scene()->getSpecifyGuid().empty()) << "a refresh writes nothing";

    base->endModeBox->setCurrentIndex(specified);
    EXPECT_EQ(image->getModeEnd(), 3);
    EXPECT_TRUE(base->programBox->isVisibleTo(base));
    EXPECT_EQ(project.scene()->getSpecifyGuid(), program->getGuid()) << "choosing the rule names the first program";
    ASSERT_EQ(project.sink.methods(), QStringList({"setEndMode"}));
}

TEST_F(BaseTableTest, MuteLockRatioAndStartModeGoToTheZone)
{
    const auto video = project.addZone(videoElement());
    showZone(video);
    QTest::mouseClick(base->muteButton, Qt::LeftButton);
    EXPECT_TRUE(video->isSoundOff());
    QTest::mouseClick(base->muteButton, Qt::LeftButton);
    EXPECT_FALSE(video->isSoundOff());
    base->lockRatioBox->setChecked(true);
    EXPECT_TRUE(video->getKeepProportion());
    // The box is set to the opposite of the zone's value, since setChecked() emits nothing when
    // the state stays the same.
    base->switchFromBeginningBox->setChecked(!video->getSwitchingFromTheBegining());
    const bool wanted = base->switchFromBeginningBox->isChecked();
    EXPECT_EQ(video->getSwitchingFromTheBegining(), wanted);
    EXPECT_EQ(project.sink.methods(),
              QStringList({"setZoneMute", "setZoneMute", "setLockRatio", "setSwitchFromBeginning"}));
}

TEST_F(BaseTableTest, EditsWithoutAZoneChangeNothing)
{
    const auto zone = project.addZone(imageElement());
    showZone(zone);
    // Clears the current zone through the static call and does not refresh the tables, so the next
    // edits reach controls with no zone behind them.
    ZoneAttributeWidgetBase::setCurrentZone(nullptr, nullptr);
    base->volumeSlider->setValue(12);
    base->xBox->setValue(77);
    EXPECT_TRUE(project.sink.sent.isEmpty());
    EXPECT_NE(zone->rectSnapshot().x, 77);
}

} // namespace
