// Capture device lists: format ordering and de-duplication, and lists on a machine that
// may have no capture devices at all; device inputs through FFmpeg's device layer, which
// the program loads when it is first needed.
#include "zvrender/media/capturedevicelibrary.h"
#include "zvrender/media/capturedevices.h"
#include "zvrender/media/zvmediasource.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptureDevices, FormatsAreSortedLargestFirstAndListedOnce)
{
    std::vector<CaptureFormat> formats = {{640, 480, 30}, {1280, 720, 30}, {1280, 720, 60}, {640, 480, 30},
                                          {1280, 720, 30}, {1920, 1080, 0}, {1280, 1024, 5}};
    sortCaptureFormats(formats);
    EXPECT_EQ(formats, (std::vector<CaptureFormat>{{1920, 1080, 0}, {1280, 1024, 5}, {1280, 720, 60},
                                                   {1280, 720, 30}, {640, 480, 30}}));
}

TEST(CaptureDevices, OnlyVideoDeviceNodesAreQueried)
{
    for (const char *name : {"", "/etc/passwd", "/dev/null", "/dev/video../../etc/passwd", "camera"})
        EXPECT_TRUE(queryCaptureFormats(name).empty()) << name;
    EXPECT_TRUE(queryCaptureFormats("/dev/video99").empty()); // no such device
}

TEST(CaptureDevices, ListsDescribeTheirKind)
{
    for (const CaptureDeviceInfo &d : listVideoCaptureDevices()) {
        EXPECT_EQ(d.description, "Video Capture Device");
        EXPECT_TRUE(d.isVideo);
        EXPECT_FALSE(d.isAudio);
        EXPECT_EQ(d.name.compare(0, 10, "/dev/video"), 0);
    }
    for (const CaptureDeviceInfo &d : listAudioCaptureDevices()) {
        EXPECT_EQ(d.description, "Audio Capture Device");
        EXPECT_TRUE(d.isAudio);
        EXPECT_FALSE(d.isVideo);
        EXPECT_TRUE(d.formats.empty());
    }
}

TEST(CaptureDevices, DeviceInputsOpenThroughTheDeviceLayerLoadedOnFirstUse)
{
    // lavfi is one of the device layer's inputs that every machine has.
    ZvMediaSource source;
    ASSERT_TRUE(source.open("avdevice://lavfi:testsrc=size=64x48:rate=5", {}, true, false, nullptr)) << source.error();
    EXPECT_TRUE(CaptureDeviceLibrary::registerDevices());
    EXPECT_EQ(source.info().videoWidth, 64);
    EXPECT_EQ(source.info().videoHeight, 48);

    ZvMediaSource unknown;
    EXPECT_FALSE(unknown.open("avdevice://nosuchinterface:x", {}, true, false, nullptr));
    EXPECT_NE(unknown.error().find("nosuchinterface"), std::string::npos) << unknown.error();
}

} // namespace
