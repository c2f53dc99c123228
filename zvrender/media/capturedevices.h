#pragma once

#include <string>
#include <vector>

// One picture format of a video input.
struct CaptureFormat
{
    int width = 0;
    int height = 0;
    int framesPerSecond = 0; // 0 when the device gives no frame time

    bool operator==(const CaptureFormat &o) const
    {
        return width == o.width && height == o.height && framesPerSecond == o.framesPerSecond;
    }
};

// One capture device. The name is what a capture element puts after its URL prefix:
// the V4L2 device node ("/dev/video0") for "avdevice://v4l2:", the Qt Multimedia input
// name for "avdevice://pulse:".
struct CaptureDeviceInfo
{
    std::string name;
    std::string description; // "Video Capture Device" or "Audio Capture Device"
    bool isVideo = false;
    bool isAudio = false;
    std::vector<CaptureFormat> formats; // video inputs only
};

enum CaptureCategory { VideoInputCategory = 0, AudioInputCategory = 1 };

// Every video input with its picture formats.
std::vector<CaptureDeviceInfo> listVideoCaptureDevices();
// Every audio input (no formats).
std::vector<CaptureDeviceInfo> listAudioCaptureDevices();
// The devices of one category with empty format lists; an empty category writes a line
// to standard error.
std::vector<CaptureDeviceInfo> EnumCaptureDevices(CaptureCategory category, bool isVideo);
// The formats of the video input with that device node; empty for anything else.
std::vector<CaptureFormat> queryCaptureFormats(const std::string &name);
// Largest width first, then height, then frames per second; equal entries once.
void sortCaptureFormats(std::vector<CaptureFormat> &formats);
