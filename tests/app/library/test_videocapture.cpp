// The camera chooser on an injected device list (the test machine has no cameras).
#include "app/library/videocaptureitem.h"
#include "app/library/videocapturewidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

// Name, use and formats are what the tiles differ in; the description and the video flag are the
// same for each device. The formats are taken by value and moved into the entry.
CaptureDeviceEntry device(const char *name, bool inUse, std::vector<CaptureFormat> formats)
{
    CaptureDeviceEntry e;
    e.info.name = name;
    e.info.description = "Video Capture Device";
    e.info.isVideo = true;
    e.info.formats = std::move(formats);
    e.inUse = inUse;
    return e;
}

} // namespace

TEST(VideoCaptureChooser, TilesQualityAndSelection)
{
    // The test does not delete the dialog. It has to go away by itself once accepted, and the
    // guarded pointer turns null when that has happened.
    auto *dialog = new VideoCaptureWidget;
    QPointer<VideoCaptureWidget> alive(dialog);
    int w = -1, h = -1, fps = -1;
    QString material, name;
    // The -1 values show that a failed call leaves the width alone.
    EXPECT_FALSE(dialog->getSelection(w, h, fps, material, name)) << "no devices";
    EXPECT_EQ(w, -1);

    // The three devices cover two formats, a camera in use and a camera without formats.
    dialog->loadDeviceList({device("/dev/video0", false, {{1920, 1080, 30}, {1280, 720, 25}}),
                            device("/dev/video1", true, {{640, 480, 30}}), device("/dev/video2", false, {})});
    ASSERT_EQ(dialog->cameraList()->count(), 3);
    auto tile = [dialog](int row) {
        return qobject_cast<VideoCaptureItem *>(dialog->cameraList()->itemWidget(dialog->cameraList()->item(row)));
    };
    EXPECT_EQ(tile(1)->statusLabel()->text(), "In Use");
    EXPECT_EQ(tile(1)->statusLabel()->styleSheet(), "color:#2075DB;");
    EXPECT_EQ(tile(0)->statusLabel()->text(), "Unused");
    // Loading the list also selects its first device, which fills the name and the quality box
    // without a click.
    EXPECT_EQ(dialog->materialNameEdit()->text(), "/dev/video0");
    ASSERT_EQ(dialog->qualityComboBox()->count(), 2);
    EXPECT_EQ(dialog->qualityComboBox()->itemText(0), "1920x1080 @30fps");

    // Index 1 is the second format, 1280x720 at 25. The edited text comes back as the material,
    // while the name still identifies the device.
    dialog->qualityComboBox()->setCurrentIndex(1);
    dialog->materialNameEdit()->setText("Stage camera");
    ASSERT_TRUE(dialog->getSelection(w, h, fps, material, name));
    EXPECT_EQ(std::make_tuple(w, h, fps), std::make_tuple(1280, 720, 25));
    EXPECT_EQ(material, "Stage camera");
    EXPECT_EQ(name, "/dev/video0");

    // Another tile replaces the edited name; a device without formats keeps the numbers.
    dialog->cameraList()->setCurrentRow(2);
    EXPECT_EQ(dialog->materialNameEdit()->text(), "/dev/video2");
    EXPECT_EQ(dialog->qualityComboBox()->count(), 0);
    ASSERT_TRUE(dialog->getSelection(w, h, fps, material, name));
    // The variables still hold the values of the previous call, so 1280, 720 and 25 here mean that
    // nothing was written for a device with an empty quality box.
    EXPECT_EQ(std::make_tuple(w, h, fps), std::make_tuple(1280, 720, 25));
    EXPECT_EQ(name, "/dev/video2");

    QSignalSpy accepted(dialog, &QDialog::accepted);
    dialog->show();
    // The signal is emitted by hand, so no mouse position is needed to hit the tile.
    emit dialog->cameraList()->itemDoubleClicked(dialog->cameraList()->item(0));
    EXPECT_EQ(accepted.count(), 0) << "a double click does not confirm";
    dialog->confirmButton()->click();
    EXPECT_EQ(accepted.count(), 1);
    // The wait runs the event loop, which a deferred deletion needs before the pointer can become
    // null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 20000));
}
