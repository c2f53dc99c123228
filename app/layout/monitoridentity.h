#pragma once

#include "zvrender/foundation/monitors.h"

#include <QString>

// The text that names a monitor, and that a display bound to it keeps as its device id:
// its DeviceID followed directly by its DeviceKey.
inline QString monitorIdentity(const MonitorInfo &monitor)
{
    return QString::fromStdWString(monitor.deviceId + monitor.deviceKey);
}
