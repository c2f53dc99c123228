// The program editor panel on its own: modes, transport, lock-all, volume and view
// buttons, with the commands they send on a recording client.
#include "../recordingsink.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/programeditor/programeditorwidget.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

// Drives the panel without a main window. GoogleTest builds a new fixture for each test, so the
// scheme, the sink's list and the panel's slider start fresh every time.
class EditorPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setCurScheme(scheme);
        setCurrentCanvasType(0);
        panel.setCommandSink(sink);
        panel.setScheme(scheme);
        panel.setCanvases(panel.realCanvas(), panel.preCanvas());
    }
    void TearDown() override
    {
        // The canvas type and the current scheme live outside the fixture. Without this reset a
        // test that ends on canvas type 1 would hand it on to the next one.
        setCurrentCanvasType(0);
        setCurScheme(nullptr);
    }
    QPushButton *button(const char *name) { return panel.button(name); }

    std::shared_ptr<ZvScheme> scheme = std::make_shared<ZvScheme>();
    RecordingSink sink;
    // Declared last, so it is destroyed first, while the sink and the scheme it was given still
    // exist.
    programEditorWidget panel;
};

} // namespace

TEST_F(EditorPanel, ModeButtonsMoveThePageAndTheCanvasTypeTogether)
{
    button("pushButton_pre")->click();
    EXPECT_EQ(panel.pages()->currentIndex(), 1);
    EXPECT_EQ(currentCanvasType(), 1);
    panel.setMode(0);
    EXPECT_EQ(panel.pages()->currentIndex(), 0);
    EXPECT_EQ(currentCanvasType(), 0);
    EXPECT_TRUE(button("pushButton_real")->isChecked());
    EXPECT_FALSE(button("pushButton_pre")->isChecked());
    // The page alone: the canvas type stays.
    panel.setMode(1);
    // After setMode(1) page and type are both 1; this slot takes only the page back to 0, so the
    // two may disagree afterwards.
    panel.on_prewindow_init_finished();
    EXPECT_EQ(panel.pages()->currentIndex(), 0);
    EXPECT_EQ(currentCanvasType(), 1);
}

TEST_F(EditorPanel, TransportAndExportChangeTheSceneAndSendScenceAction)
{
    struct Case
    {
        const char *button;
        const char *type;
        const char *action;
    };
    // Type "0" is the real-time scene and "1" the pre-compilation one; actions "2", "3" and "4"
    // are play, pause and stop. The values travel as strings, so a JSON number would read back as
    // empty and fail.
    const Case cases[] = {{"pushButton_real_play", "0", "2"}, {"pushButton_real_pause", "0", "3"},
                          {"pushButton_real_stop", "0", "4"}, {"pushButton_pre_play", "1", "2"},
                          {"pushButton_pre_pause", "1", "3"}, {"pushButton_pre_stop", "1", "4"}};
    for (const Case &c : cases) {
        // Emptied before each click, so the comparison below also proves that one click sends
        // exactly one command.
        sink.sent.clear();
        button(c.button)->click();
        ASSERT_EQ(sink.methods(), QStringList{"scenceaction"}) << c.button;
        EXPECT_EQ(sink.params(0).value("type").toString(), c.type) << c.button;
        EXPECT_EQ(sink.params(0).value("action").toString(), c.action) << c.button;
        const auto scene = QString(c.type) == "0" ? scheme->getRealScence() : scheme->getPreScence();
        EXPECT_EQ(sink.params(0).value("id").toString().toStdWString(), scene->getGuid()) << c.button;
        EXPECT_TRUE(button(c.button)->isChecked()) << "the last clicked stays checked";
    }
    // Export with an empty pre-compilation scene still tells the peers.
    sink.sent.clear();
    button("pushButton_pre_export")->click();
    ASSERT_EQ(sink.methods(), QStringList{"scenceaction"});
    // Export sends type "0" together with the id of the pre-compilation scene, so type and id do
    // not name the same scene here, unlike in the transport commands above.
    EXPECT_EQ(sink.params(0).value("type").toString(), "0");
    EXPECT_EQ(sink.params(0).value("action").toString(), "1");
    EXPECT_EQ(sink.params(0).value("id").toString().toStdWString(), scheme->getPreScence()->getGuid());
}

TEST_F(EditorPanel, LockAllSendsItsCommandEvenForAnEmptyScene)
{
    // The expected pair is type, then action: "1" locks and "0" unlocks.
    const std::pair<const char *, QStringList> cases[] = {{"pushButton_real_lock", {"0", "1"}},
                                                          {"pushButton_real_unlock", {"0", "0"}},
                                                          {"pushButton_lock_pre", {"1", "1"}},
                                                          {"pushButton_unlock_pre", {"1", "0"}}};
    for (const auto &[name, expected] : cases) {
        sink.sent.clear();
        button(name)->click();
        ASSERT_EQ(sink.methods(), QStringList{"zonelockall"}) << name;
        EXPECT_EQ(sink.params(0).value("type").toString(), expected[0]) << name;
        EXPECT_EQ(sink.params(0).value("action").toString(), expected[1]) << name;
    }
}

TEST_F(EditorPanel, ProjectVolumeFromTheSliderTheButtonAndAPeer)
{
    // A peer's notice moves the slider silently; its out-of-range volume is clamped.
    panel.applySceneVolume(0, false, true);
    // Applying a notice must not send a command, or the change would go out again to the peers.
    EXPECT_TRUE(sink.sent.isEmpty());
    // Volume 0 by itself turns the sound off: the other two arguments are the same in the next
    // call, where 1000 ends as 100 with the sound on.
    EXPECT_TRUE(scheme->isSoundOff());
    EXPECT_EQ(panel.volumeSlider()->value(), 0);
    panel.applySceneVolume(1000, false, true);
    EXPECT_EQ(scheme->getVolume(), 100);
    EXPECT_EQ(panel.volumeSlider()->value(), 100);
    EXPECT_FALSE(scheme->isSoundOff());
    EXPECT_TRUE(sink.sent.isEmpty());

    // The slider stands at 100 here, so 0 is a real change; QSlider emits no valueChanged for a
    // value it already has.
    panel.volumeSlider()->setValue(0);
    ASSERT_EQ(sink.methods(), QStringList{"setvolume"});
    EXPECT_EQ(sink.lastParams().value("volume").toString(), "0");
    EXPECT_EQ(sink.lastParams().value("mute").toString(), "1");

    panel.volumeSlider()->setValue(40);
    sink.sent.clear();
    // Moving up from 0 to 40 has turned the sound back on, so the click below is a mute and not an
    // unmute.
    ASSERT_FALSE(scheme->isSoundOff());
    button("pushButton_sceneVolume")->click();
    ASSERT_EQ(sink.methods(), QStringList{"setvolume"});
    EXPECT_EQ(sink.lastParams().value("volume").toString(), "40");
    EXPECT_EQ(sink.lastParams().value("mute").toString(), "1");
    EXPECT_TRUE(scheme->isSoundOff());
    // Muting by the button keeps the level: the command carries volume 40 with mute "1", and the
    // slider does not drop to 0.
    EXPECT_EQ(panel.volumeSlider()->value(), 40);
}

TEST_F(EditorPanel, TheSliderStartsAtHalfAndPrePlayAppliesItToTheProject)
{
    EXPECT_EQ(panel.volumeSlider()->value(), 50) << "before any project volume reached it";
    // The project's volume changed where the slider did not follow (a loaded project).
    scheme->setVolume(80);
    // The slider still shows 50 while the project holds 80, so a result of 50 can only come from
    // the slider.
    button("pushButton_pre_play")->click();
    EXPECT_EQ(scheme->getVolume(), 50);
    EXPECT_EQ(sink.methods(), QStringList{"scenceaction"}) << "the volume is applied, not sent";

    // The real-time page's play leaves the project volume alone.
    scheme->setVolume(80);
    button("pushButton_real_play")->click();
    // The slider is still at 50, so a play that applied it would leave 50 here instead of 80.
    EXPECT_EQ(scheme->getVolume(), 80);
}
