#pragma once

#include "zvrender/media/capturedevices.h"

#include <QWidget>

class QLabel;

// The tile of one capture device: its picture, name and whether it is in use.
class VideoCaptureItem : public QWidget
{
    Q_OBJECT

public:
    explicit VideoCaptureItem(QWidget *parent = nullptr);

    QString deviceName() const;
    void setDeviceName(const QString &name);
    void setInUse(bool inUse);
    void setDeviceInfo(CaptureDeviceInfo info) { m_info = std::move(info); }
    CaptureDeviceInfo deviceInfo() const { return m_info; }
    QLabel *statusLabel() const { return m_status; }

private:
    QLabel *m_icon;
    QLabel *m_name;
    QLabel *m_status;
    CaptureDeviceInfo m_info;
};
