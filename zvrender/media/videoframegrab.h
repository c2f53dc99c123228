#pragma once

#include <QStringList>

#include <string>

// Still pictures of video files made by the ffmpeg program: library thumbnails and large
// preview pictures. ffmpeg is found in the program folder, then on PATH, and run with an
// argument list (no shell) and a time limit of 30 s.

// One frame at seconds (> 0: seek there; otherwise the first frame), scaled to width x
// height, written to output in the format of its extension. At most two grabs run at
// once; further callers wait. True when ffmpeg ran; the picture is there when ffmpeg
// could make it. Does not overwrite an existing output.
bool GrabVideoFrame(const std::wstring &source, const std::wstring &output, int width, int height, double seconds);

// The same without the two-at-a-time limit, and only when source exists and output does
// not; false at once otherwise.
bool grabFirstFrameIfMissing(const std::wstring &source, const std::wstring &output, int width, int height,
                             double seconds);

// Gives one slot of the two back.
void releaseGrabSlot();

// The ffmpeg arguments of a grab.
QStringList frameGrabArguments(const std::string &sourceUtf8, const std::string &outputUtf8, int width, int height,
                               double seconds);
// "hh:mm:ss.mmm" of a position in seconds (3725.5 gives 01:02:05.500).
std::string grabPositionText(double seconds);
