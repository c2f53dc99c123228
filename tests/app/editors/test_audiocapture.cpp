// The audio capture chooser: tiles of the devices the library hands it, the chosen
// device's name as the material name until the user types one, and the choice on
// Confirm.
#include "editortestsupport.h"
#include "../screenink.h"

#include "app/editors/audiocapturewidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace edittest;

namespace {

// Only the middle device, row 1, is in use; the tests rely on this order.
std::vector<AudioCaptureEntry> devices()
{
    std::vector<AudioCaptureEntry> list;
    for (const char *name : {"Microphone", "Line In", "USB Interface"}) {
        AudioCaptureEntry entry;
        entry.device.name = name;
        entry.device.description = "Audio Capture Device";
        entry.device.isAudio = true;
        entry.inUse = std::string(name) == "Line In";
        list.push_back(entry);
    }
    return list;
}

CaptureDeviceTile *tile(AudioCaptureWidget *dialog, int row)
{
    return qobject_cast<CaptureDeviceTile *>(dialog->audioListWidget->itemWidget(dialog->audioListWidget->item(row)));
}

TEST(AudioCaptureChooser, ChoosingFillsTheNameAndConfirmReturnsTheChoice)
{
    // The guarded pointer turns null once the dialog is deleted, which the last wait of this test
    // checks.
    QPointer<AudioCaptureWidget> dialog = new AudioCaptureWidget;
    dialog->loadDeviceList(devices());
    dialog->show();
    ASSERT_EQ(dialog->audioListWidget->count(), 3);
    EXPECT_EQ(dialog->materialNameEdit->text(), "Microphone") << "the first tile is current";
    EXPECT_EQ(tile(dialog, 1)->stateLabel->text(), "In Use");
    EXPECT_EQ(tile(dialog, 0)->stateLabel->text(), "Unused");
    EXPECT_FALSE(dialog->audioListWidget->item(0)->flags() & Qt::ItemIsDragEnabled);

    dialog->materialNameEdit->setText("Typed first");
    dialog->audioListWidget->setCurrentRow(1);
    EXPECT_EQ(dialog->materialNameEdit->text(), "Line In") << "another tile replaces a typed name";
    // Typed after the tile was chosen, so the material name differs from the device name and the
    // two results can be told apart.
    dialog->materialNameEdit->setText("Stage feed");
    QString material, device;
    bool chosen = false;
    // The choice is read while the accepted signal is being handled, because the dialog goes away
    // after it closes. If Confirm did not accept, chosen would stay false.
    QObject::connect(dialog, &QDialog::accepted, [&] { chosen = dialog->getSelection(material, device); });
    QTest::mouseClick(dialog->confirmButton, Qt::LeftButton);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(material, "Stage feed");
    EXPECT_EQ(device, "Line In") << "a device in use can still be chosen";
    // Deletion may come only when the event loop runs again, hence a wait and not a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
}

TEST(AudioCaptureChooser, EmptyListChoosesNothing)
{
    // This dialog is never shown or closed, so the test deletes it itself.
    auto *dialog = new AudioCaptureWidget;
    dialog->loadDeviceList({});
    EXPECT_TRUE(dialog->materialNameEdit->text().isEmpty());
    // Filled beforehand to prove that a refused selection leaves both strings untouched.
    QString material = "kept", device = "kept";
    EXPECT_FALSE(dialog->getSelection(material, device));
    EXPECT_EQ(material, "kept");
    EXPECT_EQ(device, "kept");
    delete dialog;
}

// In both themes every tile's picture, name and state stand out from the list, the
// chosen tile's too (it sits on the selection colour).
TEST(AudioCaptureChooser, TilesReadInBothThemesTheChosenOneToo)
{
    for (const char *theme : {"Light", "Dark"}) {
        // The theme is set before the dialog is built, so the tiles are made under it.
        useTheme(theme);
        QPointer<AudioCaptureWidget> dialog = new AudioCaptureWidget;
        dialog->loadDeviceList(devices());
        dialog->move(40, 40);
        dialog->show();
        // The ink is read from the screen, so the window has to be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // With row 0 current, the loop below covers one tile on the selection colour and two on
        // the plain list.
        ASSERT_EQ(dialog->audioListWidget->currentRow(), 0);
        for (int row : {0, 1, 2}) {
            for (const char *name : {"", "nameLabel", "stateLabel"}) {
                // "": the picture, the tile's label without a name.
                SCOPED_TRACE(std::string(theme) + " row " + std::to_string(row) + " " + (*name ? name : "picture"));
                QLabel *label = tile(dialog, row)->findChild<QLabel *>(QString::fromLatin1(name));
                ASSERT_TRUE(label);
                // Text as strong as body text; the grey line picture at least as its lines are.
                const int least = *name ? 150 : 100;
                QImage shot;
                // Declared outside the wait so that the last measurement is still there for the
                // check and its message.
                screenink::Ink ink;
                (void)QTest::qWaitFor([&] {
                    // Each try grabs the label afresh, as the first picture may come before
                    // painting is finished. The wait's result is dropped because the check after
                    // it fails with the colours found. The limit itself does not pass: text needs
                    // a contrast of at least 151.
                    shot = screenink::grabOnScreen(label, label->rect());
                    ink = screenink::inkIn(shot, shot.rect());
                    return ink.contrast > least;
                }, 3000);
                EXPECT_GT(ink.contrast, least) << "drawn in " << QColor(ink.ink).name().toStdString() << " on "
                                               << QColor(ink.background).name().toStdString();
            }
        }
        // Reading the file back shows that the screenshot was really written.
        EXPECT_FALSE(QImage(saveScreenshot(dialog, QString("audio-capture-%1").arg(theme))).isNull());
        dialog->close();
        // The next theme's dialog opens at the same place, so this one must be gone before its
        // pixels are read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
    }
}

} // namespace
