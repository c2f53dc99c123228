#pragma once

#include "zvrender/media/capturedevices.h"

// One device of the capture choosers, with whether a material already uses it.
struct CaptureDeviceEntry
{
    CaptureDeviceInfo info;
    bool inUse = false;
};
