#pragma once

#include <list>
#include <string>
#include <vector>

// One display attached to the desktop.
struct MonitorInfo
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frequency = 0;
    bool primary = false;
    std::wstring deviceName;
    std::wstring deviceId;
    std::wstring deviceKey;
};

// The PC's displays, the primary first. VELAMOR_FAKE_MONITORS ("1920x1080+0+0,...",
// the first primary) replaces the list, since a virtual X server shows one display.
std::list<MonitorInfo> EnumerateMonitors();

// At least two displays and one of them placed or sized unlike the first.
bool isDisplayExtendedMode();

// 0 clones every output onto the primary, 1 extends the desktop to the right; other
// modes do nothing. Runs xrandr when it is installed and waits for it.
void SwitchDisplayMode(int mode);
