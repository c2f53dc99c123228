/*
 * Lists cameras through FFmpeg's v4l2 input and audio inputs through Qt, and finds the sizes and
 * frame rates of each camera. EnumCaptureDevices yields names and kinds; for video, each name then
 * goes to queryCaptureFormats as a device node. That function walks pixel formats, frame sizes and
 * frame intervals in nested loops, and sortCaptureFormats orders the result and removes repeats.
 */
#include "media/capturedevices.h"

#include "foundation/log.h"
#include "media/capturedevicelibrary.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {

int ioctlRetry(int fd, unsigned long request, void *argument)
{
    int result;
    // A signal can interrupt the call. The enumeration loops take any failure as the end of the
    // list, so without the retry a signal would cut the list short.
    do {
        result = ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

int framesPerSecond(const v4l2_fract &interval)
{
    // frames per second = 1 / interval, rounded to the nearest whole frame
    if (interval.numerator == 0 || interval.denominator == 0) return 0;
    // An interval of 1/30 gives 30. One of 1001/30000 gives 29.97, and adding 0.5 before the cut
    // makes it 30.
    return int(double(interval.denominator) / double(interval.numerator) + 0.5);
}

void addIntervals(int fd, uint32_t pixelFormat, int width, int height, std::vector<CaptureFormat> &formats)
{
    // The braces also zero the reserved fields, which V4L2 requires of the caller.
    v4l2_frmivalenum interval{};
    interval.pixel_format = pixelFormat;
    interval.width = uint32_t(width);
    interval.height = uint32_t(height);
    bool any = false;
    // The driver fills in the entry at each index and fails past the last one, which ends the
    // loop.
    for (interval.index = 0; ioctlRetry(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
        any = true;
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            formats.push_back({width, height, framesPerSecond(interval.discrete)});
        } else {
            // A range: its fastest and slowest rates.
            formats.push_back({width, height, framesPerSecond(interval.stepwise.min)});
            formats.push_back({width, height, framesPerSecond(interval.stepwise.max)});
            // The first entry already describes the whole range, so there is nothing further to
            // ask for.
            break;
        }
    }
    // A size without any listed interval is kept, with 0 for an unknown rate.
    if (!any) formats.push_back({width, height, 0});
}

} // namespace

// Largest width first, then height, then rate. The order compares all three fields, which puts
// equal entries side by side; std::unique needs that, as it drops only neighbours.
void sortCaptureFormats(std::vector<CaptureFormat> &formats)
{
    std::sort(formats.begin(), formats.end(), [](const CaptureFormat &a, const CaptureFormat &b) {
        if (a.width != b.width) return a.width > b.width;
        if (a.height != b.height) return a.height > b.height;
        return a.framesPerSecond > b.framesPerSecond;
    });
    formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
}

std::vector<CaptureFormat> queryCaptureFormats(const std::string &name)
{
    std::vector<CaptureFormat> formats;
    // Only device nodes of video inputs are opened.
    if (name.compare(0, 10, "/dev/video") != 0 || name.find("..") != std::string::npos) return formats;
    // O_NONBLOCK keeps the open from waiting on the device and O_CLOEXEC keeps the descriptor out
    // of programs started later. A node that cannot be opened simply has no formats.
    const int fd = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return formats;
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The pixel format is used for the queries but not stored, so 640 x 480 at 30 offered in two
    // pixel formats gives two equal entries, which the sort at the end merges.
    for (format.index = 0; ioctlRetry(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
        v4l2_frmsizeenum size{};
        size.pixel_format = format.pixelformat;
        for (size.index = 0; ioctlRetry(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                addIntervals(fd, format.pixelformat, int(size.discrete.width), int(size.discrete.height), formats);
            } else {
                // For a range of sizes only its largest and smallest are listed, not the steps
                // between them.
                addIntervals(fd, format.pixelformat, int(size.stepwise.max_width), int(size.stepwise.max_height),
                             formats);
                addIntervals(fd, format.pixelformat, int(size.stepwise.min_width), int(size.stepwise.min_height),
                             formats);
                break;
            }
        }
    }
    ::close(fd);
    // Done before sorting, so that heights differing only in sign merge into one entry.
    for (CaptureFormat &f : formats) f.height = std::abs(f.height);
    sortCaptureFormats(formats);
    return formats;
}

// The category chooses where devices are looked up, while isVideo only sets the description and
// flags; callers have to pass a matching pair.
std::vector<CaptureDeviceInfo> EnumCaptureDevices(CaptureCategory category, bool isVideo)
{
    std::vector<CaptureDeviceInfo> devices;
    auto add = [&](const std::string &name) {
        // An element finds its device by name: a nameless one could never be opened.
        if (name.empty()) return;
        CaptureDeviceInfo info;
        info.name = name;
        info.description = isVideo ? "Video Capture Device" : "Audio Capture Device";
        info.isVideo = isVideo;
        info.isAudio = !isVideo;
        devices.push_back(info);
    };
    if (category == VideoInputCategory) {
        // Must come before the lookup, as FFmpeg does not know v4l2 until the device library has
        // registered it. If loading fails, the lookup finds nothing and the list stays empty.
        CaptureDeviceLibrary::registerDevices();
        const AVInputFormat *v4l2 = av_find_input_format("v4l2");
        AVDeviceInfoList *list = nullptr;
        if (v4l2 && CaptureDeviceLibrary::listInputSources(v4l2, &list) >= 0 && list) {
            for (int i = 0; i < list->nb_devices; ++i)
                if (list->devices[i] && list->devices[i]->device_name) add(list->devices[i]->device_name);
        }
        // The names have been copied into devices by now, so the list is no longer needed.
        CaptureDeviceLibrary::freeList(&list);
    } else if (QCoreApplication::instance()) {
        // Reached only when a Qt application object exists; without one no audio device is listed.
        for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
            add(device.deviceName().toStdString());
    }
    // Logged for every empty result, whether the lookup failed or no device is attached.
    if (devices.empty()) logStderr("创建设备类别枚举器失败: 0x1\n");
    return devices;
}

std::vector<CaptureDeviceInfo> listVideoCaptureDevices()
{
    std::vector<CaptureDeviceInfo> devices = EnumCaptureDevices(VideoInputCategory, true);
    // Opens each device node in turn. A device that cannot be queried stays in the list with no
    // formats.
    for (CaptureDeviceInfo &device : devices) device.formats = queryCaptureFormats(device.name);
    return devices;
}

std::vector<CaptureDeviceInfo> listAudioCaptureDevices()
{
    // Audio devices get no formats, since these describe picture sizes and frame rates.
    return EnumCaptureDevices(AudioInputCategory, false);
}
