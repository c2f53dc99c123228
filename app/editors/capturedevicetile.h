#pragma once

#include "zvrender/media/capturedevices.h"

#include <QWidget>

class QLabel;

// One capture device of a chooser's list: its name and whether the library already
// holds an element of it.
class CaptureDeviceTile : public QWidget
{
    Q_OBJECT

public:
    explicit CaptureDeviceTile(QWidget *parent = nullptr);

    void setDeviceName(const QString &name);
    QString deviceName() const { return m_name; }
    void setInUse(bool inUse);
    bool inUse() const { return m_inUse; }
    void setDeviceInfo(const CaptureDeviceInfo &info) { m_info = info; }
    const CaptureDeviceInfo &deviceInfo() const { return m_info; }

    QLabel *nameLabel = nullptr;
    QLabel *stateLabel = nullptr;

private:
    QString m_name;
    bool m_inUse = false;
    CaptureDeviceInfo m_info;
};

// A device as a chooser lists it: the library decides inUse.
struct AudioCaptureEntry
{
    CaptureDeviceInfo device;
    bool inUse = false;
};
