#pragma once

struct AVDeviceInfoList;
struct AVInputFormat;

// FFmpeg's capture-device layer, loaded on first use. Linked at start it brought some
// sixty libraries (sound servers, SDL, X extensions) into every start of the program, which
// only a capture element or the device chooser needs.
class CaptureDeviceLibrary
{
public:
    // Makes the capture interfaces (v4l2, pulse, alsa ...) known to FFmpeg's format
    // lookup; the first call loads the library. False when it cannot be loaded.
    static bool registerDevices();
    // The sources of one capture interface, as avdevice_list_input_sources; a negative
    // FFmpeg error when the library is missing. Free the list with freeList.
    static int listInputSources(const AVInputFormat *format, AVDeviceInfoList **list);
    static void freeList(AVDeviceInfoList **list);
};
