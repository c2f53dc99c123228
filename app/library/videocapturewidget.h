#pragma once

#include "app/library/capturedeviceentry.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Video Capture": the camera tiles, the material name and the chosen quality for a new
// video-capture material. Deletes itself on close; read the choice on accepted().
class VideoCaptureWidget : public QDialog
{
    Q_OBJECT

public:
    explicit VideoCaptureWidget(QWidget *parent = nullptr);
    ~VideoCaptureWidget() override;

    void loadDeviceList(const std::vector<CaptureDeviceEntry> &devices);
    bool getSelection(int &width, int &height, int &fps, QString &materialName, QString &deviceName) const;

    QListWidget *cameraList() const { return m_list; }
    QLineEdit *materialNameEdit() const { return m_nameEdit; }
    QComboBox *qualityComboBox() const { return m_quality; }
    QPushButton *confirmButton() const { return m_confirm; }

public slots:
    void onConfirmButtonClicked();
    void onCancelButtonClicked();
    void onCameraListItemDoubleClicked(QListWidgetItem *item);
    void onQualityComboBoxCurrentIndexChanged(int index);

private:
    void onCurrentTileChanged(QListWidgetItem *current);

    QLineEdit *m_nameEdit;
    QComboBox *m_quality;
    QListWidget *m_list;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
};
