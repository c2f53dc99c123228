#pragma once

#include "app/editors/capturedevicetile.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ZvCustomTitleBar;

// The "Audio Capture" dialog: the library hands it the audio inputs, the user picks one
// and names the material, and the library reads the choice on "Confirm". The dialog
// neither lists devices nor makes the element.
class AudioCaptureWidget : public QDialog
{
    Q_OBJECT

public:
    explicit AudioCaptureWidget(QWidget *parent = nullptr);
    ~AudioCaptureWidget() override;

    // One tile per named device, in order; nameless ones are left out.
    void loadDeviceList(const std::vector<AudioCaptureEntry> &entries);
    // False, with both left as they were, when the list is empty.
    bool getSelection(QString &materialName, QString &deviceName) const;

    ZvCustomTitleBar *titleBar = nullptr;
    QWidget *widget = nullptr;
    QLabel *label = nullptr;
    QLineEdit *materialNameEdit = nullptr;
    QListWidget *audioListWidget = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *cancelButton = nullptr;

public slots:
    void onConfirmButtonClicked();
    void onCancelButtonClicked();

private:
    void fillName();
    CaptureDeviceTile *currentTile() const;
};
