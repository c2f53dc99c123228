/*
 * Grabs one picture from a video file by running ffmpeg. GrabVideoFrame first waits for a slot of
 * frameGrabSemaphore, which limits how many of its grabs run at once; grabFirstFrameIfMissing
 * takes no slot and does nothing when the source is missing or the picture already exists. Both
 * end in runGrab, which builds the command, runs it and moves or discards the temporary picture.
 */
#include "media/videoframegrab.h"

#include "foundation/externalprogram.h"
#include "foundation/log.h"
#include "foundation/picturefile.h"
#include "foundation/statictables.h"
#include "foundation/stringconversion.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr int kGrabTimeoutMs = 30000;

// ffmpeg writes to a temporary name; only a finished picture is moved into place, so a
// grab that is killed or fails leaves nothing behind.
bool runGrab(const std::wstring &source, const std::wstring &output, int width, int height, double seconds)
{
    const QString program = findProgram(QStringLiteral("ffmpeg"));
    if (program.isEmpty()) {
        logStderr("ffmpeg not found: no picture is grabbed\n");
        return false;
    }
    const std::wstring partial = temporaryPicturePath(output);
    const QStringList arguments =
        frameGrabArguments(Unicode2Utf8(source), Unicode2Utf8(partial), width, height, seconds);
    bool finished = false;
    RunExternalProgram(program, arguments, kGrabTimeoutMs, &finished);
    if (finished) placePictureFile(partial, output);
    else discardPictureFile(partial);
    // True says only that ffmpeg was found; a run that failed or timed out also ends here, so the
    // result does not prove that a picture exists.
    return true;
}

bool exists(const std::wstring &path)
{
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error) && !error;
}

} // namespace

std::string grabPositionText(double seconds)
{
    // Fractions are cut, not rounded: 3725.5 gives 1 hour, 2 minutes, 5 seconds and 500 ms,
    // written "01:02:05.500".
    const long long whole = static_cast<long long>(seconds);
    const int milliseconds = static_cast<int>((seconds - double(whole)) * 1000);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03d", whole / 3600, (whole % 3600) / 60, whole % 60,
                  milliseconds);
    return text;
}

QStringList frameGrabArguments(const std::string &sourceUtf8, const std::string &outputUtf8, int width, int height,
                               double seconds)
{
    const QString size = QString::number(width) + "x" + QString::number(height);
    // Both paths go through the file protocol only, so that a name cannot become another
    // protocol, a URL or an option.
    const QString source = "file:" + QString::fromStdString(sourceUtf8);
    const QString output = "file:" + QString::fromStdString(outputUtf8);
    QStringList arguments{"-nostdin", "-hwaccel", "auto"};
    // Placed before "-i", "-ss" seeks in the input instead of decoding and dropping everything up
    // to that time. Without a positive time the select filter below takes frame 0; its comma is
    // escaped because a plain one would separate two filters.
    if (seconds > 0) arguments << "-ss" << QString::fromStdString(grabPositionText(seconds));
    arguments << "-protocol_whitelist" << "file" << "-i" << source;
    if (seconds <= 0) arguments << "-vf" << "select=eq(n\\,0)";
    arguments << "-s" << size << "-vframes" << "1" << "-q:v" << "2" << output;
    return arguments;
}

void releaseGrabSlot()
{
    frameGrabSemaphore.release();
}

bool GrabVideoFrame(const std::wstring &source, const std::wstring &output, int width, int height, double seconds)
{
    frameGrabSemaphore.acquire();
    // Declared after acquire, the guard gives back only a slot that was really taken, and does so
    // on an exception too.
    struct Slot
    {
        ~Slot() { releaseGrabSlot(); }
    } slot;
    return runGrab(source, output, width, height, seconds);
}

bool grabFirstFrameIfMissing(const std::wstring &source, const std::wstring &output, int width, int height,
                             double seconds)
{
    if (!exists(source) || exists(output)) return false;
    return runGrab(source, output, width, height, seconds);
}
