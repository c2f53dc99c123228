// The audio capture chooser: tiles of the devices the library hands it, the chosen
// device's name as the material name until the user types one, and the choice on
// Confirm.
#include "editortestsupport.h"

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
    dialog->materialNameEdit->setText("Stage feed");
    QString material, device;
    bool chosen = false;
    QObject::connect(dialog, &QDialog::accepted, [&] { chosen = dialog->getSelection(material, device); });
    QTest::mouseClick(dialog->confirmButton, Qt::LeftButton);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(material, "Stage feed");
    EXPECT_EQ(device, "Line In") << "a device in use can still be chosen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
}

TEST(AudioCaptureChooser, EmptyListChoosesNothing)
{
    auto *dialog = new AudioCaptureWidget;
    dialog->loadDeviceList({});
    EXPECT_TRUE(dialog->materialNameEdit->text().isEmpty());
    QString material = "kept", device = "kept";
    EXPECT_FALSE(dialog->getSelection(material, device));
    EXPECT_EQ(material, "kept");
    EXPECT_EQ(device, "kept");
    delete dialog;
}

TEST(AudioCaptureChooser, ScreenshotsInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        useTheme(theme);
        QPointer<AudioCaptureWidget> dialog = new AudioCaptureWidget;
        dialog->loadDeviceList(devices());
        dialog->move(40, 40);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(100);
        EXPECT_FALSE(QImage(saveScreenshot(dialog, QString("audio-capture-%1").arg(theme))).isNull());
        dialog->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
    }
}

} // namespace
