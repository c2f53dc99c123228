#pragma once

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace imagetest {

// Writes a GIF of one frame per colour (red, green, blue), width x height, at fps frames
// per second, through the ffmpeg program. False when ffmpeg fails.
bool makeColourGif(const QString &path, const std::vector<std::array<int, 3>> &colours, int width, int height,
                   int fps);
// A GIF of frames moving test pictures, frames long, at fps.
bool makeTestGif(const QString &path, int frames, int width, int height, int fps);
// A PNG of one colour (B, G, R, A given as 0xAARRGGBB).
bool makeSolidPng(const QString &path, int width, int height, unsigned argb);
// A GIF of one full-screen frame per colour (R, G, B) with its own delay in hundredths of a
// second, written byte by byte so that each frame's delay is exactly the one given.
bool makeTimedGif(const QString &path, const std::vector<std::array<int, 3>> &colours,
                  const std::vector<int> &delaysHundredths, int width, int height);
// A GIF with its header, screen descriptor and trailer and no frame.
bool makeFramelessGif(const QString &path);

// Whether a frame clock that wraps at cycleMs could have advanced by advancedMs in
// between leastMs and mostMs of wall time (1 ms either side for rounding). Wall time
// is bracketed rather than slept, so a loaded machine cannot fail the check.
bool cycleTimeWithin(int advancedMs, long long leastMs, long long mostMs, int cycleMs);

// The output of ffmpeg (with -y -v error) for these arguments; false on failure.
bool runFfmpeg(const QStringList &arguments);

} // namespace imagetest
