// The system settings dialog over a copy of the live settings: every page, the commit
// into config/settings.xml, the one "loginout" of a new password, and the sound maps.
#include "../mainwindow/peerclient.h"
#include "../mainwindow/shelltestsupport.h"
#include "../screenink.h"

#include "app/canvas/loadingui.h"
#include "app/mainwindow/mainwindow.h"
#include "app/settings/audiomappinglistwidget.h"
#include "app/settings/audiomappingrowwidget.h"
#include "app/settings/globalsetting.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/gpuadaptermanager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QtTest>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Reads the password back from the settings file through a store of its own, so a value that only
// reached the live store does not count as saved.
std::wstring storedPassword()
{
    SettingsStore fresh;
    fresh.loadSettings();
    std::wstring user, password;
    fresh.loginCredentials(user, password);
    return password;
}

// Gives each test the same starting point: fixed values in the live settings store, the same
// values in the file, and a main window made from them. The dialog edits a working copy, so the
// tests compare three places: that copy, the live store and the file.
class SettingsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        SettingsStore &live = settingsInstance();
        // Copied before the setters below run. The live store is shared by the whole process, and
        // TearDown puts this copy back so that no test inherits another's values.
        backup = std::make_unique<SettingsStore>(live);
        // A consistent start: nothing a page would correct by itself.
        live.setDrawByMDK(false);
        live.setDecodeListIndex(1);
        // The text "nullptr" is what the "Default" adapter entry stores. It is not the same as an
        // empty key, for which the graphics page preselects an adapter by itself.
        live.setGrapicsCardHash(L"nullptr");
        live.setOfficeLoadSizeDefault(false);
        live.setOfficeLoadWidth(1920);
        live.setOfficeLoadHeight(1080);
        live.setOfficeModeDefault(false);
        live.setOfficeSoftWare(0);
        live.setOutputType(1);
        // The output page test expects to see this rate, and to find it still in the live store
        // after Cancel.
        live.setFps(48);
        live.setCanvasPlayDefault(false);
        live.setLoginPass(L"first-password");
        live.createDefaultSoundMap();
        // File and live store must agree from here on: the first test compares the file byte for
        // byte, and storedPassword() reads only the file.
        ASSERT_TRUE(live.saveSettings());
        settingsFile = QString::fromStdWString(live.filePath());
        // Made last, so that the window starts with the values set above.
        window = makeMainWindow();
    }
    void TearDown() override
    {
        // The window goes while the settings are still this test's; only then are the earlier
        // values put back.
        window.reset();
        settingsInstance().assign(*backup);
    }

    // Opens a dialog as the menu would, without the menu. Tests call it again after OK or Cancel,
    // because a new dialog starts from what the live store holds by then.
    GlobalSetting *openDialog()
    {
        auto *dialog = new GlobalSetting(window.get());
        dialog->show();
        dialog->initData();
        dialog->updateStyle();
        return dialog;
    }
    // Finds a widget by type and object name. A missing one is reported by name and returned as
    // null; ASSERT cannot be used here, since it needs a function that returns nothing.
    template <typename T> static T *child(GlobalSetting *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void click(GlobalSetting *dialog, const char *name) { child<QPushButton>(dialog, name)->click(); }
    // The OK button, whatever its object name became.
    static QPushButton *okButton(GlobalSetting *dialog)
    {
        // Matched by the exact caption, so another language or wording gives null.
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == "OK") return b;
        return nullptr;
    }
    static QPushButton *cancelButton(GlobalSetting *dialog)
    {
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == "Cancel") return b;
        return nullptr;
    }
    // Waits for the peer's "loginout" of that result; the ones before it are returned.
    static QList<QJsonObject> untilLoginOut(PeerClient &peer, const QString &result, bool *found)
    {
        // The result is compared as text: toString() turns a JSON number into an empty string, so
        // a numeric 1 would not match "1".
        return peer.until([result](const QJsonObject &m) {
            return m.value("method").toString() == "loginout"
                   && m.value("params").toObject().value("result").toString() == result;
        }, found);
    }
    // Counts the "loginout" messages with that result among the ones untilLoginOut() returned;
    // other methods in the list are passed over.
    static int loginOutsOf(const QList<QJsonObject> &messages, const QString &result)
    {
        int n = 0;
        for (const QJsonObject &m : messages)
            n += m.value("method").toString() == "loginout"
                         && m.value("params").toObject().value("result").toString() == result
                     ? 1
                     : 0;
        return n;
    }

    // Declared first and so destroyed last, after the window and the backup.
    ShellEnvironment env;
    std::unique_ptr<SettingsStore> backup;
    std::unique_ptr<MainWindow> window;
    QString settingsFile;
};

} // namespace

TEST_F(SettingsDialogTest, OkWithoutChangesLeavesTheFileAsItWasAndSendsNothing)
{
    // Connected and logged in before the dialog opens, so that a "loginout" sent by OK would reach
    // this peer.
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    const QByteArray before = testenv::readFile(settingsFile);
    ASSERT_FALSE(before.isEmpty());
    // &Setting > System setting, as a person opens it.
    ASSERT_TRUE(clickMenuEntry(window->menuBarWidget(), "settingMenu", 0));
    GlobalSetting *dialog = nullptr;
    // The lambda also stores the dialog it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(waitFor([&] { return (dialog = window->findChild<GlobalSetting *>()) && dialog->isVisible(); }));
    // Every page is shown once: a page that altered a value merely by being shown would make the
    // file differ after OK.
    for (const char *page : {"pushButton_office", "pushButton_video", "pushButton_graphics", "pushButton_output",
                             "pushButton_users", "pushButton_audio", "pushButton_procedure"})
        click(dialog, page);
    saveScreenshot(dialog, "settings-general-light");
    click(dialog, "pushButton_audio");
    // The theme is a global that other code reads, so it is changed only for the picture and then
    // put back.
    const QString theme = currentTheme;
    currentTheme = "Dark";
    dialog->updateStyle();
    saveScreenshot(dialog, "settings-audio-dark");
    currentTheme = theme;
    // With the file gone, its return proves that OK wrote it. Equal bytes alone could not tell a
    // rewritten file from an untouched one.
    QFile::remove(settingsFile);
    okButton(dialog)->click();
    ASSERT_TRUE(QFile::exists(settingsFile)) << "OK writes the file";
    EXPECT_EQ(testenv::readFile(settingsFile), before) << "nothing changed, so neither did the file";
    EXPECT_EQ(storedPassword(), L"first-password");

    // That nothing was sent cannot be waited for. This message with result "1" goes out after the
    // commit, so a "2" sent by OK would be among the messages before it.
    window->sendLoginOut(1); // a marker after the commit
    bool found = false;
    const QList<QJsonObject> sent = untilLoginOut(peer, "1", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(loginOutsOf(sent, "2"), 0);
}

// The cases share one live store and run in this order. The empty field and the retyped password
// both leave "first-password" in place; the last case replaces it, so it cannot come earlier.
TEST_F(SettingsDialogTest, ANewPasswordSendsOneLoginOutAndTheStoredOneOrNoneSendsNothing)
{
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    struct Case
    {
        QString typed;
        std::wstring stored;
        int loginOuts;
    };
    for (const Case &c : {Case{"", L"first-password", 0}, Case{"first-password", L"first-password", 0},
                          Case{"second-password", L"second-password", 1}}) {
        GlobalSetting *dialog = openDialog();
        click(dialog, "pushButton_users");
        QLineEdit *user = child<QLineEdit>(dialog, "lineEdit_user");
        QLineEdit *pass = child<QLineEdit>(dialog, "lineEdit_pass");
        EXPECT_FALSE(user->isEnabled());
        EXPECT_TRUE(pass->text().isEmpty()) << "the stored password is never shown";
        EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
        pass->setText(c.typed);
        // setText() does not emit editingFinished, which a person causes by pressing Enter or
        // leaving the field, so the test emits it.
        emit pass->editingFinished();
        okButton(dialog)->click();
        // Ends this round's messages, so that each case counts only its own.
        window->sendLoginOut(1);
        bool found = false;
        const QList<QJsonObject> sent = untilLoginOut(peer, "1", &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(loginOutsOf(sent, "2"), c.loginOuts) << c.typed.toStdString();
        EXPECT_EQ(storedPassword(), c.stored) << c.typed.toStdString();
        std::wstring liveUser, livePassword;
        // The commit has to reach the live store as well as the file checked above.
        settingsInstance().loginCredentials(liveUser, livePassword);
        EXPECT_EQ(livePassword, c.stored);
    }
}

TEST_F(SettingsDialogTest, DecoderAndPlayModeFollowEachOtherAndEveryUserChangeTellsOfTheRestart)
{
    GlobalSetting *dialog = openDialog();
    int notices = 0;
    // The restart notice is modal and holds up the call that caused it. The timer keeps firing in
    // the box's event loop, counts the notice and closes it, so the count is already right when
    // setCurrentIndex() returns.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), "The settings will take effect after a restart!");
            ++notices;
            box->buttons().first()->click();
        }
    });
    answer.start(20);
    click(dialog, "pushButton_video");
    auto *decoders = child<QComboBox>(dialog, "cbx_decoderSettings");
    auto *playMode = child<QComboBox>(dialog, "cbx_playMode");
    EXPECT_EQ(notices, 0) << "showing a page tells nothing";
    auto items = [](QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    };
    // With drawByMDK off only two decoders are offered; switching the play mode below refills the
    // list with seven.
    EXPECT_EQ(items(decoders), (QStringList{"MFT:d3d = 11", "D3D11"}));

    playMode->setCurrentIndex(1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(dialog->workingCopy().drawByMDK());
    EXPECT_EQ(decoders->count(), 7);
    // The refill itself raised no notice: the count was 1 after the play mode and becomes 2 with
    // this choice. Entry 3 also locks the play mode, and entry 1 below frees it again.
    decoders->setCurrentIndex(3);
    EXPECT_EQ(decoders->currentText(), "CUDA");
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(playMode->isEnabled());
    EXPECT_EQ(dialog->workingCopy().decodeListIndex(), 3);
    decoders->setCurrentIndex(1);
    EXPECT_TRUE(playMode->isEnabled());
    EXPECT_EQ(notices, 3);

    // A stored fourth decoder with the performance mode shows the first and stores it.
    settingsInstance().setDecodeListIndex(3);
    // Index 3 lies outside the two entries offered in this mode, so the page has to fall back to
    // entry 0.
    settingsInstance().setDrawByMDK(false);
    // Cancel, because OK would commit this dialog's older working copy over the two values just
    // set.
    cancelButton(dialog)->click();
    dialog = openDialog();
    click(dialog, "pushButton_video");
    decoders = child<QComboBox>(dialog, "cbx_decoderSettings");
    EXPECT_EQ(decoders->currentIndex(), 0);
    EXPECT_EQ(dialog->workingCopy().decodeListIndex(), 0);
    okButton(dialog)->click();
    EXPECT_EQ(settingsInstance().decodeListIndex(), 0);

    // The adapter: "Default" stores "nullptr"; an empty key preselects the best adapter.
    settingsInstance().setGrapicsCardHash(L"");
    dialog = openDialog();
    click(dialog, "pushButton_graphics");
    auto *adapters = child<QComboBox>(dialog, "cbx_adapterSetting");
    // Empty when there is no adapter to prefer; the preselection is then not checked.
    const std::wstring best = GpuAdapterManager::instance().bestAdapterName();
    if (!best.empty()) {
        EXPECT_EQ(adapters->currentText(), QString::fromStdWString(best));
    }
    const int before = notices;
    adapters->setCurrentIndex(0);
    // A combo box signals only a change of index. If "Default" is the sole entry it is already
    // current, so neither a notice nor a stored value can be expected.
    if (adapters->count() > 1) {
        EXPECT_EQ(notices, before + 1);
        EXPECT_EQ(dialog->workingCopy().grapicsCardHash(), L"nullptr");
    }
    cancelButton(dialog)->click();
    EXPECT_EQ(settingsInstance().grapicsCardHash(), L"") << "Cancel keeps the live value";
}

TEST_F(SettingsDialogTest, OfficeOutputAndGeneralPagesShowAndWriteTheWorkingCopy)
{
    GlobalSetting *dialog = openDialog();
    auto *resolution = child<QComboBox>(dialog, "comboBox_resolut");
    // Clicked three times to show that returning to the page does not fill the list again: the
    // count stays 23 and does not grow to 46 or 69.
    for (int i = 0; i < 3; ++i) click(dialog, "pushButton_office");
    EXPECT_EQ(resolution->count(), 23);
    EXPECT_EQ(resolution->currentText(), "1920x1080");
    auto *officeMode = child<QComboBox>(dialog, "comboBox_officemode");
    EXPECT_EQ(officeMode->currentText(), "Mircrosoft Office");
    officeMode->setCurrentIndex(2);
    EXPECT_EQ(dialog->workingCopy().officeSoftWare(), 1);
    // Entry 0 only sets the default flag. The software number 1, stored by entry 2 just before,
    // has to survive it.
    officeMode->setCurrentIndex(0);
    EXPECT_TRUE(dialog->workingCopy().officeModeDefault());
    EXPECT_EQ(dialog->workingCopy().officeSoftWare(), 1) << "Default keeps the office software";
    resolution->setCurrentIndex(1);
    EXPECT_EQ(dialog->workingCopy().officeLoadWidth(), 3840);
    EXPECT_FALSE(dialog->workingCopy().officeLoadSizeDefault());

    // Custom output mode shows the stored rate; Default hides it; 1 to 360.
    click(dialog, "pushButton_output");
    auto *mode = child<QComboBox>(dialog, "cbx_outputmode");
    // isVisible() is true only while all parents are visible too, so this field can be checked
    // only with the output page in front.
    auto *fpsField = child<QWidget>(dialog, "widget_fps");
    auto *fps = child<QSpinBox>(dialog, "spinBox_fps");
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_TRUE(fpsField->isVisible());
    EXPECT_EQ(fps->value(), 48);
    EXPECT_EQ(fps->minimum(), 1);
    EXPECT_EQ(fps->maximum(), 360);
    // The spin box limits 500 to its maximum, and the limited value, 360, is what reaches the
    // working copy.
    fps->setValue(500);
    EXPECT_EQ(dialog->workingCopy().fps(), 360);
    mode->setCurrentIndex(0);
    EXPECT_FALSE(fpsField->isVisible());

    // General: a tick survives leaving the page, and Cancel drops it.
    click(dialog, "pushButton_procedure");
    // SetUp stored this option as off, so one click ticks it.
    auto *playDefault = child<QCheckBox>(dialog, "checkBox_CanvasDefaultPlay");
    playDefault->click();
    click(dialog, "pushButton_users");
    click(dialog, "pushButton_procedure");
    EXPECT_TRUE(playDefault->isChecked());
    cancelButton(dialog)->click();
    EXPECT_FALSE(settingsInstance().canvasPlayDefault());
    // The working copy held 360 when Cancel was pressed; the live store still has the 48 from
    // SetUp.
    EXPECT_EQ(settingsInstance().fps(), 48);
}

TEST_F(SettingsDialogTest, SoundMapRowsEditTheWorkingCopyAndOnlyOkKeepsThem)
{
    GlobalSetting *dialog = openDialog();
    click(dialog, "pushButton_audio");
    AudioMappingListWidget *list = dialog->audioList();
    // SetUp creates the default map, so there is at least one. Row numbers match positions in the
    // store, which makes this count the index of the next row added.
    const int stored = int(settingsInstance().soundChannelMaps().size());
    ASSERT_GE(stored, 1);
    ASSERT_EQ(list->rowCount(), stored);
    AudioMappingRowWidget *first = list->row(0);
    EXPECT_FALSE(first->deleteButton()->isEnabled()) << "the default map stays";
    EXPECT_EQ(first->soundCardBox()->itemText(first->soundCardBox()->count() - 1), "N/A");

    child<QPushButton>(dialog, "pushButton_addmap")->click();
    ASSERT_EQ(list->rowCount(), stored + 1);
    AudioMappingRowWidget *added = list->row(stored);
    EXPECT_TRUE(added->deleteButton()->isEnabled());
    EXPECT_EQ(added->soundCard(), "N/A");
    EXPECT_EQ(added->channelCount(), "2");

    // Every keystroke and choice writes the row's three values.
    QTest::keyClicks(added->nameField(), "Hall");
    added->channelBox()->setCurrentText("6");
    const auto maps = dialog->workingCopy().soundChannelMaps();
    ASSERT_EQ(int(maps.size()), stored + 1);
    EXPECT_TRUE(QString::fromStdWString(maps.back()->mapName()).endsWith("Hall"));
    EXPECT_EQ(maps.back()->channelCount(), 6);
    EXPECT_EQ(maps.back()->soundCardName(), L"N/A");
    EXPECT_EQ(maps.back()->soundCardId(), L"") << "N/A carries no endpoint id";

    {
        // Has to exist before the click, since the confirmation box holds the click up until it is
        // answered.
        BoxAnswerer no("No");
        added->deleteButton()->click();
        EXPECT_TRUE(no.answered());
        EXPECT_EQ(no.title(), "Confirm Delete");
        EXPECT_EQ(list->rowCount(), stored + 1);
    }
    cancelButton(dialog)->click();
    EXPECT_EQ(int(settingsInstance().soundChannelMaps().size()), stored) << "Cancel discards the new map";

    // The same steps again, this time ended with OK. The added map is kept even though nothing in
    // it was edited.
    dialog = openDialog();
    click(dialog, "pushButton_audio");
    child<QPushButton>(dialog, "pushButton_addmap")->click();
    okButton(dialog)->click();
    EXPECT_EQ(int(settingsInstance().soundChannelMaps().size()), stored + 1);
    SettingsStore fresh;
    ASSERT_TRUE(fresh.loadSettings());
    EXPECT_EQ(int(fresh.soundChannelMaps().size()), stored + 1) << "written to the file";
}

TEST(AudioMappingList, RowsFollowTheirListsAndCardsMapToTheLastIdOfTheirName)
{
    SettingsStore store;
    store.createDefaultSoundMap();
    store.addSoundMap();
    // Map 1 gets a card and a channel count that the lists below do not offer.
    store.setSoundMapCard(1, L"Gone card", L"gone-id");
    store.setSoundMapChannelCount(1, 5);
    AudioMappingListWidget list;
    list.setSettings(&store);
    // Two cards are called "Speakers" but a name has one id here, so choosing either of them
    // stores "id-later".
    list.setCardIds({{"Speakers", "id-later"}, {"Desk", "id-desk"}});
    list.setSoundCardList({"Speakers", "Speakers", "Desk", "N/A"});
    list.setChannelList({"2", "4", "6", "8"});
    // Rows are added in the store's order, after the choices are set, so row 1 edits map 1.
    for (const SoundChannelMapPtr &map : store.soundChannelMaps())
        list.addMapping(AudioMappingData{QString::fromStdWString(map->mapName()),
                                         QString::fromStdWString(map->soundCardName()),
                                         QString::number(map->channelCount())});
    AudioMappingRowWidget *row = list.row(1);
    // Unknown card and channel count: the first choices show, the copy keeps its values.
    EXPECT_EQ(row->soundCard(), "Speakers");
    // 5 is not among 2, 4, 6 and 8, so the first choice shows. Showing it must not write it: the
    // store still holds 5 until someone edits the row.
    EXPECT_EQ(row->channelCount(), "2");
    EXPECT_EQ(store.soundChannelMaps()[1]->soundCardName(), L"Gone card");
    EXPECT_EQ(store.soundChannelMaps()[1]->channelCount(), 5);
    // Edited, the row writes what it shows.
    row->soundCardBox()->setCurrentIndex(1);
    // Going from the first "Speakers" to the second changes the index but not the text, and still
    // counts as an edit. The row writes all its values at once, so the channel count goes from 5
    // to the 2 on show although only the card was touched.
    EXPECT_EQ(store.soundChannelMaps()[1]->soundCardName(), L"Speakers");
    EXPECT_EQ(store.soundChannelMaps()[1]->soundCardId(), L"id-later");
    EXPECT_EQ(store.soundChannelMaps()[1]->channelCount(), 2);
    row->soundCardBox()->setCurrentText("Desk");
    EXPECT_EQ(store.soundChannelMaps()[1]->soundCardId(), L"id-desk");

    // A new list keeps a row's choice when it is still offered.
    list.setSoundCardList({"Desk", "N/A"});
    // The choice is kept by its text, not its position: "Desk" was entry 2 and is now entry 0.
    EXPECT_EQ(row->soundCard(), "Desk");

    // Yes removes the row and its map; the default row cannot go.
    {
        BoxAnswerer yes("Yes");
        row->deleteButton()->click();
        EXPECT_TRUE(yes.answered());
    }
    // Waits because the row may go only after the click has returned.
    EXPECT_TRUE(waitFor([&] { return list.rowCount() == 1; }));
    EXPECT_EQ(store.soundChannelMaps().size(), 1u);
    EXPECT_FALSE(list.row(0)->deleteButton()->isEnabled());
}

// Every check box shows its box in both themes, ticked or not: the box stands out from
// the page behind it.
TEST_F(SettingsDialogTest, CheckBoxesShowTheirBoxInBothThemes)
{
    // Counted so that the test cannot pass on ticked boxes alone, where the tick itself may supply
    // the contrast.
    int uncheckedSeen = 0;
    for (const char *theme : {"Light", "Dark"}) {
        (QLatin1String(theme) == QLatin1String("Dark") ? window->darkAction() : window->lightAction())->trigger();
        // The loading window must be gone as well, or it could cover the boxes in the pictures
        // taken from the screen.
        ASSERT_TRUE(waitFor([&] { return currentTheme == QLatin1String(theme) && !loadingWindow(); }));
        GlobalSetting *dialog = openDialog();
        for (const char *page : {"pushButton_procedure", "pushButton_office", "pushButton_video", "pushButton_graphics",
                                 "pushButton_output", "pushButton_users", "pushButton_audio"}) {
            click(dialog, page);
            for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
                // findChildren() also returns the boxes of the pages behind; only those of the
                // page in front can be seen on the screen.
                if (!box->isVisible()) continue;
                SCOPED_TRACE(std::string(theme) + " " + page + " " + box->objectName().toStdString());
                QStyleOptionButton option;
                option.initFrom(box);
                // The style knows where it draws the small square inside the widget; the label
                // beside it must not count as contrast.
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                ASSERT_TRUE(indicator.isValid());
                // The box with a margin of the page around it.
                const QRect area = indicator.adjusted(-3, -3, 3, 3);
                QImage shot;
                screenink::Ink ink;
                // The screen can lag behind the widget's painting, so the picture is taken again
                // until the contrast passes 60. If it never does, the last picture is judged
                // below. For greys, 40 steps per channel give a distance of 69 and pass, while 30
                // steps give 52 and fail.
                waitFor([&] {
                    shot = screenink::grabOnScreen(box, area);
                    ink = screenink::inkIn(shot, shot.rect());
                    return ink.contrast > 60;
                }, 3000);
                if (!box->isChecked()) ++uncheckedSeen;
                // A picture is kept only for a box that fails, named by theme and box.
                if (ink.contrast <= 60)
                    screenink::save(shot, QStringLiteral("settings-checkbox-%1-%2").arg(theme, box->objectName()));
                EXPECT_GT(ink.contrast, 60) << (box->isChecked() ? "ticked" : "unticked") << " box drawn in "
                                            << QColor(ink.ink).name().toStdString() << " on "
                                            << QColor(ink.background).name().toStdString();
            }
        }
        saveScreenshot(dialog, QStringLiteral("settings-checkboxes-%1").arg(theme));
        // Closed before the next theme opens its own dialog, so that the two do not overlap on the
        // screen.
        dialog->close();
    }
    EXPECT_GT(uncheckedSeen, 0) << "the seeded settings leave boxes unticked";
}
